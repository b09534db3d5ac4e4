/*
 * Checks how the lines of a survey record become labelled notes, first with fixed expectations on
 * ParsePrintData, then with ReadNotes under several reading rows. The second half is one
 * parameterised test that works out each expected value from the row's own settings, so a changed
 * row changes what is expected of it. In between, two text box tests cover the cutting of font
 * names and the starting state of boxes. The cases build their lines with HeaderLine and ItemLine,
 * and only the file-reading case touches the disk.
 */
#include "print/common/printdata.h"
#include "print/common/textbox.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using print::kLabelMark;

// Builds a note as the parser stores it, with kLabelMark between label and text, so that a test
// states the two parts and never the mark.
QString Note(const QString& label, const QString& text) {
    return label + kLabelMark + text;
}

TEST(PrintDataTest, ReadsHeaderFieldsAsTextAndNotesWithLabels) {
    // The four digits of an item code are group and item, two each, and the label drops their
    // leading zeros: "0101" gives "(1-1)" and "0412" gives "(4-12)".
    const print::PrintData data = print::ParsePrintData(
        {HeaderLine(), ItemLine("0101", "右上肢に麻痺がある。"), ItemLine("0412", "物忘れ。")});
    EXPECT_FALSE(data.failed);
    EXPECT_EQ(data.insurerNumber, "999995");
    EXPECT_EQ(data.insuredNumber, "0000000123");
    EXPECT_EQ(data.surveyYear, "2013");
    EXPECT_EQ(data.surveyMonth, "05");
    EXPECT_EQ(data.surveyDay, "21");
    EXPECT_EQ(data.notes,
              (QStringList{Note("(1-1)", "右上肢に麻痺がある。"), Note("(4-12)", "物忘れ。")}));
}

TEST(PrintDataTest, JoinsConsecutiveLinesOfOneItemOnly) {
    struct Case {
        const char* name;
        QStringList items;
        QStringList notes;
    } cases[] = {
        {"consecutive lines join without a gap",
         {ItemLine("0101", "前半。"), ItemLine("0101", "後半。")},
         {Note("(1-1)", "前半。後半。")}},
        {"three in a row join into one",
         {ItemLine("0203", "a"), ItemLine("0203", "b"), ItemLine("0203", "c")},
         {Note("(2-3)", "abc")}},
        {"another code between keeps them apart",
         {ItemLine("0101", "一"), ItemLine("0102", "二"), ItemLine("0101", "三")},
         {Note("(1-1)", "一"), Note("(1-2)", "二"), Note("(1-1)", "三")}},
        {"the prefix inside a note's text is text",
         {ItemLine("0101", "a999995_0000000123-0101  00b"), ItemLine("0102", "c")},
         {Note("(1-1)", "a999995_0000000123-0101  00b"), Note("(1-2)", "c")}},
        {"a blank line between two lines of one item is passed over",
         {ItemLine("0101", "前半。"), "", ItemLine("0101", "後半。"), ItemLine("0102", "次。")},
         {Note("(1-1)", "前半。後半。"), Note("(1-2)", "次。")}},
        {"blank lines of spaces and tabs too, and after the header",
         {"  ", ItemLine("0203", "a"), " \t", "", ItemLine("0203", "b"), ItemLine("0701", "c")},
         {Note("(2-3)", "ab"), Note("(7-1)", "c")}},
    };
    for (const Case& c : cases) {
        // The header is put in front here, so the case that begins with a line of spaces has that
        // blank line directly after the header.
        const print::PrintData data = print::ParsePrintData(QStringList{HeaderLine()} + c.items);
        EXPECT_FALSE(data.failed) << c.name;
        EXPECT_EQ(data.notes, c.notes) << c.name;
    }
}

