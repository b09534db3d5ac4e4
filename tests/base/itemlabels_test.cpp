/*
 * Checks the path of an item label such as (4-12) from the catalogue to the editor. The catalogue
 * ties group and item numbers to button names, label checking and rewriting bring a typed line to
 * half-width form, and the editor scan marks lines whose label stays invalid. The scan edits the
 * list it is given and returns the bad lines, and the message is built from that result, so the
 * scan has to run first. The last tests split comma-separated rows and gather them into a heading
 * and choices for one item.
 */
#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tokki;

TEST(ItemCatalogue, SeventyItemsWithTheirButtons) {
    int items = 0;
    QStringList buttons;
    for (const ItemGroup& g : ItemGroups()) {
        // The loop below takes its bound from itemNames, so a group with a different number of
        // buttons has to stop the test here.
        ASSERT_EQ(g.itemNames.size(), static_cast<qsizetype>(g.buttons.size()));
        for (int i = 1; i <= g.itemNames.size(); ++i) {
            ++items;
            buttons << ItemButtonName(g.number, i);
            const auto back = ItemOfButton(ItemButtonName(g.number, i));
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->group, g.number);
            EXPECT_EQ(back->item, i);
        }
    }
    EXPECT_EQ(items, kItemCount);
    // Two items sharing a button would shrink this list, so the size matches kItemCount only if
    // all the names differ.
    buttons.removeDuplicates();
    EXPECT_EQ(buttons.size(), kItemCount);
    // Indexed by group number minus one. The counts add up to 13 + 12 + 9 + 15 + 6 + 13 + 2 = 70
    // items.
    const int highest[] = {13, 12, 9, 15, 6, 13, 2};
    for (int g = 1; g <= 7; ++g)
        EXPECT_EQ(HighestItemNumber(g), highest[g - 1]);
    // Button numbers do not follow item order: 6-1 is 56 and 6-2 is 64, while 7-2 is 58. A number
    // cannot be worked out from its neighbours.
    EXPECT_EQ(ItemButtonName(6, 1), QStringLiteral("SpeedButton56"));
    EXPECT_EQ(ItemButtonName(6, 2), QStringLiteral("SpeedButton64"));
    EXPECT_EQ(ItemButtonName(7, 2), QStringLiteral("SpeedButton58"));
    EXPECT_EQ(ItemButtonCaption(1, 1), QStringLiteral("1-1 麻痺等の有無"));
    EXPECT_EQ(ItemCode(4, 12), QStringLiteral("0412"));
    // 59 and 60 lie between numbers in use but belong to no item, so the lookup has to come back
    // empty.
    EXPECT_FALSE(ItemOfButton(QStringLiteral("SpeedButton59")).has_value());
    EXPECT_FALSE(ItemOfButton(QStringLiteral("SpeedButton60")).has_value());
}

