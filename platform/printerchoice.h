#pragma once
// Choosing the printer: one Japanese dialog for every program, captioned
// "プリンタの設定", with the printer list, OK and キャンセル. Nothing is
// printed from it.
// Tests install an answerer, so that flows which choose a printer run
// unattended; it answers in place of the dialog.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QDialogButtonBox;
class QListWidget;

namespace tokki::platform {

class Printers;

// The chosen printer's name; nothing when the user cancels or no printer is
// installed. The current printer is selected at first (the system's default
// printer when the current one is not installed).
std::optional<QString> ChoosePrinter(Printers& printers, const QString& current,
                                     QWidget* parent = nullptr);

class PrinterChoiceAnswerer {
  public:
    virtual ~PrinterChoiceAnswerer() = default;
    // Given what the dialog would offer: the printers and the current one.
    virtual std::optional<QString> Choose(const QStringList& names, const QString& current) = 0;
};

// Replaces the dialog; nullptr puts the dialog back.
void InstallPrinterChoiceAnswerer(PrinterChoiceAnswerer* answerer);
PrinterChoiceAnswerer* CurrentPrinterChoiceAnswerer();

// Keeps what each choice offered; answers with the queued answers in turn,
// and cancels when none is queued.
class RecordingPrinterChoice : public PrinterChoiceAnswerer {
  public:
    RecordingPrinterChoice();
    ~RecordingPrinterChoice() override;

    std::optional<QString> Choose(const QStringList& names, const QString& current) override;

    struct Offer {
        QStringList names;
        QString current;
    };
    std::vector<Offer> offers;
    std::deque<std::optional<QString>> answers;

  private:
    PrinterChoiceAnswerer* previous_;
};

// The dialog itself.
class PrinterChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    PrinterChoiceDialog(const QStringList& names, const QString& current,
                        QWidget* parent = nullptr);

    // The selected printer; empty when none is selected.
    QString selectedPrinter() const;

    QListWidget* PrinterList;
    QDialogButtonBox* Buttons;
};

} // namespace tokki::platform
