#pragma once
// The example file editor "例文ファイル編集": the user's example file as
// editable text, stored only after a confirmation.
//
// Object name  member           caption
// Form4        (the dialog)     例文ファイル編集
// Button1      storeButton_     編集を有効で終わる
// Button2      discardButton_   編集なしで終わる
// Button3      lastLineButton_  最終行を表示
// Memo1        fileText_        the lines of the file

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tokki::entry {

struct EntryProgram;

class ExampleFileEditor : public QDialog {
    Q_OBJECT
  public:
    explicit ExampleFileEditor(EntryProgram& program, QWidget* parent = nullptr);

    // Puts the lines of "Data/Reibun.txt" into the editor; false, after its
    // message, when the file cannot be read (the dialog is then not shown,
    // so that an empty editor can never be stored over the file).
    bool FormShow();

    // Stores the edited lines after a confirmation; a refusal to store keeps
    // the dialog open with the edits.
    void StoreEdits();
    void DiscardEdits();
    void ShowLastLine();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    EntryProgram& program_;
    QPushButton* storeButton_;
    QPushButton* discardButton_;
    QPushButton* lastLineButton_;
    QPlainTextEdit* fileText_;
};

} // namespace tokki::entry
