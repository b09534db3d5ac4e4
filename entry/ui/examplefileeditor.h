#pragma once
// The example file editor "例文ファイル編集" (TForm4): the user's example
// file as editable text, stored only after a confirmation.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm4(EntryProgram& program, QWidget* parent = nullptr);

    // Puts the lines of "Data/Reibun.txt" into the editor; false, after its
    // message, when the file cannot be read (the dialog is then not shown,
    // so that an empty editor can never be stored over the file).
    bool FormShow();

    void Button1Click();
    void Button2Click();
    void Button3Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    EntryProgram& program_;
    QPushButton* button1_;
    QPushButton* button2_;
    QPushButton* button3_;
    QPlainTextEdit* memo1_;
};

} // namespace tokki::entry
