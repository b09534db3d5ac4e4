#pragma once
// The example sentences as the main window uses them: the selection dialog
// for the item buttons, and the editors' popup menu with "例文登録" (F5),
// "例文ファイルを直接編集" and "閉じる". The main window creates one of these
// after its editors and attaches each editor.
//
// Object name  member            caption
// PopupMenu1   editorMenu_       the editors' popup menu
// N1           registerAction_   例文登録
// N2           editFileAction_   例文ファイルを直接編集
// N3           closeAction_      閉じる

#include <QObject>

class QAction;
class QMenu;
class QTextEdit;
class QWidget;

namespace tokki::entry {

struct EntryProgram;
class EditorHost;
class ExampleSelectionDialog;
class ExampleRegistrationDialog;
class ExampleFileEditor;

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

    // "例文登録": registers the note at the caret of the focused editor.
    void RegisterExampleAtCaret();
    // "例文ファイルを直接編集": the user's example file in its editor.
    void EditExampleFile();

    ExampleSelectionDialog* selectionDialog() const { return selection_; }
    ExampleRegistrationDialog* registrationDialog() const { return registration_; }
    ExampleFileEditor* fileEditor() const { return fileEditor_; }
    QMenu* editorMenu() const { return editorMenu_; }

  private:
    EntryProgram& program_;
    EditorHost& host_;
    QWidget* mainWindow_;
    ExampleSelectionDialog* selection_;
    ExampleRegistrationDialog* registration_;
    ExampleFileEditor* fileEditor_;
    QMenu* editorMenu_;
    QAction* registerAction_;
    QAction* editFileAction_;
    QAction* closeAction_;
};

} // namespace tokki::entry
