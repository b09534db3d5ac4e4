// The example files and the rules that turn a note into a user's example,
// without a window.

#include "entry/examples.h"

#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tokki::entry;

namespace {

// Holds the cases that are easy to get wrong: ●基 marks criteria and ●例 marks an example, a marker
// may stand in the middle of a line, and 4-12-30 begins with the same characters as 4-12-3. The
// text belonging to a marker starts on the following line.
const QStringList kManual = {
    QStringLiteral("●基4-12-3◆"),
    QStringLiteral("ひどい物忘れが週１回以上ある。"),
    QStringLiteral("日常生活に支障がある。"),
    QStringLiteral("●例4-12-3◆"),
    QStringLiteral("鍋を火にかけたまま忘れる。"),
    QStringLiteral("見出し●例4-12-3◆（二つめ）"),
    QStringLiteral("約束を忘れて出かける。"),
    QStringLiteral("●例4-12-30◆"),
    QStringLiteral("別の選択肢の例文。"),
    QStringLiteral("●基4-12-1◆"),
    QStringLiteral("ない場合。"),
};

} // namespace

TEST(Examples, ManualExamplesComeFirstThenTheUsersInFileOrder) {
    // In the user's list the sentence follows the marker on the same line, and the marker has to
    // open the line. Two of these four qualify for 4-12-3.
    const QStringList user = {
        QStringLiteral("●例4-12-3◆利用者の例文。"),
        QStringLiteral("メモ ●例4-12-3◆行の途中の印は例文ではない。"),
        QStringLiteral("●例4-12-30◆別の選択肢。"),
        QStringLiteral("●例4-12-3◆TVの番組を忘れる。"),
    };
    const QList<Example> examples = ExamplesOf(kManual, user, QStringLiteral("4-12-3"));
    // Two from the manual and two from the user. Matching 4-12-3 as a mere prefix would also bring
    // in the 4-12-30 lines.
    ASSERT_EQ(examples.size(), 4);
    EXPECT_EQ(examples[0].text, QStringLiteral("鍋を火にかけたまま忘れる。"));
    EXPECT_TRUE(examples[0].fromManual);
    EXPECT_EQ(examples[1].text, QStringLiteral("約束を忘れて出かける。"));
    EXPECT_EQ(examples[2].text, QStringLiteral("利用者の例文。"));
    EXPECT_FALSE(examples[2].fromManual);
    EXPECT_EQ(examples[3].text, QStringLiteral("TVの番組を忘れる。"));

    // A marker on the manual's last line has no sentence to give.
    EXPECT_TRUE(ExamplesOf({QStringLiteral("●例1-1-1◆")}, {}, QStringLiteral("1-1-1")).isEmpty());
}

TEST(Examples, CriteriaRunToTheNextMarkerOrTheEnd) {
    // The first criteria stop at the ●例 marker that follows them; those of 4-12-1 stop at the end
    // of the list.
    EXPECT_EQ(CriteriaOf(kManual, QStringLiteral("4-12-3")),
              (QStringList{QStringLiteral("ひどい物忘れが週１回以上ある。"),
                           QStringLiteral("日常生活に支障がある。")}));
    EXPECT_EQ(CriteriaOf(kManual, QStringLiteral("4-12-1")),
              QStringList{QStringLiteral("ない場合。")});
    // A choice without a criteria marker gives no value, which is distinct from an empty list.
    EXPECT_FALSE(CriteriaOf(kManual, QStringLiteral("4-12-2")).has_value());
}

TEST(Examples, ClickedLineGivesTheWholeExampleBetweenSpacers) {
    const QString s(kSpacer);
    const QStringList lines = {QStringLiteral("T一行目の"), QStringLiteral("続きと"),
                               QStringLiteral("終わり。"),  s,
                               QStringLiteral("二つめ。"),  s};
    for (int l : {0, 1, 2})
        EXPECT_EQ(ExampleAtLine(lines, l), QStringLiteral("T一行目の続きと終わり。")) << l;
    EXPECT_EQ(ExampleAtLine(lines, 4), QStringLiteral("二つめ。"));
    // Spacers belong to no example, and 6 and -1 lie outside the list. All of them give no value.
    for (int l : {3, 5, 6, -1})
        EXPECT_FALSE(ExampleAtLine(lines, l).has_value()) << l;
}

