#pragma once
// The example registration dialog "例文登録": the note on which the caret
// stood, editable, and the choices of its item; the chosen choice stores the
// note as one of the user's examples.
//
// Object name  member            caption
// Form3        (the dialog)      例文登録
// Label2       headingLabel_     the item's heading
// Button2      cancelButton_     キャンセルして閉じる
// Label1       noteStepLabel_    １．例文として登録する文章を確認します。…
// Memo1        noteEdit_         the note to register
// Label3       choiceStepLabel_  ２．以下の選択肢をクリックして、…
// ListBox1     choiceList_       the item's choices
// Button1      registerButton_   この内容で登録する

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class ExampleRegistrationDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ExampleRegistrationDialog(EntryProgram& program, QWidget* parent = nullptr);

    // Fills the dialog for a note "(4-12)sentence" whose label is half-width:
    // the note, its item's heading and choices.
    void Prepare(const QString& note);

    // A choice is selected: the register button is enabled.
    void AllowRegistration();
    // Registers the note for the selected choice and closes with "OK"; a
    // refusal is shown and the dialog stays open.
    void RegisterExample();
    void CancelRegistration();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    EntryProgram& program_;
    QLabel* headingLabel_;
    QPushButton* cancelButton_;
    QLabel* noteStepLabel_;
    QPlainTextEdit* noteEdit_;
    QLabel* choiceStepLabel_;
    QListWidget* choiceList_;
    QPushButton* registerButton_;
};

} // namespace tokki::entry