// The strict form is half-width, starts the line and has one digit for the group and one or two
// for the item. A leading zero passes, as in (1-01), but the value must lie in the group's range:
// (4-15) is valid while (1-14) is not. Text after the closing parenthesis plays no part.
TEST(ValidateLabel, ValidAndInvalidLabels) {
    const struct {
        const char* line;
        bool valid;
    } cases[] = {
        {"(1-13)", true},          {"(4-15)", true},    {"(7-2)", true},    {"(1-01)text", true},
        {"(2-5)排尿は自立", true}, {"(1-1)", true},     {"(1-14)", false},  {"(3-10)", false},
        {"(7-3)", false},          {"(0-1)", false},    {"(8-1)", false},   {"(1-0)", false},
        {"(1-00)", false},         {"(12-1)", false},   {"(1-123)", false}, {"1-1)", false},
        {"(1_1)", false},          {"no label", false}, {"", false},        {"（１－３）", false},
        {"(１-３)", false},        {" (1-1)", false},   {"(1-1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateLabel(QString::fromUtf8(c.line)), c.valid) << c.line;
}

// The result tells whether the label is valid after rewriting, and rewriting can happen even when
// it is not: （１－９９） becomes (1-99) and still gives false. Text after the label is left alone, so
// the blank in "(2-5) 排尿" and the minus sign of a second label survive.
TEST(NormalizeLabel, RewritesFullWidthAndSpacedLabels) {
    const struct {
        const char* in;
        bool valid;
        const char* out;
    } cases[] = {
        {"（１－３）テキスト", true, "(1-3)テキスト"},
        {"( 1 - 3 )テキスト", true, "(1-3)テキスト"},
        {"（1-3)テキスト", true, "(1-3)テキスト"},
        {"(１-３)テキスト", true, "(1-3)テキスト"},
        {"（４－１２）物忘れ", true, "(4-12)物忘れ"},
        {"(1-99)本文", false, "(1-99)本文"},
        {"（１－９９）本文", false, "(1-99)本文"},
        {"(1-1 本文", false, "(1-1 本文"},
        {"(2-5) 排尿", true, "(2-5) 排尿"},
        {"本文だけの行", false, "本文だけの行"},
        {"（１　－　３）全角空白", true, "(1-3)全角空白"},
        // The dash as input methods type it: the minus sign and the hyphen.
        {"(4\u221212)物忘れ", true, "(4-12)物忘れ"},
        {"(4\u201012)物忘れ", true, "(4-12)物忘れ"},
        {"（４\u2212１２）物忘れ", true, "(4-12)物忘れ"},
        {"(4\u201012)(1\u22121)本文", true, "(4-12)(1\u22121)本文"},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.in);
        EXPECT_EQ(NormalizeLabel(line), c.valid) << c.in;
        EXPECT_EQ(line, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(ScanEditorLines, NormalisesMarksOnceAndDropsBlankLines) {
    QStringList lines{
        QStringLiteral("（４－１２）物を置いた場所を忘れる。"),
        QString(),
        QStringLiteral("(1-1 閉じ括弧がない"),
        QStringLiteral("　　"), // a line of blanks is no note
        QStringLiteral("(2-1)別の群のラベルも有効"),
        QStringLiteral(" \t　"),
        QStringLiteral("　続きの段落で、十五文字を超えて長く続く"),
    };
    const QList<BadEditorLine> bad = ScanEditorLines(4, lines);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("(4-12)物を置いた場所を忘れる。"));
    EXPECT_EQ(lines[1], QStringLiteral("ERROR(4-?)(1-1 閉じ括弧がない"));
    EXPECT_EQ(lines[2], QStringLiteral("(2-1)別の群のラベルも有効"));
    // The mark goes in front of the leading full-width blank, which stays in the line but is
    // trimmed from the start shown in the report.
    EXPECT_EQ(lines[3], QStringLiteral("ERROR(4-?)　続きの段落で、十五文字を超えて長く続く"));
    // Named by the line's number as it now stands and what is seen first.
    ASSERT_EQ(bad.size(), 2);
    EXPECT_EQ(bad[0].number, 2);
    EXPECT_EQ(bad[0].start, QStringLiteral("(1-1 閉じ括弧がない"));
    EXPECT_EQ(bad[1].number, 4);
    // The start is cut after fifteen characters and gets an ellipsis. The twelve characters of the
    // other bad line are shown whole.
    EXPECT_EQ(bad[1].start, QStringLiteral("続きの段落で、十五文字を超えて…"));
    EXPECT_EQ(BadLinesMessage(4, bad),
              QStringLiteral("「４ 精神・行動障害に…」欄の文章にエラーがあります。\r\n"
                             "次の行の項目番号が不完全です。(○-○)のように修正してください。\r\n"
                             "　2行目「(1-1 閉じ括弧がない」\r\n"
                             "　4行目「続きの段落で、十五文字を超えて…」"));

    // Leaving the editor again reports the line again but marks it only once.
    const QList<BadEditorLine> again = ScanEditorLines(4, lines);
    EXPECT_EQ(again.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("ERROR(4-?)(1-1 閉じ括弧がない"));
    // The mark now counts towards the fifteen characters: ten for ERROR(4-?) and five for "(1-1 ",
    // so the note itself is cut off.
    EXPECT_EQ(again[0].start, QStringLiteral("ERROR(4-?)(1-1 …"));

    QStringList none;
    EXPECT_TRUE(ScanEditorLines(1, none).isEmpty());
    EXPECT_TRUE(BadLinesMessage(1, {}).isEmpty());
}

TEST(ScanEditorLines, OneMessageNamesTenLinesAndCountsTheRest) {
    QStringList lines;
    for (int k = 1; k <= 13; ++k)
        lines << QStringLiteral("段落%1").arg(k);
    // None of the 13 lines has a label, so ten are named and the other 13 - 10 = 3 are only
    // counted.
    const QString message = BadLinesMessage(3, ScanEditorLines(3, lines));
    EXPECT_TRUE(message.contains(QStringLiteral("　10行目「段落10」\r\n　ほか3行")));
    EXPECT_FALSE(message.contains(QStringLiteral("段落11")));
}

TEST(ScanEditorLines, MessagePrefixOfEveryGroup) {
    const char* prefixes[] = {
        "「１ 身体機能・起居動作…」", "「２ 生活機能に…」",         "「３ 認知機能に…」",
        "「４ 精神・行動障害に…」",   "「５ 社会生活への適応に…」", "「６ 特別な医療に…」",
        "「７ 日常生活自立度に…」",
    };
    for (int g = 1; g <= 7; ++g) {
        QStringList lines{QStringLiteral("x")};
        const QString message = BadLinesMessage(g, ScanEditorLines(g, lines));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(prefixes[g - 1]) +
                                       QStringLiteral("欄の文章にエラーがあります。\r\n")));
        EXPECT_EQ(lines[0], QStringLiteral("ERROR(%1-?)x").arg(g));
    }
}

// A comma inside quotes belongs to the field and a doubled quote stands for one. An unclosed quote
// takes the rest of the line, commas included, and an empty line gives one empty field, not an
// empty list.
TEST(SplitCommaFields, QuotesAndBrokenQuotes) {
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"1,1,1,見出し,ない", {"1", "1", "1", "見出し", "ない"}},
        {"1,2,,,", {"1", "2", "", "", ""}},
        {"7,1,\"J1\",,\"a,b\"", {"7", "1", "J1", "", "a,b"}},
        {"a,\"say \"\"hi\"\"\",c", {"a", "say \"hi\"", "c"}},
        {"a,\"unclosed,b", {"a", "unclosed,b"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaFields(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(ItemTable, ListItemChoices) {
    const ItemTable table(QStringList{
        QStringLiteral("1,1,1,1-1 麻痺等の有無,ない"),
        QStringLiteral("1,1,2,,左 上肢"),
        QStringLiteral("1,10,1,1-10 洗身,介助されていない"),
        QStringLiteral("7,1,自立,7-1 寝たきり度,制限なし"),
        QStringLiteral("7,1,J1,,ほぼ自立"),
        QStringLiteral("7,1,J2,7-1 見出し２,隣近所"),
    });
    // Half-width spaces are gone from the whole table.
    EXPECT_EQ(table.lines()[1], QStringLiteral("1,1,2,,左上肢"));

    const ItemChoices c11 = table.ListItemChoices(QStringLiteral("(1-1)"));
    // The second row of this item has an empty heading field, which does not wipe out the heading
    // of the first.
    EXPECT_EQ(c11.heading, QStringLiteral("1-1麻痺等の有無"));
    EXPECT_EQ(c11.choices, (QStringList{QStringLiteral("ない"), QStringLiteral("左上肢")}));

    const ItemChoices c71 = table.ListItemChoices(QStringLiteral("(7-1)"));
    EXPECT_EQ(c71.heading, QStringLiteral("7-1見出し２")); // the last non-empty one
    // For 7-1 the third field of the row is put before the text with a dot, as in "J1.ほぼ自立". The
    // choices of 1-1 show the text alone.
    EXPECT_EQ(c71.choices,
              (QStringList{QStringLiteral("自立.制限なし"), QStringLiteral("J1.ほぼ自立"),
                           QStringLiteral("J2.隣近所")}));

    const ItemChoices none = table.ListItemChoices(QStringLiteral("(3-3)"));
    // (3-3) is a valid label without rows in this table: the heading becomes a question mark and
    // the choices stay empty.
    EXPECT_EQ(none.heading, QStringLiteral("？"));
    EXPECT_TRUE(none.choices.isEmpty());

    // (1-1) must not take the lines of item 1-10.
    EXPECT_EQ(table.ChoicesOf(1, 10).choices, QStringList{QStringLiteral("介助されていない")});
    EXPECT_EQ(table.ChoicesOf(1, 1).choices.size(), 2);
}
