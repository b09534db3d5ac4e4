// Form 0404 from the data file to the boxes' lines: the reading of each line
// into the group texts, the joining of repeated items, the breaking into
// lines with the real IPA fonts, the page count, and the settings.

#include "form0404_fixture.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "print/common/boxengine.h"
#include "print/common/printdata.h"
#include "print/form0404/form0404settings.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace tokki::test {
namespace {

using print::kBreakMark;
using print::kItemMark;

// Item mark + item + text + break mark, as a group's running text holds a
// note.
QString Note(const QString& item, const QString& text) {
    // In these tests the item is two digits, so a note's running text opens with three characters,
    // the mark and the digits. Later checks rely on this when they strip the prefix with mid(3).
    return kItemMark + item + text + kBreakMark;
}

// One set of data lines and what ReadRecord must leave behind. A case with ok false still lists
// header values and texts, because a line that fails does not discard what the other lines gave.
struct ReadCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
    QStringList lines;
    bool ok;
    QString municipal;
    QString insured;
    // Eight digits, yyyymmdd, or empty when the header's digits form no calendar date, as with
    // 20240231.
    QString date;
    std::map<int, QString> texts; // group → running text; other groups empty
};

// Adds no state of its own; each case builds a fresh Sheet0404 in the test body, so nothing
// carries over from one case to the next.
class ReadDataLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDataLines, FillsTheHeaderAndTheGroupTexts) {
    const ReadCase& c = GetParam();
    Sheet0404 sheet;
    // EXPECT rather than ASSERT: the fields below have to be right after a failed reading too, so
    // the test goes on whatever is returned.
    EXPECT_EQ(sheet.layout.ReadRecord(ParseSurveyFile(c.lines)), c.ok);
    EXPECT_EQ(sheet.layout.MunicipalCode, c.municipal);
    EXPECT_EQ(sheet.layout.InsuredNumber, c.insured);
    EXPECT_EQ(sheet.layout.SurveyDate, c.date);
    // Boxes is indexed by the group number itself, from 1 to 7. Looking at the groups a case does
    // not list as well catches a note that landed in the wrong box.
    for (int g = 1; g <= 7; ++g) {
        const auto found = c.texts.find(g);
        EXPECT_EQ(sheet.layout.Boxes[g].StrData, found == c.texts.end() ? QString() : found->second)
            << "group " << g;
    }
}

// The header line of the fixture's default record, which reads back as municipal code 99999,
// insured number 0000000123 and date 20240401.
const QString kHeader = kRecord0404.Header();

// The four digits given to Item are group and item: 0107 goes to box 1 as note 07. Each [改行] in a
// text becomes one break mark, and the note's own end adds another, so 朝[改行]夕[改行] ends with two
// marks in a row. The last argument turns the case name into the test name, so names must be
// unique and hold only characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(
    Form0404, ReadDataLines,
    ::testing::Values(
        ReadCase{"HeaderAndNotesOfTwoGroups",
                 {kHeader, kRecord0404.Item("0101", "右上肢に麻痺がある。"),
                  kRecord0404.Item("0107", "杖を使用している。"),
                  kRecord0404.Item("0412", "物を置いた場所を忘れる。")},
                 true,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "右上肢に麻痺がある。") + Note("07", "杖を使用している。")},
                  {4, Note("12", "物を置いた場所を忘れる。")}}},
        ReadCase{"BreakRequestsBecomeBreakMarks",
                 {kHeader, kRecord0404.Item("0203", "朝[改行]夕[改行]")},
                 true,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{2, kItemMark + QStringLiteral("03朝") + kBreakMark + "夕" + kBreakMark +
                          kBreakMark}}},
        // Characters typed in a note are never taken for marks.
        ReadCase{"TypedMarkCharactersStayText",
                 {kHeader, kRecord0404.Item("0101", "A`01Bκ後τ")},
                 true,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "A`01Bκ後τ")}}},
        // A line that cannot be read is left out; the rest is read.
        ReadCase{"LettersInTheGroupColumnsOfLine2",
                 {kHeader, QStringLiteral("999995_0000000123-ab01  00文"),
                  kRecord0404.Item("0101", "後")},
                 false,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "後")}}},
        ReadCase{"LettersInTheItemColumns",
                 {kHeader, kRecord0404.Item("0101", "前"), kRecord0404.Item("01x1", "文"),
                  kRecord0404.Item("0102", "後")},
                 false,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "前") + Note("02", "後")}}},
        // Group 8 has no box: the line is left out.
        ReadCase{"GroupWithoutABoxIsLeftOut",
                 {kHeader, kRecord0404.Item("0101", "前"), kRecord0404.Item("0801", "外"),
                  kRecord0404.Item("0102", "後")},
                 false,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "前") + Note("02", "後")}}},
        // Blank lines carry nothing: passed over, before the header and at
        // the end too, without a failure.
        ReadCase{"BlankLinesArePassedOver",
                 {QString(), kHeader, kRecord0404.Item("0101", "前"), QString(),
                  kRecord0404.Item("0102", "後"), QStringLiteral("  ")},
                 true,
                 "99999",
                 "0000000123",
                 "20240401",
                 {{1, Note("01", "前") + Note("02", "後")}}},
        // The numbers are kept; the date stays empty, and the notes print.
        ReadCase{
            "DateThatIsNoDate",
            {SurveyFileLines{QStringLiteral("0000123456"), QStringLiteral("20240231")}.Header(),
             kRecord0404.Item("0101", "後")},
            false,
            "99999",
            "0000123456",
            "",
            {{1, Note("01", "後")}}},
        ReadCase{"LeapDay",
                 {SurveyFileLines{.date = QStringLiteral("20240229")}.Header()},
                 true,
                 "99999",
                 "0000000123",
                 "20240229",
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form0404Reading, UnreadableFileFailsWithNothingRead) {
    TempFolder folder;
    Sheet0404 sheet;
    // The result of ReadSurveyFile goes straight into ReadRecord, so a file that could not be read
    // has to show up as ReadRecord's own false.
    EXPECT_FALSE(
        sheet.layout.ReadRecord(print::ReadSurveyFile(folder.file(QStringLiteral("missing.txt")))));
    EXPECT_TRUE(sheet.layout.MunicipalCode.isEmpty());
}

