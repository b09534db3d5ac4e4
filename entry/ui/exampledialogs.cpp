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
    form2_ = new TForm2(program, host, mainWindow);
    form3_ = new TForm3(program, mainWindow);
    form4_ = new TForm4(program, mainWindow);

    popupMenu1_ = new QMenu(mainWindow);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    n1_ = popupMenu1_->addAction(QStringLiteral("例文登録"));
    n1_->setObjectName(QStringLiteral("N1"));
    n1_->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 belongs to the editors that carry the menu, and to no other control.
    n1_->setShortcutContext(Qt::WidgetShortcut);
    n2_ = popupMenu1_->addAction(QStringLiteral("例文ファイルを直接編集"));
    n2_->setObjectName(QStringLiteral("N2"));
    n3_ = popupMenu1_->addAction(QStringLiteral("閉じる"));
    n3_->setObjectName(QStringLiteral("N3"));

    connect(n1_, &QAction::triggered, this, &ExampleDialogs::N1Click);
    connect(n2_, &QAction::triggered, this, &ExampleDialogs::N2Click);
}

ExampleDialogs::~ExampleDialogs() = default;

void ExampleDialogs::OpenExampleSelection(const QString& itemCode) {
    form2_->OpenExampleSelection(itemCode);
}

void ExampleDialogs::AttachEditor(QTextEdit* editor) {
    editor->addAction(n1_);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, popupMenu1_,
            [this, editor](const QPoint& pos) {
                popupMenu1_->popup(editor->viewport()->mapToGlobal(pos));
            });
}

void ExampleDialogs::N1Click() {
    QTextEdit* editor = nullptr;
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
    const std::optional<QString> note =
        NoteForRegistration(DisplayedLines(editor), DisplayedLineOfCaret(editor));
    if (!note) {
        platform::ShowMessage(QStringLiteral("項目番号(○-○)がある行をクリックしてください。"));
        return;
    }
    form3_->Prepare(*note);
    form3_->exec();
}

void ExampleDialogs::N2Click() {
    if (!form4_->FormShow())
        return;
    // On "OK" the dialog has stored the file and loaded the list again.
    form4_->exec();
}

} // namespace tokki::entry
