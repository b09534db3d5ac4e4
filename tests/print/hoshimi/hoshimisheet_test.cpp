// The page of the 星見市 form drawn on a recording canvas at 96 pixels per
// inch with the real IPA fonts: texts exactly, positions in mm.
#include "platform/inifile.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/hoshimi/hoshimisheet.h"
#include "print/hoshimi/strokedigits.h"
#include "printfixtures.h"
#include "testing/recordingcanvas.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tokki::test {
namespace {

using platform::RecordingCanvas;
using print::kLabelMark;

// The resolution shared by the measurer, the default canvas and the conversions below. One pixel
// is 25.4 / 96, about 0.265 mm, so the 0.3 mm tolerance used for rectangles and lines allows for a
// rounding of just over one pixel.
constexpr double kDpi = 96;
constexpr double kPxPerMm = kDpi / 25.4;
// A QString, so that + joins it with plain literals in the expected notes.
const QString kLabel = QString(kLabelMark);

// The record of the tests, surveyed on 1 April 2020.
const SurveyFileLines kRecord{.date = QStringLiteral("20200401")};

struct Page {
    explicit Page(const QStringList& fileLines, bool sw5 = false) : layout(measurer, kPxPerMm) {
        layout.SetupBoxes();
        // No control.ini: every setting at its default.
        const platform::IniFile ini(folder.file("control.ini"));
        print::hoshimi::LoadHoshimiSettings(ini, layout.Boxes, layout.Settings);
        // Set after loading, because the load without a file puts sw5 back to false and would undo
        // the argument.
        layout.Settings.sw5 = sw5;
        read = layout.PrepareContents(ParseSurveyFile(fileLines));
    }
    // Takes the canvas resolution from the target, so both agree: 600 / 25.4 pixels per mm gives
    // 600 pixels per inch again. Positions on the result have to be divided by that same target's
    // pixels per mm.
    RecordingCanvas Draw(int page, const print::DrawTarget& target = print::DrawTarget()) {
        RecordingCanvas canvas(target.pxPerMmX * 25.4);
        layout.DrawPage(page, canvas, target);
        return canvas;
    }
    const QStringList& Lines(int box) { return layout.Boxes[box].LineData; }

