#include "platform/messages.h"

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
    EXPECT_EQ(CurrentMessageSink(), before);
}