TEST(PrintDataTest, ALineThatCannotBeReadIsLeftOutAndTheRestIsRead) {
    struct Case {
        const char* name;
        QString line;
    } cases[] = {
        {"letters in the item code", ItemLine("0a02", "読めない。")},
        {"a line cut short", "999995_0000"},
        {"a second header", ItemLine("0000", "見出し")},
        {"group 08", ItemLine("0801", "八群")},
        {"item 00", ItemLine("0100", "零")},
        {"a NUL that moves the columns",
         QStringLiteral("999995_00") + QChar(u'\0') + QStringLiteral("00000123-0203  00x")},
    };
    for (const Case& c : cases) {
        // The unreadable line stands between two good ones: the note before it shows that earlier
        // results are kept, the note after it that reading goes on. `failed` only reports that
        // something was left out.
        const print::PrintData data = print::ParsePrintData(
            {HeaderLine(), ItemLine("0101", "残る。"), c.line, ItemLine("0103", "読まれる。")});
        EXPECT_TRUE(data.failed) << c.name;
        EXPECT_EQ(data.notes, (QStringList{Note("(1-1)", "残る。"), Note("(1-3)", "読まれる。")}))
            << c.name;
    }
}

TEST(PrintDataTest, ADateThatIsNoDateIsLeftEmptyAndReported) {
    // 2019 is no leap year, so 29 February does not exist. All three date parts must come back
    // empty, not just the day, while the insurer number and the note stay.
    const print::PrintData data =
        print::ParsePrintData({HeaderLine("20190229"), ItemLine("0101", "残る。")});
    EXPECT_TRUE(data.failed);
    EXPECT_EQ(data.insurerNumber, "999995");
    EXPECT_TRUE(data.surveyYear.isEmpty());
    EXPECT_TRUE(data.surveyMonth.isEmpty());
    EXPECT_TRUE(data.surveyDay.isEmpty());
    EXPECT_EQ(data.notes, QStringList{Note("(1-1)", "残る。")});
}

TEST(PrintDataTest, CutCountsASurrogatePairAsOneCharacter) {
    const QString pair = QString::fromUcs4(U"\U00020BB7"); // 𠮷
    // 1999 characters, one pair and an "x" are 2001 characters but 2002 UTF-16 units. A limit of
    // 2000 characters keeps the pair whole and drops only the "x"; counting units would cut the
    // pair in half.
    const QString text = QString(1999, QChar(0x3042)) + pair + "x";
    const print::PrintData data = print::ParsePrintData({HeaderLine(), ItemLine("0101", text)});
    ASSERT_EQ(data.notes.size(), 1);
    EXPECT_EQ(data.notes[0], Note("(1-1)", text.chopped(1)));
}

TEST(PrintDataTest, CutsLongNotesAndStripsTheTextAsAWhole) {
    const QString longText = QString(2500, QChar(0x3042));
    // The blank line and the spaces before the header, and the blanks after the last note, must
    // all disappear. Cutting 2500 characters to 2000 is no failure, so `failed` stays false.
    const print::PrintData data = print::ParsePrintData(
        {"", "  " + HeaderLine(), ItemLine("0101", longText), "", ItemLine("0102", "b  "), "", ""});
    EXPECT_FALSE(data.failed);
    ASSERT_EQ(data.notes.size(), 2);
    EXPECT_EQ(data.insurerNumber, "999995");
    EXPECT_EQ(data.notes[0], Note("(1-1)", longText.left(2000)));
    EXPECT_EQ(data.notes[1], Note("(1-2)", "b"));
}

TEST(PrintDataTest, HeaderOnlyHasNoNotesAndAnEmptyFileFails) {
    EXPECT_FALSE(print::ParsePrintData({HeaderLine()}).failed);
    EXPECT_TRUE(print::ParsePrintData({HeaderLine()}).notes.isEmpty());
    // Lines that hold only blanks count as an empty file: without a header there is no record.
    EXPECT_TRUE(print::ParsePrintData({"", "  "}).failed);

    TempFolder folder;
    EXPECT_TRUE(print::ReadSurveyFile(folder.file("missing.txt")).failed());
    // The whole way from disk: the lines are written, read back by ReadSurveyFile and turned into
    // notes by PrintDataOf under the standard row.
    const print::PrintData read = print::PrintDataOf(
        print::kReadingStandard,
        print::ReadSurveyFile(
            WriteSurveyFile(folder.file("r.txt"), {HeaderLine(), ItemLine("0702", "寝たきり度")})));
    EXPECT_EQ(read.notes, QStringList{Note("(7-2)", "寝たきり度")});
}

