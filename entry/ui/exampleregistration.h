#pragma once
// The example registration dialog "例文登録" (TForm3): the note on which the
// caret stood, editable, and the choices of its item; the chosen choice
// stores the note as one of the user's examples.

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class TForm3 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm3(EntryProgram& program, QWidget* parent = nullptr);

    // Fills the dialog for a note "(4-12)sentence" whose label is half-width:
    // the note, its item's heading and choices.
    void Prepare(const QString& note);

    void ListBox1Click();
    // Registers the note for the selected choice and closes with "OK"; a
    // refusal is shown and the dialog stays open.
    void Button1Click();
    void Button2Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
    QLabel* label2_;
    QPushButton* button2_;
    QLabel* label1_;
    QPlainTextEdit* memo1_;
    QLabel* label3_;
    QListWidget* listBox1_;
    QPushButton* button1_;
};

} // namespace tokki::entry
