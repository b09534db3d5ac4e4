#pragma once
// The example sentences as the main window uses them: the selection dialog
// for the item buttons, and the editors' popup menu PopupMenu1 with
// "例文登録" (F5), "例文ファイルを直接編集" and "閉じる". The main window
// creates one of these after its editors and attaches each editor.

#include <QObject>

class QAction;
class QMenu;
class QTextEdit;
class QWidget;

namespace tokki::entry {

struct EntryProgram;
class EditorHost;
class TForm2;
class TForm3;
class TForm4;

class ExampleDialogs : public QObject {
    Q_OBJECT
  public:
    // mainWindow owns the dialogs and is the window whose focused control
    // decides what "例文登録" registers.
    ExampleDialogs(EntryProgram& program, EditorHost& host, QWidget* mainWindow);
    ~ExampleDialogs() override;

    // What the item buttons' click handlers call with the button's item code
    // ("0412" for item 4-12).
    void OpenExampleSelection(const QString& itemCode);

    // Gives the editor the popup menu on a right click and F5 for "例文登録"
    // while it has the focus.
    void AttachEditor(QTextEdit* editor);

    // "例文登録" (N1): registers the note at the caret of the focused editor.
    void N1Click();
    // "例文ファイルを直接編集" (N2).
    void N2Click();

    TForm2* Form2() const { return form2_; }
    TForm3* Form3() const { return form3_; }
    TForm4* Form4() const { return form4_; }
    QMenu* PopupMenu1() const { return popupMenu1_; }

  private:
    EntryProgram& program_;
    EditorHost& host_;
    QWidget* mainWindow_;
    TForm2* form2_;
    TForm3* form3_;
    TForm4* form4_;
    QMenu* popupMenu1_;
    QAction* n1_;
    QAction* n2_;
    QAction* n3_;
};

} // namespace tokki::entry