TEST(TextBoxTest, FontNamesAreCutToThirtyOneBytesAtACharacterBoundary) {
    EXPECT_EQ(print::CutFontName("ＭＳ Ｐ明朝"), "ＭＳ Ｐ明朝");
    const QString longAscii = QString(40, QLatin1Char('a'));
    EXPECT_EQ(print::CutFontName(longAscii), longAscii.left(31));
    // 16 double-byte characters are 32 bytes: the 16th does not fit whole.
    EXPECT_EQ(print::CutFontName(QString(16, QChar(0x3042))), QString(15, QChar(0x3042)));
    // One single-byte letter and 15 double-byte characters make exactly 31 bytes, so the limit
    // itself is still allowed.
    EXPECT_EQ(print::CutFontName("a" + QString(16, QChar(0x3042))),
              "a" + QString(15, QChar(0x3042)));
}

TEST(TextBoxTest, InitBoxesGivesEveryBoxItsStartingState) {
    print::BoxAry boxes;
    print::InitBoxes(boxes, 3);
    ASSERT_EQ(boxes.Count(), 3);
    // Dirties the last box so that the second InitBoxes has something to clear; boxes are numbered
    // from 1, so index 3 is the last of three.
    boxes[3].LineData << "x";
    print::InitBoxes(boxes, 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(boxes[n].FontSize, 10);
        EXPECT_EQ(boxes[n].FontName, "ＭＳ　Ｐゴシック");
        EXPECT_EQ(boxes[n].Lines, 1);
        EXPECT_EQ(boxes[n].Top, 0);
        EXPECT_TRUE(boxes[n].LineData.isEmpty());
    }
}

} // namespace
} // namespace tokki::test

