/*
 * Lets the user edit the whole example file as text and writes it back on request. FormShow has to
 * return true before the dialog is executed; it reads the file anew, so edits dropped earlier do
 * not come back. StoreEdits asks, turns the text into lines, checks them and replaces the file. It
 * ends with accept only after a write without error, so the caller can tell a stored file from a
 * dropped edit.
 */
#include "entry/ui/examplefileeditor.h"

#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "entry/userexamples.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace tokki::entry {

using platform::MakeFont;
using platform::MakePixelFont;

ExampleFileEditor::ExampleFileEditor(EntryProgram& program, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("例文ファイル編集"));
    setModal(true);
    setFont(MakeFont(QStringLiteral("Tahoma"), 8));
    resize(798, 368);
    setMinimumSize(500, 200);

    const QStringList texts = {
        QStringLiteral("ユーザーの例文ファイルを直接編集（追加・削除）できます。"),
        QStringLiteral("似たような例文が多数登録されてしまった場合はその行を削除してください。"),
        QStringLiteral("※新規に登録された例文は最後の行に追加されます。")};
    // Gives Label1 to Label3 the heights 8, 30 and 52. No layout manages this dialog, so each
    // label has to take its size from its text and font.
    for (int k = 0; k < texts.size(); ++k) {
        auto* label = new QLabel(texts[k], this);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        label->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
        label->move(8, 8 + 22 * k);
        label->adjustSize();
    }

    storeButton_ = new QPushButton(QStringLiteral("編集を有効で終わる"), this);
    storeButton_->setObjectName(QStringLiteral("Button1"));
    storeButton_->setGeometry(512, 8, 129, 25);
    discardButton_ = new QPushButton(QStringLiteral("編集なしで終わる"), this);
    discardButton_->setObjectName(QStringLiteral("Button2"));
    discardButton_->setGeometry(677, 8, 113, 25);
    lastLineButton_ = new QPushButton(QStringLiteral("最終行を表示"), this);
    lastLineButton_->setObjectName(QStringLiteral("Button3"));
    lastLineButton_->setGeometry(360, 52, 101, 25);
    // Push buttons in a QDialog are auto-default, which would let Enter press one of them.
    for (QPushButton* button : {storeButton_, discardButton_, lastLineButton_})
        button->setAutoDefault(false);

    fileText_ = new QPlainTextEdit(this);
    fileText_->setObjectName(QStringLiteral("Memo1"));
    fileText_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    fileText_->setGeometry(8, 88, 782, 272);
    // Each line of the file stays one row, however long, so that deleting a row deletes one
    // example.
    fileText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    fileText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fileText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(storeButton_, &QPushButton::clicked, this, &ExampleFileEditor::StoreEdits);
    connect(discardButton_, &QPushButton::clicked, this, &ExampleFileEditor::DiscardEdits);
    connect(lastLineButton_, &QPushButton::clicked, this, &ExampleFileEditor::ShowLastLine);
}

bool ExampleFileEditor::FormShow() {
    const platform::TextReadResult read = platform::ReadTextFile(program_.UserExamplesPath());
    if (!read.ok()) {
        platform::ShowMessage(QStringLiteral("例文ファイル「Reibun.txt」を読み込めませんでした。") +
                                  QStringLiteral("\r\n") + read.error,
                              platform::MessageKind::Error);
        return false;
    }
    // Replaces whatever the last use left in the editor and clears the undo history, so undo
    // cannot bring back an older text.
    fileText_->setPlainText(read.lines.join(u'\n'));
    fileText_->moveCursor(QTextCursor::Start);
    // At the top-left corner of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    return true;
}

void ExampleFileEditor::StoreEdits() {
    // "No" does not lead back to the text: it closes the dialog and drops the edits. The refusals
    // further down keep it open instead.
    if (!platform::AskYesNo(QStringLiteral("更新を実行しますか？"))) {
        platform::ShowMessage(QStringLiteral("変更は無効になりました。"));
        reject();
        return;
    }
    // The same list is checked and then written, so what was checked is exactly what is passed on
    // for the file.
    const QStringList lines = ExampleFileLines(fileText_->toPlainText());
    const QString unstorable = UnstorableMessage(program_, lines);
    if (!unstorable.isEmpty()) {
        platform::ShowMessage(unstorable, platform::MessageKind::Warning);
        return;
    }
    // A failed write keeps the old file; the edits stay in the dialog.
    const QString error = ReplaceUserExampleFile(program_, lines);
    if (!error.isEmpty()) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return;
    }
    accept();
}

// Asks nothing. The file has only been read up to here, so closing is enough to leave it as it
// was.
void ExampleFileEditor::DiscardEdits() {
    reject();
}

void ExampleFileEditor::ShowLastLine() {
    // Moves the caret as well as the view, so that typing goes on at the end of the text; the
    // scroll bar is then set to its lowest position.
    fileText_->moveCursor(QTextCursor::End);
    fileText_->ensureCursorVisible();
    fileText_->verticalScrollBar()->setValue(fileText_->verticalScrollBar()->maximum());
}

// Keeps a margin of 5 to the right and below the text. At 798 by 368, with the text at (8, 88), it
// becomes 785 by 275; at the minimum of 500 by 200 it is still 487 by 107. The floor of 50 keeps
// the size positive in any case.
void ExampleFileEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fileText_->resize(std::max(50, width() - 5 - fileText_->x()),
                      std::max(50, height() - 5 - fileText_->y()));
}

} // namespace tokki::entry
