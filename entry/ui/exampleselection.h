#pragma once
// The example selection dialog "例文選択": the choices of the item whose
// button was pressed, the criteria of a choice and its example sentences; a
// click on an example puts it behind the item label in the group's editor.
// It stays open beside the main window without being modal.
//
// Object name   member             caption
// Form2         (the dialog)       例文選択
// Label4        headingLabel_      the item's heading
// Label1        choicesLabel_      調査結果の選択
// ListBox1      choiceList_        the item's choices
// CheckBox1     showCriteriaBox_   選択肢の基準を表示
// Memo1         criteriaView_      the criteria of the chosen choice
// Button1       closeButton_       閉じる
// Label2        examplesLabel_     例文一覧
// Label3        modeLabel_         what a click on an example does
// CheckBox2     referenceModeBox_  常時参照を有効
// SpeedButton1  pasteButton_       選択部分を貼り付ける
// RichEdit1     exampleList_       the example sentences

#include "entry/labelplacement.h"
#include "entry/notelayout.h"

#include <QDialog>
#include <QRect>
#include <QTextEdit>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tokki::entry {

struct EntryProgram;
class EditorHost;

// The example list of the dialog: reports a click once the editor has placed its
// caret or finished its selection.
class ExampleListEdit : public QTextEdit {
    Q_OBJECT
  public:
    using QTextEdit::QTextEdit;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class ExampleSelectionDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads the dialog's settings from control.ini; the dialog stays hidden
    // until an item button opens it.
    ExampleSelectionDialog(EntryProgram& program, EditorHost& host, QWidget* parent = nullptr);
    ~ExampleSelectionDialog() override;

    // Inserts the item label of the item code ("0412") into the group's
    // editor, lists the item's choices and shows the dialog beside the group.
    void OpenExampleSelection(const QString& itemCode);
    void ShowExamples(const QString& key);
    void ShowCriteria(const QString& key);
    // The whole example at the caret of the example list, without the
    // manual's "T"; empty, with a beep, on a spacer or below the last one.
    QString GetClickedExample();
    void InsertIntoEditor(const QString& text);

    const QString& CurrentItem() const { return currentItem_; }

    // A choice was clicked: its examples and its criteria.
    void ShowChoiceExamples();
    // A click in the example list: in reference mode it only enables the
    // paste button; otherwise the example goes into the editor and the
    // dialog closes.
    void TakeClickedExample();
    // The selected part of the example list goes into the editor.
    void PasteSelectedExample();
    // The reference-mode box was clicked: the mode label follows it.
    void SwitchReferenceMode();
    void CloseSelection();

    // Every way of closing ends here: the settings are written.
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void FormCreate();
    void FormClose();

    EntryProgram& program_;
    EditorHost& host_;
    QString currentItem_;
    ItemLabelPlacer labels_;

    QLabel* headingLabel_;
    QLabel* choicesLabel_;
    QListWidget* choiceList_;
    QCheckBox* showCriteriaBox_;
    QPlainTextEdit* criteriaView_;
    QPushButton* closeButton_;
    QLabel* examplesLabel_;
    QLabel* modeLabel_;
    QCheckBox* referenceModeBox_;
    QToolButton* pasteButton_;
    ExampleListEdit* exampleList_;
};

} // namespace tokki::entry