// Takes the route through a real file on disk, where the cases above parse lines held in memory.
TEST(Form0404Reading, FileInCp932IsReadWhole) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("999995_0000000123.txt"));
    // ASSERT, since without the written file the checks below would fail for a reason that has
    // nothing to do with reading.
    ASSERT_TRUE(
        platform::WriteTextFile(path, {kHeader, kRecord0404.Item("0412", "物忘れがある。")}).ok());
    Sheet0404 sheet;
    // Text left from an earlier reading. ReadRecord has to clear the boxes first; if it only
    // appended, this would stand in front of the new note.
    sheet.layout.Boxes[4].StrData = QStringLiteral("前の読み込みの残り");
    EXPECT_TRUE(sheet.layout.ReadRecord(print::ReadSurveyFile(path)));
    EXPECT_EQ(sheet.layout.Boxes[4].StrData, Note("12", "物忘れがある。"));
}

struct JoinCase {
    const char* name;
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
    // For example {"0101", "甲", "0102", "乙"} stands for two data lines, in that order.
    QStringList items; // code and text, alternating
    // The one group whose running text is compared; notes of other groups in the case are there to
    // show that they stay out of it.
    int group;
    QString joined;
};

class JoinRepeatedItems : public ::testing::TestWithParam<JoinCase> {};

// Joining happens while the record is read, so the result is already visible in StrData and no
// layout is needed.
TEST_P(JoinRepeatedItems, JoinsANoteToTheNoteOfItsItemRightBeforeIt) {
    const JoinCase& c = GetParam();
    QStringList lines{kHeader};
    // Steps by pairs; the test on i + 1 keeps the access to the text within the list, and a code
    // without a text at the end would be passed over.
    for (qsizetype i = 0; i + 1 < c.items.size(); i += 2)
        lines << kRecord0404.Item(c.items[i], c.items[i + 1]);
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.layout.ReadRecord(ParseSurveyFile(lines)));
    EXPECT_EQ(sheet.layout.Boxes[c.group].StrData, c.joined);
}

