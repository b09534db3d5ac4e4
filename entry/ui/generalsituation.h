#pragma once
// The general-situation window (概況入力): a free text per insured person,
// written to its file whenever the window closes.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1; // "閉じる"

    // "概況入力" of the main window: opens the record's general-situation
    // text, shows the window modally and writes the text when it closes,
    // changed or not, even when empty. False when nothing was written.
    bool EditRecord(const QString& programFolder, const QString& insurer, const QString& insured);

  protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tokki::entry