namespace tokki::test {
namespace {

using print::Cutting;
using print::Joining;
using print::LabelForm;
using print::NotesReading;
using print::TypedBreaks;

// A form of the tests' own: its row of the reading table is all it adds.
const NotesReading kStubReading{
    "stub", Joining::WithinGroup, Cutting::Joined, TypedBreaks::Drop, LabelForm::Dashed, u"[境]",
    true};

// A form is covered by the cases below only when its row is in this list. The tests' own row comes
// last and goes through the same code as the real ones.
const NotesReading* const kReadings[] = {&print::kReadingStandard,  &print::kReading0404,
                                         &print::kReading0408,      &print::kReadingHoshimi,
                                         &print::kReadingTsukikage, &kStubReading};

// Puts the header in front, so that a case lists nothing but its item lines.
std::vector<print::PrintNote> Read(const NotesReading& reading, const QStringList& items) {
    return print::ReadNotes(reading, ParseSurveyFile(QStringList{HeaderLine()} + items));
}

QStringList Texts(const std::vector<print::PrintNote>& notes) {
    QStringList texts;
    for (const print::PrintNote& note : notes)
        texts << note.text;
    return texts;
}

// The parameter is a pointer to the row, so the test reads the very table entry that the list
// names.
class NotesReadingTest : public ::testing::TestWithParam<const NotesReading*> {};

// Every reading case over every form's row: what the row says is what the
// notes become.
TEST_P(NotesReadingTest, EveryCaseAsTheRowSays) {
    // Joining within a group reaches past other groups: 一 (0101), 二 (0201), 三 (0101) become 一三 and
    // 二. The other ways of joining leave these three apart.
    const NotesReading& r = *GetParam();
    // Lines of one item, one after the other.
    EXPECT_EQ(Texts(Read(r, {ItemLine("0101", "一"), ItemLine("0101", "二")})),
              r.joining == Joining::None ? QStringList({"一", "二"}) : QStringList{"一二"});
    // The same item again after another group's note.
    EXPECT_EQ(
        Texts(Read(r, {ItemLine("0101", "一"), ItemLine("0201", "二"), ItemLine("0101", "三")})),
        r.joining == Joining::WithinGroup ? QStringList({"一三", "二"})
                                          : QStringList({"一", "二", "三"}));
    // A typed "[改行]".
    const QString typed = Texts(Read(r, {ItemLine("0101", "前[改行]後")})).value(0);
    // Keep leaves the typed text as it is, Drop removes it, and the remaining setting puts
    // kBreakMark in its place.
    EXPECT_EQ(typed, r.typedBreaks == TypedBreaks::Keep ? QStringLiteral("前[改行]後")
                     : r.typedBreaks == TypedBreaks::Drop
                         ? QStringLiteral("前後")
                         : "前" + QString(print::kBreakMark) + "後");
    // Two long lines of one item: cut each, cut joined, or not at all.
    const QStringList cut = Texts(Read(r, {ItemLine("0101", QString(1500, QChar(u'あ'))),
                                           ItemLine("0101", QString(1500, QChar(u'い')))}));
    // Two lines of 1500 make 3000. Only a cut applied after joining brings that down to 2000; a
    // cut of each line finds both under the limit, and unjoined lines have no joined length to
    // cut.
    qsizetype total = 0;
    for (const QString& text : cut)
        total += text.size();
    EXPECT_EQ(total, r.cutting == Cutting::Joined && r.joining != Joining::None ? 2000 : 3000);
    // The total above is 3000 both for a cut of each line and for no cut at all. A single line of
    // 2001 tells these two apart.
    EXPECT_EQ(Texts(Read(r, {ItemLine("0101", QString(2001, QChar(u'う')))})).value(0).size(),
              r.cutting == Cutting::None ? 2001 : 2000);
    // Blanks after the last note.
    EXPECT_EQ(Texts(Read(r, {ItemLine("0101", "末  ")})).value(0),
              r.stripAfterLastNote ? QStringLiteral("末") : QStringLiteral("末  "));

    // Group borders: after the last note of every group but the last, only
    // when asked, and printed as the row's border text.
    const std::vector<print::PrintNote> groups =
        Read(r, {ItemLine("0101", "甲"), ItemLine("0102", "乙"), ItemLine("0201", "丙")});
    // The same notes without borders serve as the base, so that the marked list may differ from it
    // by the border mark alone.
    const QStringList plain = print::LabelledNotes(r, groups, false);
    const QStringList marked = print::LabelledNotes(r, groups, true);
    const bool borders = r.groupBorder[0] != u'\0';
    // The three item codes differ, so no way of joining merges them. Only 乙, at index 1, closes a
    // group that another one follows.
    ASSERT_EQ(marked.size(), 3);
    EXPECT_EQ(marked[0], plain[0]);
    EXPECT_EQ(marked[1], borders ? plain[1] + print::kGroupBorderMark : plain[1]);
    EXPECT_EQ(marked[2], plain[2]);
    // BoxText puts the row's border text in place of the mark: for the tests' own row the note of
    // 乙 ends in "[境]". The label and the text before it stay unchanged.
    EXPECT_EQ(print::BoxText(r, marked[1]),
              plain[1] + (borders ? QString::fromUtf16(r.groupBorder) : QString()));

    // A mark character in the file is no mark: it reads as U+FFFD.
    const QString inFile = QStringLiteral("甲") + print::kGroupBorderMark + QChar(0xFDEF);
    const std::vector<print::PrintNote> hostile =
        Read(r, {ItemLine("0101", inFile), ItemLine("0201", "乙")});
    // Borders are not asked for here, so a mark found in a note could only have come from the
    // file's text, where it would later print as a border.
    for (const QString& note : print::LabelledNotes(r, hostile, false))
        EXPECT_FALSE(note.contains(print::kGroupBorderMark)) << note.toStdString();
    EXPECT_TRUE(Texts(hostile).value(0).startsWith(QStringLiteral("甲\uFFFD\uFFFD")));
}

// Names each instance after its row, so that a failure tells the form. Googletest wants these
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryForm, NotesReadingTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
} // namespace tokki::test