// Joining takes away the end mark of the earlier note and the item mark and number of the later
// one: 03 with 一つ目。 and 二つ目。 becomes a single note with one break mark at its end. Just that one
// end mark goes, so a note closing with [改行] keeps the break it asked for. Only direct neighbours
// join: 01甲, 02乙, 01丙, 01丁 gives 01甲, 02乙, 01丙丁.
INSTANTIATE_TEST_SUITE_P(
    Form0404, JoinRepeatedItems,
    ::testing::Values(JoinCase{"AdjacentNotesOfOneItem",
                               {"0203", "一つ目。", "0203", "二つ目。"},
                               2,
                               Note("03", "一つ目。二つ目。")},
                      // Every text stands under its own item number: the later
                      // 1-1 after 1-2 keeps its own.
                      JoinCase{"LaterNoteAfterAnotherItem",
                               {"0101", "甲。", "0102", "乙。", "0101", "丙。"},
                               1,
                               Note("01", "甲。") + Note("02", "乙。") + Note("01", "丙。")},
                      JoinCase{"ThreeNotesOfOneItem",
                               {"0101", "甲", "0102", "乙", "0101", "丙", "0101", "丁"},
                               1,
                               Note("01", "甲") + Note("02", "乙") + Note("01", "丙丁")},
                      JoinCase{"Item12AndItem1AreNotConfused",
                               {"0112", "十二", "0112", "続", "0101", "一", "0112", "再"},
                               1,
                               Note("12", "十二続") + Note("01", "一") + Note("12", "再")},
                      JoinCase{"SameItemOfAnotherGroupStaysApart",
                               {"0101", "一の一", "0201", "二の一"},
                               2,
                               Note("01", "二の一")},
                      JoinCase{"NoteEndingWithABreakKeepsIt",
                               {"0301", "前[改行]", "0301", "後"},
                               3,
                               kItemMark + QStringLiteral("01前") + kBreakMark + "後" +
                                   kBreakMark}),
    [](const auto& info) { return std::string(info.param.name); });

// n notes of group g, each of a different item and short enough for one
// line.
QStringList ShortNotes(int group, int n) {
    QStringList lines;
    // The item number counts up because notes of the same item in a row would be joined into one,
    // and n notes would no longer make n lines. Group 3 with i = 9 gives the code 0309.
    for (int i = 1; i <= n; ++i)
        lines << kRecord0404.Item(QStringLiteral("%1%2")
                                      .arg(group, 2, 10, QLatin1Char('0'))
                                      .arg(i, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("短い特記事項") + QString::number(i));
    return lines;
}

// Notes without the header line, which the test puts in front, and the number of pages they must
// take.
struct PageCase {
    const char* name;
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
    QStringList notes;
    int pages;
};

class Form0404PageCount : public ::testing::TestWithParam<PageCase> {};

// Goes through reading and layout together, as the page count is known only once the notes have
// been broken into lines.
TEST_P(Form0404PageCount, IsWhatTheLongestGroupNeeds) {
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load(QStringList{kHeader} + GetParam().notes));
    EXPECT_EQ(sheet.layout.PageCount, GetParam().pages);
}

