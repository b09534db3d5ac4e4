#pragma once
// The settings window of noteentry: the login password change, and the
// printer with its printable size. It does not block the main window.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tokki::platform {
class PrinterSetup;
}

namespace tokki::entry {

struct EntryProgram;

class TFormSettei : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSettei(EntryProgram& program, QWidget* parent = nullptr);
    ~TFormSettei() override;

    QLabel *Label1, *Label2, *Label3, *Label11, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Edit1, *Edit2, *Edit6;
    QPushButton *Button1, *Button2, *Button3;
    // The encode/decode tool below the client area, never shown.
    QPushButton *Button4, *Button5;
    QLineEdit *Edit3, *Edit4, *Edit5;

    void Button1Click(); // password change
    void Button2Click(); // printer set-up
    void Button4Click(); // decode
    void Button5Click(); // encode

    // The printer choice; true when a printer was chosen. The platform's
    // printer choice dialog unless a test puts another in.
    std::function<bool(platform::PrinterSetup&, QWidget*)> runPrinterDialog;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    platform::PrinterSetup& Printer();
    void ShowPrinter(const QString& separator);

    EntryProgram& program_;
    // The printer chosen here holds until the program ends; it is not stored.
    std::unique_ptr<platform::PrinterSetup> printer_;
};

} // namespace tokki::entry
