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

TForm4::TForm4(EntryProgram& program, QWidget* parent)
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
    for (int k = 0; k < texts.size(); ++k) {
        auto* label = new QLabel(texts[k], this);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        label->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
        label->move(8, 8 + 22 * k);
        label->adjustSize();
    }

    button1_ = new QPushButton(QStringLiteral("編集を有効で終わる"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(512, 8, 129, 25);
    button2_ = new QPushButton(QStringLiteral("編集なしで終わる"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(677, 8, 113, 25);
    button3_ = new QPushButton(QStringLiteral("最終行を表示"), this);
    button3_->setObjectName(QStringLiteral("Button3"));
    button3_->setGeometry(360, 52, 101, 25);
    for (QPushButton* button : {button1_, button2_, button3_})
        button->setAutoDefault(false);

    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFont(MakePixelFont(QStringLiteral("Tahoma"), 13));
    memo1_->setGeometry(8, 88, 782, 272);
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(button1_, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(button3_, &QPushButton::clicked, this, &TForm4::Button3Click);
}

bool TForm4::FormShow() {
    const platform::TextReadResult read = platform::ReadTextFile(program_.UserExamplesPath());
    if (!read.ok()) {
        platform::ShowMessage(QStringLiteral("例文ファイル「Reibun.txt」を読み込めませんでした。") +
                                  QStringLiteral("\r\n") + read.error,
                              platform::MessageKind::Error);
        return false;
    }
    memo1_->setPlainText(read.lines.join(u'\n'));
    memo1_->moveCursor(QTextCursor::Start);
    // At the top-left corner of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    return true;
}

void TForm4::Button1Click() {
    if (!platform::AskYesNo(QStringLiteral("更新を実行しますか？"))) {
        platform::ShowMessage(QStringLiteral("変更は無効になりました。"));
        reject();
        return;
    }
    const QStringList lines = ExampleFileLines(memo1_->toPlainText());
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

void TForm4::Button2Click() {
    reject();
}

void TForm4::Button3Click() {
    memo1_->moveCursor(QTextCursor::End);
    memo1_->ensureCursorVisible();
    memo1_->verticalScrollBar()->setValue(memo1_->verticalScrollBar()->maximum());
}

void TForm4::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    memo1_->resize(std::max(50, width() - 5 - memo1_->x()),
                   std::max(50, height() - 5 - memo1_->y()));
}

} // namespace tokki::entry