// Four lines of a group fit on a page in groups 1 to 6. A fifth line in group 1 therefore needs
// page 2. Nine lines in group 3 need three pages (4 + 4 + 1) while five in group 6 need two, and
// the larger number counts, not the sum.
INSTANTIATE_TEST_SUITE_P(Form0404, Form0404PageCount,
                         ::testing::Values(PageCase{"NoNotes", {}, 1},
                                           PageCase{"FourLinesInEveryGroup",
                                                    ShortNotes(1, 4) + ShortNotes(2, 4) +
                                                        ShortNotes(3, 4) + ShortNotes(4, 4) +
                                                        ShortNotes(5, 4) + ShortNotes(6, 4) +
                                                        ShortNotes(7, 2),
                                                    1},
                                           PageCase{"FiveLinesInGroup1", ShortNotes(1, 5), 2},
                                           PageCase{"NineLinesInGroup3BesideFiveInGroup6",
                                                    ShortNotes(6, 5) + ShortNotes(3, 9), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form0404Sheet, BreaksAndEmptyLines) {
    // Stands before Load because the beep comes during layout; the sink is not handed to the
    // sheet, so it has to exist by then to count it.
    platform::RecordingMessageSink sink;
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({kHeader, kRecord0404.Item("0101", "朝[改行]夕"),
                            kRecord0404.Item("0102", "昼[改行]"), kRecord0404.Item("0103", "晩")}));
    // The continuation after a break has no item mark; a note ending with a
    // break is followed by a blank line, which beeps once as it is laid out.
    EXPECT_EQ(sheet.Lines(1), (QStringList{kItemMark + QStringLiteral("01朝"), QStringLiteral("夕"),
                                           kItemMark + QStringLiteral("02昼"), QString(),
                                           kItemMark + QStringLiteral("03晩")}));
    // The blank line takes up a row like any other: 朝, 夕, 昼, blank and 晩 make five lines, one more
    // than the first page holds.
    EXPECT_EQ(sheet.layout.PageCount, 2);
    EXPECT_EQ(sink.beeps, 1);
}

// Each line's natural width in the box's font, without its item mark.
double LineWidthMm(Sheet0404& sheet, int group, const QString& line) {
    // Measures with an engine of its own, built on the sheet's measurer and scale, so the widths
    // do not come from figures stored by the layout. A line opening with an item mark loses three
    // characters, the mark and its two digits; a continuation line is measured whole.
    print::BoxEngine engine(print::kEngine0404, sheet.measurer, kScreenPxPerMm0404);
    // Must come before WidthMm, so that the width is taken in this box's font and size.
    engine.UseFont(sheet.layout.Boxes[group]);
    return engine.WidthMm(line.startsWith(kItemMark) ? line.mid(3) : line);
}

// Uses one full-width character throughout, so equal character counts mean equal widths and lines
// can be compared by size.
TEST(Form0404Sheet, LongNoteUsesTheFullInnerWidthOnEveryLine) {
    Sheet0404 sheet;
    const QString text = QString(200, QChar(u'あ'));
    ASSERT_TRUE(sheet.Load({kHeader, kRecord0404.Item("0412", text)}));
    const QStringList& lines = sheet.Lines(4);
    // With three lines or more, the second one is sure to be a full line and not the remainder,
    // which the comparisons with lines[1] depend on.
    ASSERT_GE(lines.size(), 3);
    // The item mark takes no room: the first line holds as many characters
    // of the text as the next one.
    EXPECT_EQ(lines[0].size() - 3, lines[1].size());
    EXPECT_TRUE(lines[0].startsWith(kItemMark + QStringLiteral("12")));
    for (const QString& line : lines) {
        // 147 mm is the inner width a line may fill; the tiny allowance absorbs floating-point
        // rounding in a line that fits exactly.
        EXPECT_LE(LineWidthMm(sheet, 4, line), 147.0 + 1e-9) << line.toStdString();
        EXPECT_FALSE(line.mid(3).contains(kItemMark));
    }
    // One character more would not have fitted.
    const double a = LineWidthMm(sheet, 4, QStringLiteral("あ"));
    EXPECT_GT(LineWidthMm(sheet, 4, lines[1]) + a, 147.0);
    // The lines put together again, less the three-character prefix, must equal the text: breaking
    // for width neither loses a character nor leaves a mark in the lines.
    EXPECT_EQ(lines.join(QString()).mid(3), text);
}

TEST(Form0404Sheet, FontSizeChangesCharactersPerLineAndPages) {
    const QString text = QString(600, QChar(u'介'));
    std::map<int, std::pair<qsizetype, int>> byPoints; // size → first line, pages
    for (int points : {9, 11, 16}) {
        Sheet0404 sheet;
        ASSERT_TRUE(
            sheet.layout.ReadRecord(ParseSurveyFile({kHeader, kRecord0404.Item("0101", text)})));
        // The steps are run by hand here so that the font can be set between reading and layout.
        // LayOutBoxes has to follow, as the line breaks and the page count depend on the size.
        sheet.layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), points);
        sheet.layout.LayOutBoxes();
        // The first line's count includes the three-character item prefix at each size, so the
        // comparisons between sizes are not affected.
        byPoints[points] = {sheet.Lines(1).first().size(), sheet.layout.PageCount};
    }
    EXPECT_GT(byPoints[9].first, byPoints[11].first);
    EXPECT_GT(byPoints[11].first, byPoints[16].first);
    // Not strictly less: pages are whole numbers, so a few lines saved at 9 points may still need
    // as many pages as at 11.
    EXPECT_LE(byPoints[9].second, byPoints[11].second);
    EXPECT_LT(byPoints[11].second, byPoints[16].second);
}

TEST(Form0404Sheet, LayingOutAgainStartsFromTheSameTexts) {
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({kHeader, kRecord0404.Item("0101", QString(300, QChar(u'介')))}));
    const int pagesAt11 = sheet.layout.PageCount;
    sheet.layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), 20);
    // LayOutBoxes returns the page count. It has to break the running texts afresh each time;
    // working on from lines already broken for 20 points would keep those breaks and the return to
    // 11 points would not give the first count again.
    EXPECT_GT(sheet.layout.LayOutBoxes(), pagesAt11);
    sheet.layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), 11);
    EXPECT_EQ(sheet.layout.LayOutBoxes(), pagesAt11);
    EXPECT_EQ(sheet.Lines(1).join(QString()).mid(3), QString(300, QChar(u'介')));
}