    TempFolder folder;
    // Has to stay above layout: members are built in the order of their declaration, and layout's
    // constructor is handed the measurer.
    platform::TextMeasurer measurer{kDpi};
    print::hoshimi::HoshimiSheet layout;
    print::hoshimi::HoshimiReadResult read;
};

// A text call with its position turned from pixels into mm, so that tests can compare it with the
// form's measures.
struct Drawn {
    QString text;
    double xMm;
    double yMm;
    QString fontName;
    int fontSize;
};

// Text calls joined into rows: characters drawn on one y one after the
// other; x of a row is its first character's.
std::vector<Drawn> Rows(const RecordingCanvas& canvas, double pxPerMm = kPxPerMm) {
    std::vector<Drawn> rows;
    for (const auto& c : canvas.calls) {
        if (c.kind != RecordingCanvas::Kind::Text)
            continue;
        // The exact comparison of doubles below works because characters on one pixel row go
        // through the same division. Only the last row is tried, and x is held against that row's
        // start, not its last character. A different size starts a new row: the survey date label
        // (8 points) and the date (9 points) both have their top at 10.0 mm and still stay apart.
        const double y = c.y / pxPerMm;
        if (!rows.empty() && rows.back().yMm == y && rows.back().fontSize == c.fontSize &&
            c.x / pxPerMm >= rows.back().xMm)
            rows.back().text += c.text;
        else
            rows.push_back({c.text, c.x / pxPerMm, y, c.fontName, c.fontSize});
    }
    return rows;
}

// Matches the whole text and gives the first hit, or null when there is none. The pointer goes
// into the caller's vector, so the vector must be kept in a variable while the result is used.
const Drawn* FindRow(const std::vector<Drawn>& rows, const QString& text) {
    for (const Drawn& r : rows)
        if (r.text == text)
            return &r;
    return nullptr;
}

// The characters drawn for one text call each, in order.
std::vector<Drawn> Characters(const RecordingCanvas& canvas) {
    // Converts with the 96 dpi factor and takes no other, so it fits only canvases drawn for the
    // default target.
    std::vector<Drawn> out;
    for (const auto& c : canvas.calls)
        if (c.kind == RecordingCanvas::Kind::Text)
            out.push_back({c.text, c.x / kPxPerMm, c.y / kPxPerMm, c.fontName, c.fontSize});
    return out;
}

// Copies the calls of one kind in the order they were drawn. The tests index into the result, so
// the drawing order of squares, images and boxes is part of what they check.
std::vector<RecordingCanvas::Call> CallsOf(const RecordingCanvas& canvas,
                                           RecordingCanvas::Kind kind) {
    std::vector<RecordingCanvas::Call> out;
    for (const auto& c : canvas.calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// A run of notes, each in group g, item i, with its text.
QStringList Notes(const std::vector<std::tuple<int, int, QString>>& notes) {
    // The header goes first, as in a survey file. Group and item are padded to two digits each, so
    // {3, 5, "d"} becomes the item code 0305.
    QStringList lines{kRecord.Header()};
    for (const auto& [g, i, text] : notes)
        lines << ItemLine(
            QStringLiteral("%1%2").arg(g, 2, 10, QChar(u'0')).arg(i, 2, 10, QChar(u'0')), text);
    return lines;
}

// Loads from a file that does not exist, saves the untouched values and reads them back, so both
// the defaults and the full set of written keys are pinned down.
TEST(HoshimiSettingsTest, DefaultsWithoutControlIniAndEveryKeyWrittenBack) {
    TempFolder folder;
    platform::TextMeasurer measurer(kDpi);
    print::hoshimi::HoshimiSheet layout(measurer, kPxPerMm);
    layout.SetupBoxes();
    platform::IniFile ini(folder.file("control.ini"));
    print::hoshimi::LoadHoshimiSettings(ini, layout.Boxes, layout.Settings);
    const print::RBoxAry& general = layout.Boxes[2];
    const print::RBoxAry& notes = layout.Boxes[3];
    EXPECT_EQ(general.FontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(general.FontSize, 10);
    EXPECT_EQ(general.Lines, 6);
    EXPECT_EQ(notes.FontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(notes.FontSize, 9);
    EXPECT_EQ(notes.TabLength, 15.0);
    EXPECT_EQ(notes.Lines, 44);
    EXPECT_TRUE(layout.Settings.saveGeneralSituation);
    EXPECT_EQ(layout.Settings.FrameWidth, 10);
    EXPECT_EQ(layout.Settings.x_Bai, 1.0);
    EXPECT_EQ(layout.Settings.y_Bai, 1.0);
    EXPECT_EQ(layout.Settings.x_offset, 0);
    EXPECT_EQ(layout.Settings.y_offset, 0);
    EXPECT_FALSE(layout.Settings.sw5);

    // Nothing changed, and still every key goes to the file.
    EXPECT_EQ(print::hoshimi::SaveHoshimiSettings(ini, layout.Boxes, layout.Settings), QString());
    // The values are the exact spelling in the file: switches as 1 or 0, and whole doubles without
    // decimals, so a tab length of 15.0 is written as 15.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } keys[] = {
        {"Gaikyou", "Size", "10"},
        {"Gaikyou", "Font", "ＭＳ Ｐゴシック"},
        {"Gaikyou", "Line", "6"},
        {"Bikou", "Size", "9"},
        {"Bikou", "Font", "ＭＳ Ｐゴシック"},
        {"Bikou", "TabLen", "15"},
        {"Hozon", "option", "1"},
        {"Waku", "Width", "10"},
        {"Print", "x_Bai", "1"},
        {"Print", "y_Bai", "1"},
        {"Print", "x_offset", "0"},
        {"Print", "y_offset", "0"},
        {"Print", "sw5", "0"},
    };
    // A second reader on the same path, so the values come from the saved file and not from what
    // the first object may still hold. The fallback "missing" makes an absent key fail instead of
    // passing as an empty value.
    const platform::IniFile again(folder.file("control.ini"));
    for (const auto& k : keys)
        EXPECT_EQ(again.ReadString(k.section, k.key, "missing"), QString::fromUtf8(k.value))
            << k.section << " " << k.key;
}

// First a round trip of values that all differ from the defaults, then a load of a file with
// unusable values into the same sheet.
TEST(HoshimiSettingsTest, ChangedValuesComeBackAndHandEditedLinesStayUsable) {
    TempFolder folder;
    platform::TextMeasurer measurer(kDpi);
    print::hoshimi::HoshimiSheet layout(measurer, kPxPerMm);
    layout.SetupBoxes();
    platform::IniFile ini(folder.file("control.ini"));
    print::hoshimi::LoadHoshimiSettings(ini, layout.Boxes, layout.Settings);
    layout.Boxes[2].Lines = 9;
    layout.Boxes[3].TabLength = 22;
    layout.Boxes[3].FontName = "ＭＳ 明朝";
    // In order: the two scales and two offsets in the inner braces, then saveGeneralSituation,
    // FrameWidth and sw5. Reordering the members of the settings would silently change what these
    // values mean.
    layout.Settings = {{1.012, 0.985, -2.5, 7.3}, false, 3, true};
    ASSERT_EQ(print::hoshimi::SaveHoshimiSettings(ini, layout.Boxes, layout.Settings), QString());

    // A fresh sheet, so that each changed value can have come only from the file.
    print::hoshimi::HoshimiSheet loaded(measurer, kPxPerMm);
    loaded.SetupBoxes();
    print::hoshimi::LoadHoshimiSettings(platform::IniFile(folder.file("control.ini")), loaded.Boxes,
                                        loaded.Settings);
    EXPECT_EQ(loaded.Boxes[2].Lines, 9);
    EXPECT_EQ(loaded.Boxes[3].TabLength, 22);
    EXPECT_EQ(loaded.Boxes[3].FontName, "ＭＳ 明朝");
    EXPECT_FALSE(loaded.Settings.saveGeneralSituation);
    EXPECT_EQ(loaded.Settings.FrameWidth, 3);
    EXPECT_DOUBLE_EQ(loaded.Settings.x_Bai, 1.012);
    EXPECT_DOUBLE_EQ(loaded.Settings.y_Bai, 0.985);
    EXPECT_DOUBLE_EQ(loaded.Settings.x_offset, -2.5);
    EXPECT_DOUBLE_EQ(loaded.Settings.y_offset, 7.3);
    EXPECT_TRUE(loaded.Settings.sw5);

    // A hand-edited file: an out-of-range value gives the nearest bound of
    // its range, and a value that is not a number gives the default.
    WriteBytes(folder.file("control.ini"),
               "[Gaikyou]\r\nLine=0\r\n[Print]\r\nx_Bai=abc\r\nx_offset=25\r\n");
    // The sheet still holds 9 lines, a scale of 1.012 and an offset of -2.5 from the load before.
    // The results show that a load replaces them: Line=0 rises to 5, x_offset=25 drops to 10, and
    // the unreadable x_Bai becomes 1.0 and does not keep 1.012.
    print::hoshimi::LoadHoshimiSettings(platform::IniFile(folder.file("control.ini")), loaded.Boxes,
                                        loaded.Settings);
    EXPECT_EQ(loaded.Boxes[2].Lines, 5);
    EXPECT_EQ(loaded.Settings.x_Bai, 1.0);
    EXPECT_EQ(loaded.Settings.x_offset, 10.0);
}

TEST(HoshimiDateTest, SurveyDatesInTheEraCalendar) {
    // The era changes between 30 April and 1 May 2019. The first year of the new era is written 元年
    // with or without the flag; after it the year is the western one less 2018, so 2020 gives 2.
    // The flag pads only a single-digit year, never the month or day, and an invalid date gives an
    // empty text.
    const struct {
        QDate date;
        bool leadingZero;
        const char* text;
    } cases[] = {
        {{2019, 4, 30}, false, "平成 31年 4月 30日"},
        {{2019, 5, 1}, false, "令和元年 5月 1日"},
        {{2019, 12, 31}, false, "令和元年 12月 31日"},
        {{2020, 1, 1}, false, "令和 2年 1月 1日"},
        {{2020, 1, 1}, true, "令和 02年 1月 1日"},
        {{2020, 4, 1}, false, "令和 2年 4月 1日"},
        {{2020, 4, 1}, true, "令和 02年 4月 1日"},
        {{2019, 5, 1}, true, "令和元年 5月 1日"},
        {{2013, 5, 21}, true, "平成 25年 5月 21日"},
        {{2030, 11, 3}, true, "令和 12年 11月 3日"},
        {QDate(), false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print::hoshimi::FormatSurveyDate(c.date, c.leadingZero),
                  QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString() << " " << c.leadingZero;
}

TEST(HoshimiDateTest, HeaderDateAndItemNumbersThatAreNoNumbers) {
    EXPECT_EQ(print::hoshimi::HeaderSurveyDate(HeaderLine("20200401")), QDate(2020, 4, 1));
    // Letters in the month, month 13, 30 February and a blank year: each has to end as an invalid
    // date, not as some nearby valid one.
    for (const char* bad : {"2020AB01", "20201301", "20200230", "    0401"})
        EXPECT_FALSE(print::hoshimi::HeaderSurveyDate(HeaderLine(bad)).isValid()) << bad;
    EXPECT_FALSE(print::hoshimi::HeaderSurveyDate(QStringLiteral("999995_0000000123")).isValid());

    // Group and item without leading zeros; a line whose item code is no
    // number is no note.
    const ParsedSurveyFile read =
        ParseSurveyFile({kRecord.Header(), ItemLine("0412", "もの忘れ"), ItemLine("0A12", "x"),
                         ItemLine("04B2", "x"), ItemLine("0101", "")});
    EXPECT_EQ(read.leftOutLines, 2);
    EXPECT_EQ(print::LabelledNotes(print::kReadingHoshimi,
                                   print::ReadNotes(print::kReadingHoshimi, read)),
              QStringList({"( 4 - 12 )　" + kLabel + "もの忘れ", "( 1 - 1 )　" + kLabel}));
}

// At a height of 100 pixels the raise can be read as a rounded percentage for that point size. It
// is no whole percentage, though: 13 points give 18 at 100 pixels but 26 at 150, not 27. Size 0
// stands for a size without an entry of its own and still gets a raise.
TEST(HoshimiDateTest, BaselineRaiseBySize) {
    const struct {
        int points;
        int heightPx;
        int raise;
    } cases[] = {
        {8, 11, 1},    {10, 13, 1},   {9, 75, 6},    {11, 100, 20}, {12, 100, 12}, {13, 100, 18},
        {14, 100, 26}, {15, 100, 20}, {16, 100, 24}, {17, 100, 22}, {18, 100, 25}, {19, 100, 24},
        {20, 100, 22}, {22, 100, 24}, {24, 100, 22}, {30, 100, 20}, {0, 100, 20},  {13, 150, 26},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print::hoshimi::BaselineRaise(c.points, c.heightPx), c.raise) << c.points;
}

// The notes fall into groups 1, 1, 3, 3 and 7, so the borders belong after the second and the
// fourth note. Comparing the marked list with the plain one shows that the switch adds the mark
// and changes nothing else.
TEST(HoshimiGroupBordersTest, MarkedAfterTheLastNoteOfEveryGroupButTheLast) {
    // The break and blank that a border later prints as, here typed by a user at the end of note 3
    // - 5. It is there to show that the mark is told apart from the same characters in a note.
    const QString typed = QStringLiteral("[改行]　");
    const std::vector<print::PrintNote> notes = print::ReadNotes(
        print::kReadingHoshimi,
        ParseSurveyFile(
            Notes({{1, 1, "a"}, {1, 2, "b"}, {3, 1, "c"}, {3, 5, "d" + typed}, {7, 1, "e"}})));
    const QStringList plain = print::LabelledNotes(print::kReadingHoshimi, notes, false);
    const QStringList marked = print::LabelledNotes(print::kReadingHoshimi, notes, true);
    ASSERT_EQ(marked.size(), 5);
    EXPECT_EQ(marked[0], plain[0]);
    EXPECT_EQ(marked[1], plain[1] + print::kGroupBorderMark);
    EXPECT_EQ(marked[2], plain[2]);
    // A typed "[改行]　" is text like any other: the border is marked all
    // the same, and nothing typed goes without the switch.
    EXPECT_EQ(plain[3], "( 3 - 5 )　" + kLabel + "d" + typed);
    EXPECT_EQ(marked[3], plain[3] + print::kGroupBorderMark);
    EXPECT_EQ(marked[4], plain[4]) << "the last group gets nothing";
    EXPECT_EQ(print::BoxText(print::kReadingHoshimi, marked[1]), plain[1] + typed)
        << "the border prints as the form's own break and blank";
}

// Every box's text, position and font on page 1 of a record with only its
// header: the fixed texts of the form.
TEST(HoshimiPageTest, HeaderOnlyGivesOnePageWithTheFormsTexts) {
    Page page({HeaderLine("20200401")});
    EXPECT_FALSE(page.read.failed);
    EXPECT_EQ(page.layout.CountPages(), 1);
    EXPECT_TRUE(page.Lines(3).isEmpty());
    const std::vector<Drawn> rows = Rows(page.Draw(1));
    // Tops are in mm from the page's upper edge. The last entry is the second line of a box 5.5 mm
    // high, so it lies half of that below the first: 276.6 + 2.75 = 279.35.
    const struct {
        const char* text;
        double x, top; // the box's text start and top
        const char* font;
        int size;
    } expected[] = {
        {"調査日", 14.0, 10.0, "ＭＳ Ｐゴシック", 8},
        {"星見市認定調査票（概況調査/特記事項）    30", 105.5, 9.5, "ＭＳ Ｐゴシック", 13},
        {"差替", 46.5, 17.0, "ＭＳ Ｐゴシック", 8},
        {"認定調査票（概況調査）", 59.0, 33.0, "ＭＳ ゴシック", 12},
        {"認定調査票（特記事項）", 14.5, 70.8, "ＭＳ Ｐゴシック", 13},
        {"令和 2年 4月 1日", 25.0, 10.0, "ＭＳ Ｐゴシック", 9},
        {"被保険者番号", 57.0, 17.0, "ＭＳ Ｐゴシック", 8},
        {"様式管理番号", 169.5, 276.6, "ＭＳ Ｐゴシック", 8},
        {"調2018-1", 169.5, 276.6 + 5.5 / 2, "ＭＳ Ｐゴシック", 8},
    };
    for (const auto& e : expected) {
        const Drawn* row = FindRow(rows, QString::fromUtf8(e.text));
        ASSERT_NE(row, nullptr) << e.text;
        EXPECT_NEAR(row->xMm, e.x, 1.0) << e.text;
        EXPECT_NEAR(row->yMm, e.top, 1.0) << e.text;
        EXPECT_EQ(row->fontName, QString::fromUtf8(e.font)) << e.text;
        EXPECT_EQ(row->fontSize, e.size) << e.text;
    }
    // The section heading in two lines of its box.
    ASSERT_EQ(page.Lines(7).size(), 2);
    EXPECT_TRUE(page.Lines(7)[0].startsWith("Ⅳ 調査対象者の家族状況"));
    EXPECT_TRUE(page.Lines(7)[1].endsWith("記入してください。"));
    // The title is spread over its whole box: its last character ends at
    // the box's right edge.
    platform::TextMeasurer m(kDpi);
    // The font has to be set before Width is asked, or the widths would not be those of the title.
    m.SetFont("ＭＳ Ｐゴシック", 13);
    // Picks the title by its place in the table above, so it has to stay the second entry.
    const QString title = QString::fromUtf8(expected[1].text);
    // The box runs from 105.5 to 197.5 mm, which is 92 mm. Spreading the title scales each
    // character by 92 over its natural width, so the last character's width has to be scaled too
    // before it is added to its left edge.
    const double ratio = 92.0 / (m.Width(title) / kPxPerMm);
    const double lastWidth = m.Width(QStringLiteral("0")) / kPxPerMm * ratio;
    const std::vector<Drawn> chars = Characters(page.Draw(1));
    // The title ends in 30, and its zero is the only 0 at 13 points. Without this count the loop
    // below would pass even if it met no such character.
    ASSERT_EQ(std::count_if(chars.begin(), chars.end(),
                            [](const Drawn& c) { return c.text == "0" && c.fontSize == 13; }),
              1);
    for (const Drawn& c : chars) {
        if (c.text == "0" && c.fontSize == 13) {
            EXPECT_NEAR(c.xMm + lastWidth, 197.5, 0.3);
        }
    }
}

TEST(HoshimiPageTest, FramesRulesAndRegistrationSquares) {
    Page page({kRecord.Header()});
    const RecordingCanvas canvas = page.Draw(1);

    // Registration squares within 0.3 mm, solid black, no outline.
    const auto fills = CallsOf(canvas, RecordingCanvas::Kind::FillRect);
    ASSERT_EQ(fills.size(), 3u);
    // Left, top, right and bottom in mm, in drawing order: lower left, lower right, upper right.
    // The upper left corner has no square.
    const double squares[3][4] = {
        {14.0, 278.3, 19.5, 283.8}, {192.6, 278.3, 198.1, 283.8}, {192.6, 19.0, 198.1, 24.5}};
    for (size_t i = 0; i < 3; ++i) {
        const QRect r = fills[i].rect;
        EXPECT_NEAR(r.left() / kPxPerMm, squares[i][0], 0.3) << i;
        EXPECT_NEAR(r.top() / kPxPerMm, squares[i][1], 0.3) << i;
        // Left plus width, because QRect::right() is one pixel less than the true edge, which at
        // this resolution would use up most of the tolerance.
        EXPECT_NEAR((r.left() + r.width()) / kPxPerMm, squares[i][2], 0.3) << i;
        EXPECT_NEAR((r.top() + r.height()) / kPxPerMm, squares[i][3], 0.3) << i;
        EXPECT_EQ(fills[i].brushColor, QColor(Qt::black));
        EXPECT_FALSE(fills[i].brushClear);
    }

    // The QR code, then the entry example strip.
    const auto images = CallsOf(canvas, RecordingCanvas::Kind::Image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(images[0].rect.left() / kPxPerMm, 14.0, 0.3);
    EXPECT_NEAR(images[0].rect.top() / kPxPerMm, 17.5, 0.3);
    EXPECT_NEAR(images[0].rect.width() / kPxPerMm, 24.5, 0.3);
    EXPECT_NEAR(images[0].rect.height() / kPxPerMm, 24.5, 0.3);
    EXPECT_NEAR(images[1].rect.left() / kPxPerMm, 25.5, 0.3);
    EXPECT_NEAR(images[1].rect.top() / kPxPerMm, 275.5, 0.3);
    EXPECT_NEAR(images[1].rect.width() / kPxPerMm, 140.0, 0.3);
    EXPECT_NEAR(images[1].rect.height() / kPxPerMm, 9.0, 0.3);

    // The 44 rules of the notes box: the first 4.466 mm under its top, the
    // last on its bottom edge, none on its top edge, across 14.0 to 198.5.
    int rules = 0;
    double lastY = 0;
    for (const auto& c : CallsOf(canvas, RecordingCanvas::Kind::Line)) {
        // Keeps only horizontal lines over the full width of the notes box. The general
        // situation's frame also starts at 14.0 but ends at 197.4, 1.1 mm short of 198.5, so it is
        // not counted.
        if (std::abs(c.x / kPxPerMm - 14.0) > 0.3 || std::abs(c.x2 / kPxPerMm - 198.5) > 0.3 ||
            c.y != c.y2)
            continue;
        const double y = c.y / kPxPerMm;
        // Uses the count so far as the row number, so the rules must be drawn from top to bottom.
        // The spacing is 196.5 / 44 = 4.466 mm: the first rule is expected at 80.27 and the 44th
        // at 272.3.
        EXPECT_NEAR(y, 75.8 + (rules + 1) * 196.5 / 44, 0.3) << rules;
        lastY = y;
        ++rules;
    }
    EXPECT_EQ(rules, 44);
    EXPECT_NEAR(lastY, 272.3, 0.3);

    // The ten digit boxes and the tick box: outlines, clear brush.
    const auto rects = CallsOf(canvas, RecordingCanvas::Kind::Rectangle);
    ASSERT_EQ(rects.size(), 11u);
    // Each box is 7.2 mm wide and 9.3 mm high, and the next starts 11.977 mm further right. The
    // tenth therefore begins at 70.0 + 9 * 11.977 = 177.79 mm.
    for (int j = 0; j < 10; ++j) {
        const QRect r = rects[static_cast<size_t>(j)].rect;
        EXPECT_NEAR(r.left() / kPxPerMm, 70.0 + j * 11.977, 0.3) << j;
        EXPECT_NEAR(r.top() / kPxPerMm, 21.2, 0.3);
        EXPECT_NEAR((r.left() + r.width()) / kPxPerMm, 77.2 + j * 11.977, 0.3) << j;
        EXPECT_NEAR((r.top() + r.height()) / kPxPerMm, 30.5, 0.3);
        EXPECT_TRUE(rects[static_cast<size_t>(j)].brushClear);
    }
    EXPECT_NEAR(rects[10].rect.left() / kPxPerMm, 47.6, 0.3);
    EXPECT_NEAR(rects[10].rect.top() / kPxPerMm, 21.0, 0.3);
    EXPECT_NEAR(rects[10].rect.width() / kPxPerMm, 3.1, 0.3);

    // The frames are drawn as lines, so the texts inside them stay.
    const auto hasLine = [&](double x1, double y1, double x2, double y2) {
        // Compares start with start and end with end, so direction counts. The frames run round
        // their box, which is why the bottom edge is looked up from right to left and the left
        // edge from bottom to top.
        for (const auto& c : CallsOf(canvas, RecordingCanvas::Kind::Line))
            if (std::abs(c.x / kPxPerMm - x1) < 0.3 && std::abs(c.y / kPxPerMm - y1) < 0.3 &&
                std::abs(c.x2 / kPxPerMm - x2) < 0.3 && std::abs(c.y2 / kPxPerMm - y2) < 0.3)
                return true;
        return false;
    };
    EXPECT_TRUE(hasLine(25.0, 13.0, 60.0, 13.0)) << "under the survey date";
    EXPECT_TRUE(hasLine(44.5, 14.5, 190.7, 14.5)) << "number frame, top";
    EXPECT_TRUE(hasLine(190.7, 31.8, 44.5, 31.8)) << "number frame, bottom";
    EXPECT_TRUE(hasLine(53.8, 14.5, 53.8, 31.8)) << "replacement cell";
    EXPECT_TRUE(hasLine(14.0, 44.5, 197.4, 44.5)) << "general situation, top";
    EXPECT_TRUE(hasLine(14.0, 68.8, 14.0, 44.5)) << "general situation, left";
}

TEST(HoshimiPageTest, PensOnThePreviewAndOnPaper) {
    Page page({kRecord.Header()});
    // Differs from the default of 10, so a width fixed in the drawing code would show. On paper
    // the boxes must take 7 and the digits twice that, 14; the preview uses 2 for both whatever
    // the setting.
    page.layout.Settings.FrameWidth = 7;
    print::DrawTarget printer;
    printer.kind = print::DrawTarget::Kind::Printer;
    printer.pxPerMmX = printer.pxPerMmY = 600 / 25.4;
    const struct {
        print::DrawTarget target;
        int digitPen, boxPen;
    } cases[] = {{print::DrawTarget(), 2, 2}, {printer, 14, 7}};
    for (const auto& c : cases) {
        const RecordingCanvas canvas = page.Draw(1, c.target);
        const auto rects = CallsOf(canvas, RecordingCanvas::Kind::Rectangle);
        ASSERT_EQ(rects.size(), 11u);
        for (const auto& r : rects)
            EXPECT_EQ(r.penWidth, c.boxPen);
        int digitLines = 0;
        // Rules and frames are drawn with a pen of 1, so any other width marks a digit stroke.
        // This holds only while the digit pen is wider than 1.
        for (const auto& l : CallsOf(canvas, RecordingCanvas::Kind::Line))
            if (l.penWidth != 1) {
                EXPECT_EQ(l.penWidth, c.digitPen);
                ++digitLines;
            }
        // Without a digit on the page the loop above would have checked nothing.
        EXPECT_GT(digitLines, 0);
        for (const auto& f : CallsOf(canvas, RecordingCanvas::Kind::FillRect))
            EXPECT_EQ(f.penWidth, 1);
    }
}

// The segments of a digit as (x1, y1, x2, y2) in mm from its cell's corner.
using Segment = std::array<double, 4>;
// Moves the lines to the corner of their cell and turns them into mm, keeping their order and
// direction.
std::vector<Segment> SegmentsIn(const std::vector<RecordingCanvas::Call>& lines, double x0,
                                double y0, double pxPerMm) {
    std::vector<Segment> out;
    for (const auto& l : lines)
        out.push_back(
            {l.x / pxPerMm - x0, l.y / pxPerMm - y0, l.x2 / pxPerMm - x0, l.y2 / pxPerMm - y0});
    return out;
}

// The strokes of each digit as the form gives them, point by point.
std::vector<Segment> ExpectedSegments(int digit) {
    // Two x positions and three heights in mm inside a cell of 7.2 by 9.3 mm; every digit is made
    // of these alone.
    const double L = 1.8, R = 5.3, T = 1.4, M = 4.7, B = 7.9;
    // Each inner list is one stroke without lifting the pen, and n points give n - 1 segments: 0
    // has four, 8 has four and then one for its middle bar. The order of the points matters,
    // because segments are compared one by one with their direction.
    const std::vector<std::vector<std::pair<double, double>>> strokes[10] = {
        {{{L, T}, {L, B}, {R, B}, {R, T}, {L, T}}},
        {{{R, T}, {R, B}}},
        {{{L, T}, {R, T}, {R, M}, {L, M}, {L, B}, {R, B}}},
        {{{L, T}, {R, T}, {R, B}, {L, B}}, {{L, M}, {R, M}}},
        {{{L, T}, {L, M}, {R, M}}, {{R, T}, {R, B}}},
        {{{R, T}, {L, T}, {L, M}, {R, M}, {R, B}, {L, B}}},
        {{{L, T}, {L, B}, {R, B}, {R, M}, {L, M}}},
        {{{L, T}, {R, T}, {R, B}}},
        {{{L, T}, {L, B}, {R, B}, {R, T}, {L, T}}, {{L, M}, {R, M}}},
        {{{R, M}, {L, M}, {L, T}, {R, T}, {R, B}}},
    };
    std::vector<Segment> out;
    for (const auto& stroke : strokes[digit])
        for (size_t i = 1; i < stroke.size(); ++i)
            out.push_back(
                {stroke[i - 1].first, stroke[i - 1].second, stroke[i].first, stroke[i].second});
    return out;
}

void ExpectSegments(const std::vector<Segment>& actual, const std::vector<Segment>& expected,
                    double tolerance, const std::string& what) {
    // A wrong count ends this helper before it indexes past the shorter list. It does not end the
    // calling test, which goes on with the next digit or cell.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i][k], expected[i][k], tolerance) << what << " segment " << i;
}

// The tolerance of 0.05 mm is thus just over one pixel. The digits are drawn at the corner of the
// form's first digit box, not at zero, so the offset is tested too.
TEST(HoshimiStrokeDigitTest, EveryDigitSegmentBySegment) {
    // At 600 pixels per inch a pixel is 0.042 mm.
    const double pxPerMm = 600 / 25.4;
    print::DeviceCoords coords;
    coords.pxPerMmX = coords.pxPerMmY = pxPerMm;
    for (int d = 0; d <= 9; ++d) {
        RecordingCanvas canvas(600);
        print::hoshimi::DrawStrokeDigit(canvas, coords, d, 70.0, 21.2);
        ExpectSegments(
            SegmentsIn(CallsOf(canvas, RecordingCanvas::Kind::Line), 70.0, 21.2, pxPerMm),
            ExpectedSegments(d), 0.05, "digit " + std::to_string(d));
    }
    // Values outside 0 to 9 must draw nothing at all, not even a move that the canvas would
    // record.
    RecordingCanvas none(600);
    print::hoshimi::DrawStrokeDigit(none, coords, 10, 0, 0);
    print::hoshimi::DrawStrokeDigit(none, coords, -1, 0, 0);
    EXPECT_TRUE(none.calls.empty());
}

TEST(HoshimiStrokeDigitTest, InsuredNumberInItsTenBoxes) {
    // A character keeps its cell even when it is not drawn: a blank, a letter or a full-width
    // digit leaves a gap and does not pull the rest to the left. A short number fills the cells
    // from the left and leaves the others empty.
    const struct {
        const char* number;
        const char* digits; // per cell, "." for an empty one
    } cases[] = {
        {"0012345678", "0012345678"},
        {"98765 4321", "98765.4321"},
        {"12A4５6789x", "12.4.6789."},
        {"123", "123......."},
    };
    // The printer target makes the digit pen twice the frame width, here 20, so that the strokes
    // can be picked out from the thinner lines of the form.
    print::DrawTarget printer;
    printer.kind = print::DrawTarget::Kind::Printer;
    printer.pxPerMmX = printer.pxPerMmY = 600 / 25.4;
    for (const auto& c : cases) {
        Page page({kRecord.Header()});
        // Replaces the number taken from the record's header, and has to happen before Draw.
        page.layout.InsuredNumber = QString::fromUtf8(c.number);
        const RecordingCanvas canvas = page.Draw(1, printer);
        // The digits are the lines drawn with the digits' pen.
        std::vector<RecordingCanvas::Call> strokes;
        for (const auto& l : CallsOf(canvas, RecordingCanvas::Kind::Line))
            if (l.penWidth == 2 * page.layout.Settings.FrameWidth)
                strokes.push_back(l);
        // Nothing in the calls says which cell a stroke belongs to, so the strokes are dealt out
        // by the number each digit needs: for 0012 the first cell takes four, the second four, the
        // third one. An error in one cell therefore also shows in the cells after it.
        size_t next = 0;
        for (int j = 0; j < 10; ++j) {
            const char want = c.digits[j];
            const std::vector<Segment> expected =
                want == '.' ? std::vector<Segment>() : ExpectedSegments(want - '0');
            // The bounds are capped at the end of the strokes, so a digit that was not drawn fails
            // on the segment count and does not read past the vector.
            std::vector<RecordingCanvas::Call> cell(
                strokes.begin() + static_cast<long>(std::min(next, strokes.size())),
                strokes.begin() +
                    static_cast<long>(std::min(next + expected.size(), strokes.size())));
            next += expected.size();
            ExpectSegments(SegmentsIn(cell, 70.0 + j * 11.977, 21.2, printer.pxPerMmX), expected,
                           0.05, std::string(c.number) + " cell " + std::to_string(j));
        }
        // Strokes left over mean that something was drawn in a cell that should be empty.
        EXPECT_EQ(next, strokes.size()) << c.number;
        // The page is drawn whole: the registration squares come last.
        EXPECT_EQ(CallsOf(canvas, RecordingCanvas::Kind::FillRect).size(), 3u) << c.number;
    }
}

// The strip shows the digits with the strokes of the form's own digits:
// each of its thirteen cells, scaled back to a full cell, holds the
// segments of its digit.
TEST(HoshimiStrokeDigitTest, EntryExampleUsesTheSameStrokes) {
    // A finer resolution than for the full-size digits, because scaling a small cell back to full
    // size enlarges the rounding to whole pixels as well.
    const double pxPerMm = 1200 / 25.4;
    print::DeviceCoords coords;
    coords.pxPerMmX = coords.pxPerMmY = pxPerMm;
    RecordingCanvas canvas(1200);
    print::hoshimi::DrawEntryExample(canvas, coords, 0, 0);
    EXPECT_EQ(canvas.Texts(), QStringList{"記入例"});

    // Cells are the rectangles; the lines after each (with the strokes' pen)
    // are its digit.
    struct Cell {
        QRect rect;
        std::vector<RecordingCanvas::Call> lines;
    };
    std::vector<Cell> cells;
    // Relies on each box being drawn before its own strokes. Lines ahead of the first rectangle
    // are passed over, and so are text calls.
    for (const auto& c : canvas.calls) {
        if (c.kind == RecordingCanvas::Kind::Rectangle)
            cells.push_back({c.rect, {}});
        else if (c.kind == RecordingCanvas::Kind::Line && !cells.empty())
            cells.back().lines.push_back(c);
    }
    ASSERT_EQ(cells.size(), 15u) << "thirteen digit boxes, a crossed and a ticked box";
    // The digits in strip order; 1, 6 and 9 appear twice because the strip shows two ways of
    // writing them.
    const int digits[] = {0, 1, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 9};
    for (int k = 0; k < 13; ++k) {
        const Cell& cell = cells[static_cast<size_t>(k)];
        // The scale comes from the width against a full cell's 7.2 mm; the height against 9.3 mm
        // has to give the same, or the digit would be distorted.
        const double scale = cell.rect.width() / pxPerMm / 7.2;
        EXPECT_NEAR(cell.rect.height() / pxPerMm / 9.3, scale, 0.01) << "cell " << k;
        std::vector<Segment> actual;
        for (const auto& l : cell.lines)
            actual.push_back({(l.x - cell.rect.left()) / pxPerMm / scale,
                              (l.y - cell.rect.top()) / pxPerMm / scale,
                              (l.x2 - cell.rect.left()) / pxPerMm / scale,
                              (l.y2 - cell.rect.top()) / pxPerMm / scale});
        std::vector<Segment> expected = ExpectedSegments(digits[k]);
        // The second 1, 6 and 9 and the first 1 are the strip's other ways
        // of writing them: the 1 on the left, the 6 with a roof, the 9 with
        // a foot.
        const double L = 1.8, R = 5.3, T = 1.4, B = 7.9;
        // Index 1 is the first of the two 1s, index 8 the second 6 and index 12 the second 9. The
        // roof goes in front because it is drawn first, from right to left into the downstroke;
        // the foot is added last, where the 9's right side ends.
        if (k == 1)
            expected = {{L, T, L, B}};
        if (k == 8)
            expected.insert(expected.begin(), {R, T, L, T});
        if (k == 12)
            expected.push_back({R, B, L, B});
        ExpectSegments(actual, expected, 0.05, "strip cell " + std::to_string(k));
    }
    EXPECT_EQ(cells[13].lines.size(), 2u) << "the cross";
    EXPECT_EQ(cells[14].lines.size(), 2u) << "the tick";
    EXPECT_EQ(print::hoshimi::HoshimiImage("imgRei").size(), QSize(577, 42));
    EXPECT_EQ(print::hoshimi::HoshimiImage("imgQRCord").size(), QSize(581, 577));
    // A name without a picture gives a null image, which callers can test for.
    EXPECT_TRUE(print::hoshimi::HoshimiImage("img0").isNull());
}

} // namespace
} // namespace tokki::test
