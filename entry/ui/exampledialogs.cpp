/*
 * Links the note editors to the dialogs for example sentences. The dialogs and a single popup menu
 * are made once and shared by the attached editors. A menu action does not tell which editor it
 * was used in, so RegisterExampleAtCaret finds the editor by the focus, picks the note at its
 * caret and hands it to the registration dialog.
 */
#include "entry/ui/exampledialogs.h"

#include "entry/editorhost.h"
#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "entry/ui/displayedlines.h"
#include "entry/ui/examplefileeditor.h"
#include "entry/ui/exampleregistration.h"
#include "entry/ui/exampleselection.h"
#include "platform/messages.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

namespace tokki::entry {

ExampleDialogs::ExampleDialogs(EntryProgram& program, EditorHost& host, QWidget* mainWindow)
    : QObject(mainWindow), program_(program), host_(host), mainWindow_(mainWindow) {
    selection_ = new ExampleSelectionDialog(program, host, mainWindow);
    registration_ = new ExampleRegistrationDialog(program, mainWindow);
    fileEditor_ = new ExampleFileEditor(program, mainWindow);

    editorMenu_ = new QMenu(mainWindow);
    editorMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    registerAction_ = editorMenu_->addAction(QStringLiteral("例文登録"));
    registerAction_->setObjectName(QStringLiteral("N1"));
    registerAction_->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 belongs to the editors that carry the menu, and to no other control.
    registerAction_->setShortcutContext(Qt::WidgetShortcut);
    editFileAction_ = editorMenu_->addAction(QStringLiteral("例文ファイルを直接編集"));
    editFileAction_->setObjectName(QStringLiteral("N2"));
    // Has no slot: choosing an entry closes a QMenu by itself.
    closeAction_ = editorMenu_->addAction(QStringLiteral("閉じる"));
    closeAction_->setObjectName(QStringLiteral("N3"));

    connect(registerAction_, &QAction::triggered, this, &ExampleDialogs::RegisterExampleAtCaret);
    connect(editFileAction_, &QAction::triggered, this, &ExampleDialogs::EditExampleFile);
}

ExampleDialogs::~ExampleDialogs() = default;

void ExampleDialogs::OpenExampleSelection(const QString& itemCode) {
    selection_->OpenExampleSelection(itemCode);
}

void ExampleDialogs::AttachEditor(QTextEdit* editor) {
    // A shortcut with Qt::WidgetShortcut works only for widgets that hold the action, so being in
    // the menu is not enough for F5.
    editor->addAction(registerAction_);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, editorMenu_,
            [this, editor](const QPoint& pos) {
                // A scroll area reports this position in the coordinates of its viewport, so the
                // viewport has to map it.
                editorMenu_->popup(editor->viewport()->mapToGlobal(pos));
            });
}

void ExampleDialogs::RegisterExampleAtCaret() {
    QTextEdit* editor = nullptr;
    // The window remembers its focused child even while it is not the active window.
    QWidget* focused = mainWindow_->focusWidget();
    for (int g = 1; g <= 7 && !editor; ++g) {
        QTextEdit* candidate = host_.GroupEditor(g);
        if (candidate && (focused == candidate || focused == candidate->viewport()))
            editor = candidate;
    }
    if (!editor) {
        platform::ShowMessage(
            QStringLiteral("例文登録したい文章の項目番号をクリックしてください。"));
        return;
    }
    // Both calls count displayed lines, so the caret's number is a valid index into the list.
    const std::optional<QString> note =
        NoteForRegistration(DisplayedLines(editor), DisplayedLineOfCaret(editor));
    if (!note) {
        platform::ShowMessage(QStringLiteral("項目番号(○-○)がある行をクリックしてください。"));
        return;
    }
    // Comes before exec, because the dialog is reused and would otherwise show the previous note.
    registration_->Prepare(*note);
    registration_->exec();
}

void ExampleDialogs::EditExampleFile() {
    if (!fileEditor_->FormShow())
        return;
    // On "OK" the dialog has stored the file and loaded the list again.
    fileEditor_->exec();
}

} // namespace tokki::entry
