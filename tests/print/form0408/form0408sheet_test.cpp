// Form 0408 laid out with the real IPA fonts and drawn on a recording
// canvas: the notes box's lines exactly, positions on the sheet in mm.
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/form0408/form0408sheet.h"
#include "printfixtures.h"
#include "testing/recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tokki::test {
namespace {

using platform::RecordingCanvas;
using print::DrawTarget;
using print::kLabelMark;
using print::form0408::Form0408Sheet;
using Kind = RecordingCanvas::Kind;

// About 3.78 pixels per mm. It has to agree with the 96 dpi given to the TextMeasurer below,
// because the sheet lays out with widths from that measurer. Drawing takes its scale from the
// DrawTarget instead.
constexpr double kScreenPxPerMm = 96 / 25.4;
// Stands between a note's label and its text in the box's lines. A line holding nothing else is an
// empty line, and one that starts with it continues a note at the text column. It does not appear
// in the drawn text: "1-2", mark, "メモ30" is drawn as "1-2メモ30".
const QString kLabel(kLabelMark);

// The preview at the screen's resolution, or a printer at 600 dpi with the
// physical offset given.
DrawTarget Preview() {
    return DrawTarget{};
}
DrawTarget Printer(QPointF physicalOffsetMm = {}) {
    DrawTarget t;
    t.kind = DrawTarget::Kind::Printer;
    // About 23.6 pixels per mm, so one pixel is 0.042 mm. The tolerance of 0.05 mm used in most
    // position checks is therefore little more than one pixel.
    t.pxPerMmX = t.pxPerMmY = 600 / 25.4;
    t.physicalOffsetMm = physicalOffsetMm;
    return t;
}

// A sheet together with the measurer it lays out with. A test first sets the switches and the
// calibration, then calls Prepare, and after that looks at Notes or Draw. A later change of the
// switch between groups or of the font needs LayOutNotesAgain before the notes show it.
struct Sheet {
    Sheet() : sheet(measurer, kScreenPxPerMm) {}
    // Prepares the record with the switches as they are.
    bool Prepare(const QStringList& fileLines) {
        // Passes on whether the whole record could be read. On false the notes that were readable
        // are still in the box.
        return sheet.PrepareContents(ParseSurveyFile(fileLines));
    }
    QStringList Notes() const { return sheet.NotesBox().LineData; }
    RecordingCanvas Draw(int page, const DrawTarget& target = Printer()) {
        // The canvas gets the target's resolution in dots per inch, 600 for Printer(). It is new
        // for each call, so counts and indexes of its calls refer to one page.
        RecordingCanvas canvas(target.pxPerMmY * 25.4);
        sheet.DrawPage(page, canvas, target);
        return canvas;
    }
    // Must stay declared before the sheet: members are constructed in the order of declaration,
    // and the sheet's constructor is handed this measurer.
    platform::TextMeasurer measurer{96};
    Form0408Sheet sheet;
};

double Mm(int px, const DrawTarget& target) {
    // Used for vertical positions too, which is right as long as both resolutions of the target
    // are equal, as Printer() sets them.
    return px / target.pxPerMmX;
}

// Keeps the order of drawing, which the tests rely on when they pick a call by its index. The
// calls are copied, so the result may outlive the canvas.
std::vector<RecordingCanvas::Call> CallsOf(const RecordingCanvas& canvas, Kind kind) {
    std::vector<RecordingCanvas::Call> out;
    for (const auto& c : canvas.calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// A note line as drawn: its characters and their left edges in mm, and the
// base of the line (the cell's top plus the font's height) in mm.
struct DrawnLine {
    QString text;
    // One entry per text call. The tests index it by character, with "4-12" taking entries 0 to 3,
    // so it relies on notes being drawn one character at a time.
    std::vector<double> xs;
    double baseMm = 0;
};
std::vector<DrawnLine> NoteLines(const RecordingCanvas& canvas, const DrawTarget& target,
                                 int fontSize = 11) {
    std::vector<DrawnLine> lines;
    // The font's height in whole pixels: 11 points at 600 dpi are 11 * 600 / 72 = 91.67, rounded
    // to 92. A test with another note size must pass that size.
    const int height = static_cast<int>(std::lround(fontSize * target.pxPerMmY * 25.4 / 72));
    for (const auto& c : CallsOf(canvas, Kind::Text)) {
        // The face tells notes from the form's fixed texts, which are in ＭＳ ゴシック. Notes set in any
        // other face would not be found.
        if (c.fontName != QStringLiteral("ＭＳ Ｐゴシック"))
            continue;
        const double base = Mm(c.y + height, target);
        // A new line starts when the base differs from that of the call before, so the calls must
        // come line by line. The limit only absorbs floating-point noise, as a single pixel is far
        // larger. An empty line has no text call and gives no entry.
        if (lines.empty() || std::abs(lines.back().baseMm - base) > 1e-6)
            lines.push_back({QString(), {}, base});
        lines.back().text += c.text;
        lines.back().xs.push_back(Mm(c.x, target));
    }
    return lines;
}

QString Repeat(const QString& text, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// ---------------------------------------------------------------------------
// The notes flow: what the notes box holds.

struct FlowCase {
    const char* name;
    QStringList items; // item lines as (code, text) pairs, flattened
    bool sw5;
    QStringList expected; // the notes box's lines
    // Cases that leave this out expect the whole record to be read.
    bool readOk = true;
};

QStringList RecordOf(const QStringList& items) {
    QStringList lines{HeaderLine()};
    // Steps over code and text together; a code left without its text at the end would be dropped.
    // With no items the record is the header line alone.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        lines << ItemLine(items[i], items[i + 1]);
    return lines;
}

TEST(Form0408FlowTest, NotesBoxHoldsTheLinesOfEveryCase) {
    // Codes are two digits of group and two of item, shown without leading zeros: "0412" becomes
    // "4-12". A change of group, as from 0102 to 0201, is where sw5 puts an empty line; a change
    // of item within the group gets none.
    const FlowCase cases[] = {
        {"no notes", {}, true, {}},
        {"label and text", {"0412", "物忘れ"}, true, {"4-12" + kLabel + "物忘れ"}},
        {"an empty line between groups, none after the last",
         {"0101", "甲", "0102", "乙", "0201", "丙", "0701", "丁"},
         true,
         {"1-1" + kLabel + "甲", "1-2" + kLabel + "乙", kLabel, "2-1" + kLabel + "丙", kLabel,
          "7-1" + kLabel + "丁"}},
        {"no empty line with sw5 off",
         {"0101", "甲", "0201", "丙"},
         false,
         {"1-1" + kLabel + "甲", "2-1" + kLabel + "丙"}},
        {"a typed \"[改行] \" is a typed break and a blank, with sw5 off",
         {"0101", "前[改行] 後", "0201", "丙"},
         false,
         {"1-1" + kLabel + "前", kLabel + " 後", "2-1" + kLabel + "丙"}},
        {"and with sw5 on, where the group's border is marked after it",
         {"0101", "前[改行] ", "0201", "丙"},
         true,
         {"1-1" + kLabel + "前", kLabel + " ", kLabel, "2-1" + kLabel + "丙"}},
        {"a typed break continues at the label column",
         {"0303", "一行目[改行]二行目"},
         true,
         {"3-3" + kLabel + "一行目", kLabel + "二行目"}},
        {"a typed break at the end leaves an empty line",
         {"0303", "一行目[改行]", "0304", "次"},
         true,
         {"3-3" + kLabel + "一行目", kLabel, "3-4" + kLabel + "次"}},
        {"two notes of one item in a row become one",
         {"0203", "前半", "0203", "後半"},
         true,
         {"2-3" + kLabel + "前半後半"}},
        {"the same item after another is a note of its own",
         {"0203", "一", "0204", "二", "0203", "三"},
         true,
         {"2-3" + kLabel + "一", "2-4" + kLabel + "二", "2-3" + kLabel + "三"}},
        {"blanks at the note's end go, those after its label stay",
         {"0501", "  本文  "},
         true,
         {"5-1" + kLabel + "  本文"}},
        {"letters in the group columns: that line is left out, the others print",
         {"0101", "読めた", "a101", "読めない", "0102", "後"},
         false,
         {"1-1" + kLabel + "読めた", "1-2" + kLabel + "後"},
         false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        // Has to come before Prepare, which lays the notes out with the switch as it stands then.
        s.sheet.settings.sw5 = c.sw5;
        // The result and the lines are checked separately, since an unreadable line makes the
        // result false while the other notes stay.
        EXPECT_EQ(s.Prepare(RecordOf(c.items)), c.readOk);
        EXPECT_EQ(s.Notes(), c.expected);
        EXPECT_EQ(s.sheet.PageCount, 1);
    }
}

TEST(Form0408FlowTest, HeaderValuesAreTakenCharacterForCharacter) {
    Sheet s;
    // A month that is no month stays as it is: the date is not read as a date.
    s.Prepare({QStringLiteral("123456_0012345678-0000  0020241399<@_*>000000")});
    // Box 1 takes five characters of "123456", and box 2 keeps its leading zeros. "20241399" is
    // split 4, 2 and 2 into boxes 3 to 5, so month 13 and day 99 come through unchanged.
    const QStringList expected{"12345", "0012345678", "2024", "13", "99"};
    // Box numbers start at 1, the list at 0.
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(s.sheet.HeaderValue(box), expected[box - 1]) << "box " << box;
    // The form number does not come from the record: the header line above has no "0408" in it.
    EXPECT_EQ(s.sheet.Boxes[7].LineData, QStringList{"0408"});
}

TEST(Form0408FlowTest, UnreadableOrEmptyFileGivesOnePageAndFails) {
    Sheet s;
    EXPECT_FALSE(s.sheet.PrepareContents(ParseSurveyFile({})));
    ParsedSurveyFile unread;
    // Set by hand to stand for a file that could not be read, as distinct from the one read
    // without any lines above.
    unread.fileRead = false;
    EXPECT_FALSE(s.sheet.PrepareContents(unread));
    // Even after a failure there is one page, so the empty form can still be drawn.
    EXPECT_EQ(s.sheet.PageCount, 1);
    EXPECT_TRUE(s.Notes().isEmpty());
}

TEST(Form0408FlowTest, LongNotesRunOverPagesOf29Lines) {
    // 30 one-line notes of one group: 30 lines, the thirtieth on page 2.
    QStringList items;
    // The items alternate between 0101 and 0102, because two notes of the same item in a row would
    // be joined into one. They stay in one group, so no empty lines add to the count.
    for (int i = 1; i <= 30; ++i)
        items << QStringLiteral("01%1").arg(i % 2 ? 1 : 2, 2, 10, QLatin1Char('0'))
              << QStringLiteral("メモ%1").arg(i);
    Sheet s;
    s.Prepare(RecordOf(items));
    ASSERT_EQ(s.Notes().size(), 30);
    EXPECT_EQ(s.sheet.PageCount, 2);
    const std::vector<DrawnLine> page2 = NoteLines(s.Draw(2), Printer());
    ASSERT_EQ(page2.size(), 1u);
    // Note 30 is even and so belongs to item 0102, hence the label 1-2.
    EXPECT_EQ(page2[0].text, "1-2メモ30");
    EXPECT_EQ(NoteLines(s.Draw(1), Printer()).size(), 29u);
    // A page beyond the layout shows the empty form.
    EXPECT_TRUE(NoteLines(s.Draw(3), Printer()).empty());
}

TEST(Form0408FlowTest, NoteTextIsCutAt2000CharactersKeepingTheGroupBorder) {
    // 2010 characters, ten over the limit: all 1990 of the first kind and ten of the second must
    // remain. The label is not part of the count.
    const QString longText = Repeat("あ", 1990) + Repeat("い", 20);
    Sheet s;
    s.Prepare(RecordOf({"0101", longText, "0201", "次"}));
    // Joining the lines undoes the wrapping, so the characters can be counted wherever the lines
    // break.
    const QString all = s.Notes().join(QString());
    EXPECT_EQ(all.count(u'あ'), 1990);
    EXPECT_EQ(all.count(u'い'), 10);
    // The cut note still ends its group with an empty line.
    ASSERT_GE(s.Notes().size(), 3);
    EXPECT_EQ(s.Notes()[s.Notes().size() - 2], kLabel);
    EXPECT_EQ(s.Notes().last(), "2-1" + kLabel + "次");

    // A character outside the basic plane counts as one and stays whole.
    const QString pair = QStringLiteral("\U00020BB7"); // 𠮷
    // Two UTF-16 units in a QString. After 1999 characters it is the 2000th but fills units 2000
    // and 2001, so a cut that counted units would split it.
    Sheet p;
    p.Prepare(RecordOf({"0101", Repeat("あ", 1999) + pair + "い"}));
    const QString cut = p.Notes().join(QString());
    EXPECT_TRUE(cut.endsWith(pair));
    EXPECT_FALSE(cut.contains(u'い'));
}

TEST(Form0408FlowTest, LayingOutAgainKeepsOneEmptyLineAtEachBorder) {
    Sheet s;
    s.Prepare(RecordOf({"0101", "甲", "0201", "乙", "0301", "丙"}));
    const QStringList marked{"1-1" + kLabel + "甲", kLabel, "2-1" + kLabel + "乙", kLabel,
                             "3-1" + kLabel + "丙"};
    // Repeated, because an empty line added on top of the one already there would show up as a
    // growing list.
    for (int i = 0; i < 3; ++i) {
        s.sheet.LayOutNotesAgain();
        EXPECT_EQ(s.Notes(), marked) << "after preparation " << i + 2;
    }
    // Turning the switch must take the empty lines out, and further down put them back, from the
    // notes already held, without the record being prepared again.
    s.sheet.settings.sw5 = false;
    s.sheet.LayOutNotesAgain();
    EXPECT_EQ(s.Notes(),
              (QStringList{"1-1" + kLabel + "甲", "2-1" + kLabel + "乙", "3-1" + kLabel + "丙"}));
    s.sheet.settings.sw5 = true;
    s.sheet.LayOutNotesAgain();
    EXPECT_EQ(s.Notes(), marked);
}

TEST(Form0408FlowTest, LaterFontTakesEffectWhenLaidOutAgain) {
    Sheet s;
    // Long enough to wrap over several lines at 11 points, so that a larger and a smaller font
    // both change the number of lines.
    s.Prepare(RecordOf({"0101", Repeat("あ", 200)}));
    const qsizetype at11 = s.Notes().size();
    s.sheet.NotesBox().FontSize = 20;
    // Setting the size does not wrap the lines anew by itself; this call does.
    s.sheet.LayOutNotesAgain();
    EXPECT_GT(s.Notes().size(), at11);
    s.sheet.NotesBox().FontSize = 9;
    s.sheet.LayOutNotesAgain();
    EXPECT_LT(s.Notes().size(), at11);
}

// ---------------------------------------------------------------------------
// Where the notes stand.

TEST(Form0408NotesTest, LabelAt19_1AndTextAndContinuationsAt31_1) {
    Sheet s;
    // A long note: its first and further lines are spread to the box's
    // right edge; the short last line keeps its natural spacing.
    s.Prepare(RecordOf({"0412", Repeat("あ", 100) + "[改行]短い"}));
    const DrawTarget target = Printer();
    const std::vector<DrawnLine> lines = NoteLines(s.Draw(1), target);
    // The 100 characters wrap to three lines and the typed break adds the fourth.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].text.startsWith("4-12あ"));
    EXPECT_NEAR(lines[0].xs[0], 19.1, 0.05);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The first line begins with the four characters of the label "4-12", so its text starts
        // at index 4. The other lines have no label drawn and start with their text.
        const size_t textStart = i == 0 ? 4 : 0;
        // Spreading a full line stretches the label column a little with it.
        const double tolerance = i + 1 == lines.size() ? 0.05 : 0.35;
        EXPECT_NEAR(lines[i].xs[textStart], 31.1, tolerance);
    }
    EXPECT_EQ(lines[3].text, "短い");
}

TEST(Form0408NotesTest, NearlyFullLineEndsAt190_5AndShortLineKeepsItsSpacing) {
    Sheet s;
    // One full line and a short rest, so a spread line and a natural one can be compared within
    // one note.
    s.Prepare(RecordOf({"0101", Repeat("あ", 60)}));
    const DrawTarget target = Printer();
    const std::vector<DrawnLine> lines = NoteLines(s.Draw(1), target);
    ASSERT_EQ(lines.size(), 2u);
    // All characters of the text are alike, so a spread line's steps are
    // equal and its last character ends one step after its left edge.
    const std::vector<double>& full = lines[0].xs;
    const double step = full[full.size() - 1] - full[full.size() - 2];
    // The last left edge plus one step is where the last character's cell ends, which must be the
    // right edge of the text.
    EXPECT_NEAR(full.back() + step, 190.5, 0.1);
    s.measurer.SetFont(QStringLiteral("ＭＳ Ｐゴシック"), 11);
    // The measurer works at 96 dpi, so its pixels are divided by the screen's scale, not the
    // printer's. SetFont comes first because the width depends on the font selected.
    const double natural = s.measurer.CharWidth(u'あ') / kScreenPxPerMm;
    // Without this a line that merely happened to end near the edge would pass as a spread one.
    EXPECT_GT(step, natural);
    const std::vector<double>& last = lines[1].xs;
    ASSERT_GE(last.size(), 2u);
    EXPECT_NEAR(last[1] - last[0], natural, 0.01);
}

TEST(Form0408NotesTest, CharactersStand0_7mmAboveTheBottomOfTheirLine) {
    // 29 one-line notes, items alternating so that none are joined.
    QStringList items;
    for (int i = 1; i <= 29; ++i)
        items << QStringLiteral("01%1").arg(1 + i % 2, 2, 10, QLatin1Char('0'))
              << QStringLiteral("行%1").arg(i);
    Sheet s;
    s.Prepare(RecordOf(items));
    const DrawTarget target = Printer();
    const std::vector<DrawnLine> lines = NoteLines(s.Draw(1), target);
    ASSERT_EQ(lines.size(), 29u);
    // The height of a row: from the box's top at 88.3 to 274.7 mm, less 0.5 and 1.14 mm, leaves
    // 184.76 mm for 29 rows, about 6.371 mm each.
    const double pitch = (274.7 - 88.3 - 0.5 - 1.14) / 29;
    // Row r ends r + 1 pitches below 89.44 mm. For the first row that is 95.81 mm, and its
    // characters stand on 95.11.
    for (size_t r = 0; r < lines.size(); ++r)
        EXPECT_NEAR(lines[r].baseMm, 88.3 + 1.14 + (r + 1) * pitch - 0.7, 0.05) << r;
}

// ---------------------------------------------------------------------------
// The sheet: switches, numbers, frames, rules, marks and the calibration.

TEST(Form0408PageTest, SwitchesDecideWhatIsDrawn) {
    struct Case {
        const char* name;
        bool sw1, sw2, sw3, sw4;
        int images;     // digit images and the form number
        int rectangles; // cells and the notes frame
        int fills;      // registration marks
        int lines;      // dotted rules
        int fixedTexts;
    };
    // 5 + 10 + 4 + 2 + 2 = 23 digits; 23 cells and the frame; 28 rules twice.
    const Case cases[] = {
        {"everything", true, true, true, true, 24, 24, 3, 56, 34},
        {"numbers off, sheet on: empty cells", false, false, false, true, 1, 24, 3, 56, 34},
        {"sheet off: notes and numbers only", true, true, true, false, 23, 0, 0, 0, 0},
        {"sheet off, only the insured number", false, true, false, false, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.sheet.settings.sw1 = c.sw1;
        s.sheet.settings.sw2 = c.sw2;
        s.sheet.settings.sw3 = c.sw3;
        s.sheet.settings.sw4 = c.sw4;
        s.Prepare(RecordOf({"0412", "本文"}));
        const RecordingCanvas canvas = s.Draw(1);
        EXPECT_EQ(CallsOf(canvas, Kind::Image).size(), static_cast<size_t>(c.images));
        EXPECT_EQ(CallsOf(canvas, Kind::Rectangle).size(), static_cast<size_t>(c.rectangles));
        EXPECT_EQ(CallsOf(canvas, Kind::FillRect).size(), static_cast<size_t>(c.fills));
        EXPECT_EQ(CallsOf(canvas, Kind::Line).size(), static_cast<size_t>(c.lines));
        int fixed = 0;
        // Notes are text calls too, so the fixed texts are counted by their face.
        for (const auto& t : CallsOf(canvas, Kind::Text))
            fixed += t.fontName == QStringLiteral("ＭＳ ゴシック");
        EXPECT_EQ(fixed, c.fixedTexts);
        // The notes appear in all four cases, also when the sheet itself is switched off.
        EXPECT_EQ(NoteLines(canvas, Printer())[0].text, "4-12本文");
    }
}

TEST(Form0408PageTest, HeaderDigitsStandInTheirCells) {
    Sheet s;
    s.Prepare({HeaderLine("20130521")});
    const RecordingCanvas canvas = s.Draw(1);
    const DrawTarget target = Printer();
    const auto images = CallsOf(canvas, Kind::Image);
    ASSERT_EQ(images.size(), 24u);
    // Each row's first digit: 0.5 mm right of and 1.2 mm below its cell's
    // corner, 4.5 mm square; the digits 6.722 mm apart.
    const struct {
        // The place in drawing order. The boxes have 5, 10, 4, 2 and 2 digits, so their first
        // digits are images 0, 5, 15, 19 and 21, and the form number is 23.
        size_t index;
        // The cell's corner in mm. Month and day lie on the year's raster: 111.4 + 5 * 6.722 =
        // 145.01 and 111.4 + 8 * 6.722 = 165.176.
        double x, y;
    } firsts[] = {{0, 40.5, 19.5},
                  {5, 111.4, 19.7},
                  {15, 111.4, 28.3},
                  {19, 145.01, 28.3},
                  {21, 165.176, 28.3}};
    for (const auto& f : firsts) {
        SCOPED_TRACE(f.index);
        const QRect r = images[f.index].rect;
        EXPECT_NEAR(Mm(r.left(), target), f.x + 0.5, 0.05);
        EXPECT_NEAR(Mm(r.top(), target), f.y + 1.2, 0.05);
        EXPECT_NEAR(Mm(r.width(), target), 4.5, 0.05);
        EXPECT_NEAR(Mm(r.height(), target), 4.5, 0.05);
    }
    // The tenth digit of the second box, nine steps after its first, at about 172.4 mm. An error
    // in the step would add up to nine times its size here.
    EXPECT_NEAR(Mm(images[14].rect.left(), target), 111.4 + 0.5 + 9 * 6.722, 0.05);
    // The form number image.
    const QRect number = images[23].rect;
    EXPECT_NEAR(Mm(number.left(), target), 159.3, 0.05);
    // QRect::bottom() is the last row of pixels inside the rectangle, so the lower edge is one
    // further.
    EXPECT_NEAR(Mm(number.bottom() + 1, target), 18.3, 0.05);
}

TEST(Form0408PageTest, FixedTextsInTheGothicFaceWhereTheSheetHasThem) {
    Sheet s;
    s.Prepare({HeaderLine()});
    const DrawTarget target = Printer();
    std::vector<RecordingCanvas::Call> texts;
    // The canvas is gone once the loop begins; the loop runs over the copies that CallsOf
    // returned.
    for (const auto& t : CallsOf(s.Draw(1), Kind::Text))
        if (t.fontName == QStringLiteral("ＭＳ ゴシック"))
            texts.push_back(t);
    // Ends the test on a wrong count, since the indexes below would otherwise point at other texts
    // or past the end.
    ASSERT_EQ(texts.size(), 34u);
    const struct {
        size_t index;
        int size;
        double x, y;
        // Compared exactly, including the blank at the end of text 13.
        QString text;
    } expected[] = {
        {0, 16, 70.0, 12.0, "認定調査票(特記事項)"},
        {3, 9, 91.0, 29.0, "調査日"},
        {13, 7, 20.0, 60.15, "2-7 口腔清潔、2-8 洗顔、2-9 整髪、2-10 上衣の着脱 "},
        {29, 7, 113.0, 69.7, "6 特別な医療"},
        {33, 9, 100.0, 278.0, "※ 本用紙に収まらない場合は、適宜用紙を追加して下さい"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(texts[e.index].text, e.text);
        EXPECT_EQ(texts[e.index].fontSize, e.size);
        EXPECT_NEAR(Mm(texts[e.index].x, target), e.x, 0.05);
        EXPECT_NEAR(Mm(texts[e.index].y, target), e.y, 0.05);
    }
}

TEST(Form0408PageTest, FramesAreTheSetWidthOnPaperAndOnePixelInThePreview) {
    Sheet s;
    // Differs from the default of 5, so the width seen on paper must come from the setting.
    s.sheet.settings.FrameWidth = 7;
    s.Prepare({HeaderLine()});
    for (const bool printer : {true, false}) {
        SCOPED_TRACE(printer);
        const RecordingCanvas canvas = s.Draw(1, printer ? Printer() : Preview());
        for (const auto& r : CallsOf(canvas, Kind::Rectangle)) {
            EXPECT_EQ(r.penWidth, printer ? 7 : 1);
            EXPECT_EQ(r.penStyle, platform::PenStyle::Solid);
            EXPECT_TRUE(r.brushClear);
        }
        for (const auto& l : CallsOf(canvas, Kind::Line)) {
            // The dotted rules are one pixel wide on both targets; the frame width does not apply
            // to them.
            EXPECT_EQ(l.penWidth, 1);
            EXPECT_EQ(l.penStyle, platform::PenStyle::Dot);
        }
    }
}

TEST(Form0408PageTest, EmptyNotesBoxShows28EvenlySpacedRules) {
    Sheet s;
    s.Prepare({HeaderLine()});
    const DrawTarget target = Printer();
    const RecordingCanvas canvas = s.Draw(1);
    const auto lines = CallsOf(canvas, Kind::Line);
    // 28 rules part the 29 rows, and each is drawn as two lines.
    ASSERT_EQ(lines.size(), 56u);
    const double pitch = (274.7 - 88.3 - 0.5 - 1.14) / 29;
    for (size_t i = 0; i < 28; ++i) {
        SCOPED_TRACE(i);
        // The two lines of a rule follow one another, so rule i is calls 2i and 2i + 1. The second
        // lies 0.05 mm lower, about one pixel at 600 dpi.
        const auto& rule = lines[2 * i];
        const auto& second = lines[2 * i + 1];
        EXPECT_NEAR(Mm(rule.y, target), 88.3 + 1.14 + (i + 1) * pitch, 0.05);
        EXPECT_NEAR(Mm(second.y, target), 88.3 + 1.14 + (i + 1) * pitch + 0.05, 0.05);
        // Compared in pixels without a tolerance: the rule has to be exactly level.
        EXPECT_EQ(rule.y, rule.y2);
        EXPECT_NEAR(Mm(rule.x, target), 16.6, 0.05);
        EXPECT_NEAR(Mm(rule.x2, target), 191.6, 0.05);
    }
    // The notes frame is the last rectangle drawn, after the 23 cells.
    const auto frame = CallsOf(canvas, Kind::Rectangle).back().rect;
    EXPECT_NEAR(Mm(frame.left(), target), 15.6, 0.05);
    EXPECT_NEAR(Mm(frame.top(), target), 88.3, 0.05);
    EXPECT_NEAR(Mm(frame.right() + 1, target), 194.0, 0.05);
    EXPECT_NEAR(Mm(frame.bottom() + 1, target), 274.6, 0.05);
}

// The registration marks' corners in mm as drawn.
std::vector<QRectF> MarksMm(const RecordingCanvas& canvas, const DrawTarget& target) {
    std::vector<QRectF> marks;
    for (const auto& f : CallsOf(canvas, Kind::FillRect)) {
        const QRect r = f.rect;
        // right() and bottom() of a QRect name the last pixel inside, so 1 is added to get the
        // outer corner.
        marks.push_back(QRectF(QPointF(Mm(r.left(), target), Mm(r.top(), target)),
                               QPointF(Mm(r.right() + 1, target), Mm(r.bottom() + 1, target))));
    }
    return marks;
}

TEST(Form0408PageTest, RegistrationMarksFollowTheCalibration) {
    // In drawing order: upper left, lower left and upper right. There is no mark at the lower
    // right.
    const QRectF sheet[] = {QRectF(QPointF(10.7, 12.0), QPointF(19.0, 15.8)),
                            QRectF(QPointF(10.7, 282.5), QPointF(19.0, 286.3)),
                            QRectF(QPointF(189.0, 12.0), QPointF(197.3, 15.8))};
    const struct {
        double xBai, yBai, xOffset, yOffset;
        QPointF physicalOffset;
    } cases[] = {
        {1.0, 1.0, 0, 0, {}},
        {1.0, 1.0, 0, 0, {4.23, 4.23}}, // the printer's margin does not move the sheet
        {1.030, 1.0, 0, 0, {}},
        {1.0, 1.020, 0, 0, {}},
        {1.0, 1.010, 0, 0, {}},
        {1.0, 1.0, 1.0, -1.5, {3.0, 5.0}},
        {0.970, 0.980, -10, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xBai << " " << c.yBai << " " << c.xOffset << " "
                                        << c.yOffset << " " << c.physicalOffset.x());
        Sheet s;
        s.sheet.settings.x_Bai = c.xBai;
        s.sheet.settings.y_Bai = c.yBai;
        s.sheet.settings.x_offset = c.xOffset;
        s.sheet.settings.y_offset = c.yOffset;
        s.Prepare({HeaderLine()});
        // The physical offset is given to the target alone and not to the settings, so it must
        // have no effect on where the marks land on paper.
        const DrawTarget target = Printer(c.physicalOffset);
        const std::vector<QRectF> marks = MarksMm(s.Draw(1, target), target);
        ASSERT_EQ(marks.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Device positions count from the printable area's corner.
            const QPointF topLeft = marks[i].topLeft() + c.physicalOffset;
            const QPointF bottomRight = marks[i].bottomRight() + c.physicalOffset;
            // Magnification first, then the offset in plain mm: in the last case the left edge is
            // 10.7 * 0.970 - 10 = 0.379 mm.
            EXPECT_NEAR(topLeft.x(), sheet[i].left() * c.xBai + c.xOffset, 0.3);
            EXPECT_NEAR(topLeft.y(), sheet[i].top() * c.yBai + c.yOffset, 0.3);
            EXPECT_NEAR(bottomRight.x(), sheet[i].right() * c.xBai + c.xOffset, 0.3);
            EXPECT_NEAR(bottomRight.y(), sheet[i].bottom() * c.yBai + c.yOffset, 0.3);
        }
    }
}

TEST(Form0408PageTest, VerticalMagnificationMovesTheLowestMarkAndStretchesTheBoxNotTheFonts) {
    Sheet plain;
    plain.Prepare(RecordOf({"0101", "本文"}));
    Sheet stretched;
    stretched.sheet.settings.y_Bai = 1.010;
    stretched.Prepare(RecordOf({"0101", "本文"}));
    const DrawTarget target = Printer();
    const RecordingCanvas a = plain.Draw(1);
    const RecordingCanvas b = stretched.Draw(1);
    // Mark 1 is the lower left one. Its top at 282.5 mm moves by one percent, 2.825 mm.
    EXPECT_NEAR(MarksMm(b, target)[1].top() - MarksMm(a, target)[1].top(), 2.8, 0.05);
    const QRect frameA = CallsOf(a, Kind::Rectangle).back().rect;
    const QRect frameB = CallsOf(b, Kind::Rectangle).back().rect;
    // The frame is 274.6 - 88.3 = 186.3 mm high, so one percent more is 1.863 mm.
    EXPECT_NEAR(Mm(frameB.height() - frameA.height(), target), 186.3 * 0.01, 0.1);
    const auto textsA = CallsOf(a, Kind::Text);
    const auto textsB = CallsOf(b, Kind::Text);
    ASSERT_EQ(textsA.size(), textsB.size());
    for (size_t i = 0; i < textsA.size(); ++i)
        EXPECT_EQ(textsA[i].fontSize, textsB[i].fontSize);
}

TEST(Form0408PageTest, OffsetMovesEverythingInThePreviewAsOnPaper) {
    // The printer gets a margin as well, to show that the shift is the same with one.
    for (const DrawTarget& target : {Preview(), Printer({2.0, 3.0})}) {
        SCOPED_TRACE(target.onPrinter());
        Sheet plain;
        plain.Prepare(RecordOf({"0101", "本文", "0201", "次"}));
        Sheet shifted;
        shifted.sheet.settings.y_offset = -1.5;
        shifted.sheet.settings.x_offset = 1.0;
        shifted.Prepare(RecordOf({"0101", "本文", "0201", "次"}));
        const RecordingCanvas a = plain.Draw(1, target);
        const RecordingCanvas b = shifted.Draw(1, target);
        // Both pages must consist of the same calls, as they are compared pair by pair.
        ASSERT_EQ(a.calls.size(), b.calls.size());
        // Both positions are rounded to whole pixels, so their difference can be off by up to one
        // pixel. The small addition covers floating-point noise at exactly that limit.
        const double px = 1 / target.pxPerMmX + 1e-9; // rounding to whole pixels
        for (size_t i = 0; i < a.calls.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& ca = a.calls[i];
            const auto& cb = b.calls[i];
            // Text and line calls carry their position in x and y, the other kinds in their
            // rectangle.
            const QPoint pa = ca.kind == Kind::Text || ca.kind == Kind::Line ? QPoint(ca.x, ca.y)
                                                                             : ca.rect.topLeft();
            const QPoint pb = cb.kind == Kind::Text || cb.kind == Kind::Line ? QPoint(cb.x, cb.y)
                                                                             : cb.rect.topLeft();
            EXPECT_NEAR(Mm(pb.x() - pa.x(), target), 1.0, px);
            EXPECT_NEAR(Mm(pb.y() - pa.y(), target), -1.5, px);
        }
    }
}

} // namespace
} // namespace tokki::test