// Half-width text in a tiny font: a line stops at the most characters a line
// holds instead of looping for ever.
TEST(Form0404Sheet, TinyFontStillEnds) {
    Sheet0404 sheet;
    // Set before Load, which also lays the boxes out. At 1 point the narrow letters would fit in
    // far greater number than a line may hold, so the character limit decides the break, not the
    // width.
    sheet.layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), 1);
    ASSERT_TRUE(sheet.Load({kHeader, kRecord0404.Item("0101", QString(1000, QChar(u'i')))}));
    for (const QString& line : sheet.Lines(1))
        EXPECT_LE(line.size(), print::kMaxLineCharacters);
    // Characters beyond the limit move on to the next line; none of the 1000 is cut off.
    EXPECT_EQ(sheet.Lines(1).join(QString()).mid(3), QString(1000, QChar(u'i')));
}

TEST(Form0404Settings, DefaultsWithoutControlIni) {
    TempFolder folder;
    // The folder is new and holds no such file, so each setting has to fall back to its default.
    const platform::IniFile ini(folder.file(QStringLiteral("control.ini")));
    Sheet0404 sheet;
    // These three start at values other than the defaults, so the checks pass only if
    // LoadSettings0404 really assigns them and does not leave a missing key's field alone.
    sheet.layout.PageNumberSwitch = false;
    sheet.layout.NoLeadingZeros = true;
    sheet.layout.FrameWidth = 9;
    print::form0404::LoadSettings0404(ini, sheet.layout);
    for (int g = 1; g <= 7; ++g) {
        EXPECT_EQ(sheet.layout.Boxes[g].FontName, QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(sheet.layout.Boxes[g].FontSize, 11);
    }
    EXPECT_TRUE(sheet.layout.PageNumberSwitch);
    EXPECT_FALSE(sheet.layout.NoLeadingZeros);
    EXPECT_EQ(sheet.layout.FrameWidth, 5);
}

TEST(Form0404Settings, ReadIntoEveryBoxAndWrittenBack) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("control.ini"));
    // Long enough that CutFontName shortens it, which the size comparison below confirms before
    // the cut name is used as the expected value.
    const QString longName = QStringLiteral("とても長い名前の特記事項用フォント");
    ASSERT_TRUE(platform::WriteTextFile(path, {"[PrintForm]", "Top=10", "Left=20", "[Tokki]",
                                               "Size=9", "Font=" + longName, "[Page]", "SW=0",
                                               "[UserNumber]", "NonZero=1", "[Waku]", "Width=abc"})
                    .ok());
    platform::IniFile ini(path);
    Sheet0404 sheet;
    print::form0404::LoadSettings0404(ini, sheet.layout);
    const QString cut = print::CutFontName(longName);
    EXPECT_LT(cut.size(), longName.size());
    // The single [Tokki] section sets the font of all seven boxes; there is no entry per group.
    for (int g = 1; g <= 7; ++g) {
        EXPECT_EQ(sheet.layout.Boxes[g].FontName, cut);
        EXPECT_EQ(sheet.layout.Boxes[g].FontSize, 9);
    }
    EXPECT_FALSE(sheet.layout.PageNumberSwitch);
    EXPECT_TRUE(sheet.layout.NoLeadingZeros);
    EXPECT_EQ(sheet.layout.FrameWidth, 5); // unreadable: the default

    // Both now differ from what the file holds (Width=abc and SW=0), so finding 15 and 1
    // afterwards proves they were written and not merely left standing.
    sheet.layout.FrameWidth = 15;
    sheet.layout.PageNumberSwitch = true;
    print::form0404::SaveSettings0404(ini, sheet.layout);
    // The name goes back in its cut form, so saving replaces the long name that was in the file.
    EXPECT_EQ(ini.ReadString("Tokki", "Font", ""), cut);
    EXPECT_EQ(ini.ReadString("Tokki", "Size", ""), QStringLiteral("9"));
    EXPECT_EQ(ini.ReadString("Page", "SW", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("UserNumber", "NonZero", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Waku", "Width", ""), QStringLiteral("15"));
    // The window position is the shell's.
    EXPECT_EQ(ini.ReadString("PrintForm", "Top", ""), QStringLiteral("10"));
}

} // namespace
} // namespace tokki::test
