/*
 * Checks that messages reach whichever sink is current, and that a real message box shows its text
 * unbroken. A RecordingMessageSink makes itself current while it lives, notes texts and beeps, and
 * answers questions from its queue.
 */
#include "platform/messages.h"
#include "testing/recordingmessages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace tokki::platform;

TEST(Messages, RecordingSinkTakesOverAndGivesBack) {
    MessageSink* before = CurrentMessageSink();
    {
        RecordingMessageSink sink;
        sink.answers = {true};
        ShowMessage(QStringLiteral("保存しました。"));
        EXPECT_TRUE(AskYesNo(QStringLiteral("削除しますか？")));
        EXPECT_FALSE(AskYesNo(QStringLiteral("もう一度？"))); // no answer queued: no
        Beep();
        EXPECT_EQ(sink.texts,
                  (QStringList{QStringLiteral("保存しました。"), QStringLiteral("削除しますか？"),
                               QStringLiteral("もう一度？")}));
        EXPECT_EQ(sink.beeps, 1);
    }
    // The inner block ended the sink's life, and that alone must bring the former sink back.
    EXPECT_EQ(CurrentMessageSink(), before);
}

TEST(Messages, EveryLineOfAMessageBoxStaysWhole) {
    // Japanese lines wrap between any two characters; a box narrower than
    // its longest line breaks words ("構成さ/れます").
    const QString texts[] = {
        QStringLiteral(
            "保険者番号は「市区町村コード」５桁＋「チェックデジット」１桁から構成されます。"
            "\r\n入力された保険者番号が５桁です。末尾に１桁（チェックデジット）を追加します。"),
        QStringLiteral(
            "「内容を保存して編集終了」または「保存せずに編集終了」が実行されていません。"
            "\r\nプログラムは終了できません。"),
        QStringLiteral("<b>タグ</b> & 記号\r\n  字下げ"),
    };
    for (const QString& text : texts) {
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(text, MessageKind::Warning);
        QFont large = box->font();
        large.setPixelSize(16);
        // The font changes after the box was made, so the width has to suit the font in use when
        // the box is shown.
        box->setFont(large);
        box->show();
        QCoreApplication::processEvents();
        // qt_msgbox_label is the object name Qt gives the label that holds the box's text.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const QFontMetrics metrics(label->font());
        for (const QString& line : lines)
            EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(line))
                << line.toStdString();
        // Two lines must stay below three line spacings; one wrapped line would already need a
        // third.
        EXPECT_LT(label->height(), (lines.size() + 1) * metrics.lineSpacing())
            << text.toStdString();
        // The text is shown as given, markup characters included.
        EXPECT_TRUE(label->text().contains(lines[0].toHtmlEscaped()));
        box->hide();
    }
}