TEST(Examples, NoteAtTheCaretForRegistration) {
    const QStringList lines = {
        QStringLiteral("(4-12)物を置いた場所を"),
        QStringLiteral("忘れる。"),
        QStringLiteral("（１－３）寝返りは"),
        QStringLiteral("できない。"),
        QStringLiteral("(1-1"),
        QStringLiteral("(4-12 ひどい)物忘れ"),
        QStringLiteral("続きの段落"),
        QStringLiteral("(2-5）排尿"),
    };
    struct Case {
        int line;
        std::optional<QString> note;
    } cases[] = {
        {0, QStringLiteral("(4-12)物を置いた場所を忘れる。")},
        {1, std::nullopt}, // the second displayed line of a note has no label
        {2, QStringLiteral("(1-3)寝返りはできない。")},
        {4, std::nullopt}, // no closing parenthesis
        {5, std::nullopt}, // the parenthesis closes too late for a label
        {6, std::nullopt},
        {7, QStringLiteral("(2-5)排尿")},
        {8, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteForRegistration(lines, c.line), c.note) << c.line;
}

TEST(Examples, UserExampleLineOrItsRefusal) {
    // The number passed in is the choice, which becomes the last part of the marker: 4-12 and 3
    // give 4-12-3.
    const UserExampleLine made =
        MakeUserExampleLine(QStringLiteral("(4-12)物を置いた場所を忘れる。"), 3);
    EXPECT_TRUE(made.ok());
    EXPECT_EQ(made.line, QStringLiteral("●例4-12-3◆物を置いた場所を忘れる。"));
    // A label the user retyped in full width is taken in its half-width form.
    EXPECT_EQ(MakeUserExampleLine(QStringLiteral("（１－３）できない。"), 2).line,
              QStringLiteral("●例1-3-2◆できない。"));

    // A line break is refused even at the very end, since one example is one line of the file. A
    // parenthesis later in the sentence is not a label, 4-99 has the form of one but is refused as
    // well, and a label followed by spaces has no sentence.
    const struct {
        const char* note;
        const char* message;
    } refused[] = {
        {"(4-12)一行目\n二行目", "改行"},   {"(4-12)末尾に改行\n", "改行"},
        {"(4-12物を忘れる。", "項目番号"},  {"物を忘れる。(よく)", "項目番号"},
        {"(4-99)物を忘れる。", "項目番号"}, {"(4-12)  ", "文章がありません"},
    };
    for (const auto& r : refused) {
        const UserExampleLine line = MakeUserExampleLine(QString::fromUtf8(r.note), 1);
        EXPECT_FALSE(line.ok()) << r.note;
        // A refusal returns no partial line, so there is nothing that could be written by mistake.
        EXPECT_TRUE(line.line.isEmpty());
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(r.message))) << line.error.toStdString();
    }
}

TEST(Examples, EditorTextToFileLines) {
    // Blank lines at both ends and the indent of the first entry go. The blank line between the
    // entries stays, and so does the full-width space after the second one.
    EXPECT_EQ(
        ExampleFileLines(QStringLiteral("\n  ●例1-1-1◆あ\n\n●例1-1-2◆い　\n\n \n")),
        (QStringList{QStringLiteral("●例1-1-1◆あ"), QString(), QStringLiteral("●例1-1-2◆い　")}));
    EXPECT_TRUE(ExampleFileLines(QStringLiteral(" \n\n")).isEmpty());
    // With true the characters are tested against CP932 and just the emoji is returned. With
    // false, as below, nothing is reported.
    EXPECT_EQ(UnstorableCharacters({QStringLiteral("あ😀い"), QStringLiteral("〜")}, true),
              QStringLiteral("😀"));
    EXPECT_TRUE(UnstorableCharacters({QStringLiteral("😀")}, false).isEmpty());
}
