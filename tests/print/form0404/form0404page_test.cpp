// A page of form 0404 drawn on a recording canvas: the digit images in their
// cells, the notes on their lines, the fixed drawing of the sheet, pens and
// the printer's physical offset. Positions in mm, texts exactly.

#include "form0404_fixture.h"
#include "platform/messages.h"
#include "print/common/boxengine.h"
#include "print/common/digitimages.h"
#include "testing/recordingcanvas.h"
#include "testing/recordingmessages.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace tokki::test {
namespace {

using platform::RecordingCanvas;
using print::DrawTarget;
using print::kItemMark;

// Also tells which image was drawn: a digit, the form number or "?".
class ImageCanvas : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    // Records the call as the base class does and adds a named entry, so the images appear both
    // among all calls and in their own list.
    void StretchDraw(const QRect& rect, const QImage& image) override {
        RecordingCanvas::StretchDraw(rect, image);
        QString name = QStringLiteral("?");
        // Copies of a QImage share one cache key as long as none is changed, so the key tells
        // which digit this is without comparing pixels. An image scaled or altered before it gets
        // here would have another key and stay "?".
        for (int d = 0; d <= 9; ++d)
            if (image.cacheKey() == print::DigitImage(d).cacheKey())
                name = QString::number(d);
        if (image.cacheKey() == print::FormNumberImage(QStringLiteral("0404")).cacheKey())
            name = QStringLiteral("0404");
        images.push_back({rect, name});
    }
    struct Drawn {
        QRect rect;
        QString name;
    };
    // In the order of drawing, one entry for each StretchDraw call.
    std::vector<Drawn> images;
};

// The target as it is by default. The helpers take the scale from its pxPerMmX, so nothing below
// repeats the screen's resolution for it.
DrawTarget Preview() {
    return DrawTarget{};
}

// Both axes get the same scale, 600 dpi for example giving 23.62 pixels per mm. The offset is the
// corner of the printable area and is zero unless a test gives one.
DrawTarget Printer(double dpi, QPointF physicalOffsetMm = {}) {
    DrawTarget target;
    target.kind = DrawTarget::Kind::Printer;
    target.pxPerMmX = target.pxPerMmY = dpi / 25.4;
    target.physicalOffsetMm = physicalOffsetMm;
    return target;
}

// Draws one page on construction and keeps the recorded calls with the scale needed to turn them
// back into millimetres. The sheet itself is not kept, so a test can change its switches and make
// another Drawing to compare. The canvas resolution is won back from the target's pixels per mm
// times 25.4.
struct Drawing {
    Drawing(Sheet0404& sheet, int page, const DrawTarget& target = Preview())
        : canvas(target.pxPerMmY * 25.4), pxPerMm(target.pxPerMmX) {
        sheet.layout.DrawPage(page, canvas, target);
    }
    double Mm(int px) const { return px / pxPerMm; }

    // The digits drawn in a row of cells from x, y (mm) as the form places
    // them: one character per cell, a blank for an empty cell.
    QString DigitsInRow(double x, double y, int cells) const {
        // Starts with blanks and fills in the images found, so a cell without an image stays a
        // blank in the result.
        QString row(cells, QLatin1Char(' '));
        for (const auto& image : canvas.images) {
            // An image lies 1.0 mm below and 0.5 mm right of its cell's corner; images of other
            // rows are passed over here.
            if (std::abs(Mm(image.rect.top()) - (y + 1.0)) > 0.3)
                continue;
            // The image's place in units of the cell pitch. For a row from 111.7 mm, an image at
            // 138.8 mm gives (138.8 - 112.2) / 6.65 = 4, the fifth cell.
            const double k = (Mm(image.rect.left()) - (x + 0.5)) / 6.65;
            const int cell = static_cast<int>(std::lround(k));
            // The distance to the nearest cell is turned back into mm and must be below 0.3.
            // Images of another field on the same row are refused by the range: the municipal
            // code's first digit, at 41.7 mm, comes out near -10.6 when the row starts at 111.7.
            if (std::abs(k - cell) * 6.65 < 0.3 && cell >= 0 && cell < cells)
                row[cell] = image.name.size() == 1 ? image.name[0] : QLatin1Char('?');
        }
        return row;
    }

    // The note characters drawn on the line whose top is y mm, in order of
    // x, with their left edges in mm.
    std::vector<std::pair<QString, double>> NoteLine(const print::RBoxAry& box, double top) const {
        // Points to pixels: 11 points at 96 dpi are 14.67, rounded to 15.
        const int fontHeight = static_cast<int>(std::lround(box.FontSize * pxPerMm * 25.4 / 72.0));
        // Notes stand on the bottom of their row, 0.5 mm above its end, so the top of the text
        // depends on the font height. For a row at 40 mm and 11 points at 96 dpi this is 173 - 15
        // = 158 pixels.
        const int expectedY =
            static_cast<int>(std::lround((top + 6.375 - 0.5) * pxPerMm)) - fontHeight;
        std::vector<std::pair<QString, double>> out;
        // One pixel of slack covers rounding in a different order. Font size and left edge keep
        // the group labels and fixed texts out.
        for (const auto& c : canvas.calls)
            if (c.kind == RecordingCanvas::Kind::Text && c.fontSize == box.FontSize &&
                std::abs(c.y - expectedY) <= 1 && Mm(c.x) > box.Left)
                out.push_back({c.text, Mm(c.x)});
        return out;
    }
    QString NoteText(const print::RBoxAry& box, double top) const {
        // Empty when no note text stands on that line, which the tests use to show that a row is
        // blank.
        QString text;
        for (const auto& [c, x] : NoteLine(box, top))
            text += c;
        return text;
    }

    // Declared before pxPerMm, and both are set from the target before the constructor's body
    // draws.
    ImageCanvas canvas;
    double pxPerMm;
};

struct HeaderCase {
    const char* name;
    // GoogleTest finds this friend by the argument's type and prints the case name in its
    // messages, not the raw bytes of the struct.
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
    QString insured;
    bool noLeadingZeros;
    // One character for each of the ten cells, with a blank where no image may be drawn.
    QString drawn;
};

class Form0404HeaderDigits : public ::testing::TestWithParam<HeaderCase> {};

// The switch is set after loading and still takes effect, so it is looked at when drawing and
// needs no new layout. It acts on the insured number alone: month "04" and day "01" keep their
// leading zero in every case.
TEST_P(Form0404HeaderDigits, FillTheirCells) {
    const HeaderCase& c = GetParam();
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({SurveyFileLines{c.insured, QStringLiteral("20240401")}.Header()}));
    sheet.layout.NoLeadingZeros = c.noLeadingZeros;
    const Drawing d(sheet, 1);
    EXPECT_EQ(d.DigitsInRow(111.7, 19.7, 10), c.drawn);
    // Five of the six digits of the insurer number 999995 are shown, without the last one.
    EXPECT_EQ(d.DigitsInRow(41.2, 19.7, 5), QStringLiteral("99999"));
    // The date 20240401 is split over three fields of four, two and two cells.
    EXPECT_EQ(d.DigitsInRow(111.7, 27.9, 4), QStringLiteral("2024"));
    EXPECT_EQ(d.DigitsInRow(145.03, 27.9, 2), QStringLiteral("04"));
    EXPECT_EQ(d.DigitsInRow(165.028, 27.9, 2), QStringLiteral("01"));
}

INSTANTIATE_TEST_SUITE_P(
    Form0404, Form0404HeaderDigits,
    ::testing::Values(HeaderCase{"AllTenDigits", "0000123456", false, "0000123456"},
                      HeaderCase{"LeadingZerosBlank", "0000123456", true, "    123456"},
                      HeaderCase{"ZerosAfterTheFirstDigitStay", "0010203000", true, "  10203000"},
                      HeaderCase{"ZerosOnlyDrawNothing", "0000000000", true, "          "},
                      HeaderCase{"ZerosOnlyPrintedWithoutTheSwitch", "0000000000", false,
                                 "0000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form0404Page, ItemNumbersInTheTensAndUnitsCells) {
    Sheet0404 sheet;
    // The last two digits of the item are its number within the group: 0412 fills both cells with
    // 1 and 2, while 0107 leaves the tens cell blank and shows only 7. The long note is there to
    // run over several lines.
    ASSERT_TRUE(sheet.Load({kRecord0404.Header(), kRecord0404.Item("0107", "杖を使用している。"),
                            kRecord0404.Item("0412", QString(100, QChar(u'忘')))}));
    ASSERT_GE(sheet.Lines(4).size(), 3);
    const Drawing d(sheet, 1);
    const double top4 = sheet.layout.Boxes[4].Top;
    EXPECT_EQ(d.DigitsInRow(27.2, top4, 1) + d.DigitsInRow(32.2, top4, 1), QStringLiteral("12"));
    // Continuation lines carry no number.
    for (int row = 1; row < 4; ++row) {
        // Row pitch of the notes. Rows 1 to 3 belong to the same note and must have both number
        // cells blank.
        const double y = top4 + row * 6.375;
        EXPECT_EQ(d.DigitsInRow(27.2, y, 1) + d.DigitsInRow(32.2, y, 1), QStringLiteral("  "));
    }
    const double top1 = sheet.layout.Boxes[1].Top;
    EXPECT_EQ(d.DigitsInRow(27.2, top1, 1) + d.DigitsInRow(32.2, top1, 1), QStringLiteral(" 7"));
    // Every image of the page: 5 + 10 + 8 header digits, the form number, 3
    // item digits.
    EXPECT_EQ(d.canvas.images.size(), 27u);
}

// Notes of full-width characters of one width: a full first line, then a
// last line shorter by some characters.
struct SpreadCase {
    const char* name;
    friend void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }
    int shortBy; // characters the last line lacks to a full line; 0: one line only
};

class Form0404Spreading : public ::testing::TestWithParam<SpreadCase> {};

// Checks where each character of a note lands. The length of a full line is first measured with a
// probe sheet, then a note is built with a full line and a last line that lacks the wanted number
// of characters.
TEST_P(Form0404Spreading, FullLinesEndAt189AndShortLastLinesKeepTheirSpacing) {
    // A printer at 1200 dpi so that pixels do not blur the millimetres.
    const DrawTarget printer = Printer(1200);
    Sheet0404 probe;
    ASSERT_TRUE(
        probe.Load({kRecord0404.Header(), kRecord0404.Item("0201", QString(200, QChar(u'あ')))}));
    // Entry 1 of a note of 200 characters is a line filled to its end, so its length is what fits
    // in a line.
    const qsizetype perLine = probe.Lines(2)[1].size();
    const int shortBy = GetParam().shortBy;
    // With 37 to a line, a shortage of 0 gives 37 characters and one line, a shortage of 2 gives
    // 37 + 35 = 72 and two lines.
    const qsizetype total = perLine + (shortBy > 0 ? perLine - shortBy : 0);

    Sheet0404 sheet;
    ASSERT_TRUE(
        sheet.Load({kRecord0404.Header(), kRecord0404.Item("0201", QString(total, QChar(u'あ')))}));
    const print::RBoxAry& box = sheet.layout.Boxes[2];
    const Drawing d(sheet, 1, printer);
    // Built at the screen's scale, as the sheet's own layout is, so the character width matches
    // the one the lines were broken with, although the drawing goes to a printer at 1200 dpi.
    print::BoxEngine engine(print::kEngine0404, sheet.measurer, kScreenPxPerMm0404);
    // The font has to be chosen before any width is asked for.
    engine.UseFont(box);
    const double a = engine.WidthMm(QStringLiteral("あ"));

    const auto first = d.NoteLine(box, box.Top);
    ASSERT_EQ(static_cast<qsizetype>(first.size()), perLine);
    // With 37 characters the pitch is 147 / 37 = 3.97 mm.
    const double pitch = 147.0 / perLine; // spread: the line fills 42 to 189 mm
    EXPECT_NEAR(first.front().second, 42.0, 0.03);
    // The recorded x is a left edge, so one pitch is added to reach the end of the last character.
    EXPECT_NEAR(first.back().second + pitch, 189.0, 0.03);
    if (shortBy == 0)
        return;
    const auto last = d.NoteLine(box, box.Top + 6.375);
    const qsizetype m = perLine - shortBy;
    ASSERT_EQ(static_cast<qsizetype>(last.size()), m);
    // Spread when the gap at the end is at most one and a half characters.
    const bool spread = 147.0 - m * a <= 1.5 * a;
    // Two missing characters leave a gap of at least 2a, above the limit of 1.5a, so such a line
    // must never count as spread. With one missing, the result depends on how much room a full
    // line leaves.
    if (shortBy >= 2) {
        EXPECT_FALSE(spread);
    }
    // A spread line shares the whole 147 mm among its characters; any other keeps the natural
    // width and ends early.
    const double step = spread ? 147.0 / m : a;
    for (qsizetype k = 0; k < m; ++k)
        EXPECT_NEAR(last[k].second, 42.0 + k * step, 0.03) << k;
}

INSTANTIATE_TEST_SUITE_P(Form0404, Form0404Spreading,
                         ::testing::Values(SpreadCase{"OneFullLine", 0},
                                           SpreadCase{"LastLineOneCharacterShort", 1},
                                           SpreadCase{"LastLineTwoCharactersShort", 2},
                                           SpreadCase{"HalfLine", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box shows four rows a page, so six one-line notes run on to page 2 while the single note of
// group 3 is finished on page 1 and leaves its box empty there. Page 2 is drawn first, which also
// shows that a page does not depend on the one before it having been drawn.
TEST(Form0404Page, Page2ShowsLines5And6InTheFirstRowsOfBox1) {
    Sheet0404 sheet;
    QStringList lines{kRecord0404.Header()};
    for (int i = 1; i <= 6; ++i)
        lines << kRecord0404.Item(QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("行%1").arg(i));
    lines << kRecord0404.Item("0301", "三の一");
    ASSERT_TRUE(sheet.Load(lines));
    ASSERT_EQ(sheet.layout.PageCount, 2);
    const print::RBoxAry& box1 = sheet.layout.Boxes[1];
    const Drawing page2(sheet, 2);
    EXPECT_EQ(page2.NoteText(box1, box1.Top), QStringLiteral("行5"));
    EXPECT_EQ(page2.NoteText(box1, box1.Top + 6.375), QStringLiteral("行6"));
    // The third row is blank, so nothing of page 1 is repeated below the two remaining lines.
    EXPECT_EQ(page2.NoteText(box1, box1.Top + 2 * 6.375), QString());
    const print::RBoxAry& box3 = sheet.layout.Boxes[3];
    EXPECT_EQ(page2.NoteText(box3, box3.Top), QString());
    // The item numbers move with their notes and are not counted anew on each page.
    EXPECT_EQ(page2.DigitsInRow(32.2, box1.Top, 1), QStringLiteral("5"));
    EXPECT_EQ(page2.DigitsInRow(32.2, box1.Top + 6.375, 1), QStringLiteral("6"));
    // The header and the sheet as on page 1.
    EXPECT_EQ(page2.DigitsInRow(111.7, 19.7, 10), QStringLiteral("0000000123"));
    const Drawing page1(sheet, 1);
    EXPECT_EQ(page1.NoteText(box3, box3.Top), QStringLiteral("三の一"));
    // The fourth row starts 3 × 6.375 = 19.125 mm below the top of the box and holds the last line
    // before the page break.
    EXPECT_EQ(page1.NoteText(box1, box1.Top + 3 * 6.375), QStringLiteral("行4"));
}

TEST(Form0404Page, PageBeyondTheLayoutIsTheEmptyFormWithTheHeader) {
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({kRecord0404.Header(), kRecord0404.Item("0101", "一行だけ")}));
    // The record fills one page only. Asking for page 3 must not index past the lines, and the
    // label shows the number asked for.
    const Drawing d(sheet, 3);
    const print::RBoxAry& box1 = sheet.layout.Boxes[1];
    EXPECT_EQ(d.NoteText(box1, box1.Top), QString());
    EXPECT_EQ(d.DigitsInRow(41.2, 19.7, 5), QStringLiteral("99999"));
    EXPECT_TRUE(d.canvas.Texts().contains(QStringLiteral("- 3")));
}

TEST(Form0404Page, ReadingFailureStillDrawsTheHeaderValues) {
    Sheet0404 sheet;
    // Load gives false but lays out all the same, so the sheet can be drawn after a reading
    // failure.
    EXPECT_FALSE(sheet.Load({kRecord0404.Header(), QStringLiteral("999995_0000000123-ab01  00文"),
                             kRecord0404.Item("0101", "後")}));
    EXPECT_EQ(sheet.layout.PageCount, 1);
    const Drawing d(sheet, 1);
    EXPECT_EQ(d.DigitsInRow(111.7, 19.7, 10), QStringLiteral("0000000123"));
    EXPECT_EQ(d.DigitsInRow(111.7, 27.9, 4), QStringLiteral("2024"));
    // The unreadable line is left out; the note after it still prints under
    // its own item number.
    const print::RBoxAry& box1 = sheet.layout.Boxes[1];
    EXPECT_EQ(d.NoteText(box1, box1.Top), QStringLiteral("後"));
    EXPECT_EQ(d.DigitsInRow(32.2, box1.Top, 1), QStringLiteral("1"));
    // Form number, the 23 header digits and the note's item number.
    EXPECT_EQ(d.canvas.images.size(), 25u);
}

TEST(Form0404Page, RowsStayAtTheirPitchInALargeFont) {
    Sheet0404 sheet;
    // The font is set before loading because Load also lays out, and the line breaks depend on the
    // font.
    sheet.layout.SetNotesFont(print::form0404::DefaultNotesFont0404(), 20);
    ASSERT_TRUE(
        sheet.Load({kRecord0404.Header(), kRecord0404.Item("0501", QString(100, QChar(u'字')))}));
    const print::RBoxAry& box = sheet.layout.Boxes[5];
    // At 20 points a full-width character is about 7.06 mm wide, so some 20 fit in 147 mm and 100
    // characters need more than four lines.
    ASSERT_GE(box.LineData.size(), 4);
    const Drawing d(sheet, 1);
    // The font is also higher than the row pitch of 6.375 mm. Each of the four rows must still
    // have text at its usual place and not be pushed down by the taller letters.
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(d.NoteLine(box, box.Top + row * 6.375).empty()) << row;
}

TEST(Form0404Page, EmptyLinesAreSilentWhenDrawn) {
    // In place before the sheet is loaded, because the beep comes during the layout.
    platform::RecordingMessageSink sink;
    Sheet0404 sheet;
    // Two sources of empty lines: a note that ends in a line break and a note with no text.
    // Together they give one beep.
    ASSERT_TRUE(sheet.Load({kRecord0404.Header(), kRecord0404.Item("0101", "昼[改行]"),
                            kRecord0404.Item("0105", "")}));
    EXPECT_EQ(sink.beeps, 1); // laid out
    const Drawing d(sheet, 1);
    const Drawing again(sheet, 1);
    EXPECT_EQ(sink.beeps, 1);
    // A note without text still shows its item number.
    const double top1 = sheet.layout.Boxes[1].Top;
    // The first note takes two rows, its text and the empty line after the break, so item 5 stands
    // in the third.
    EXPECT_EQ(d.DigitsInRow(32.2, top1 + 2 * 6.375, 1), QStringLiteral("5"));
}

struct FixedCase {
    QString text;
    int size;
    double x;
    double y;
};

// Finds each fixed text among the recorded calls by its exact wording and compares position, size
// and face. The notes are set to another face and to 10 points first: the fixed texts must follow
// the face but keep their own sizes.
TEST(Form0404Page, FixedTextsInTheNotesFaceAtTheirPlaces) {
    const std::vector<FixedCase> fixed = {
        {"認定調査票(特記事項)", 16, 71.0, 11.5},
        {"市区町村コード", 9, 17.0, 20.7},
        {"対象者番号", 9, 92.0, 20.7},
        {"調査日", 9, 92.0, 29.5},
        {"年", 9, 140.0, 29.5},
        {"月", 9, 160.0, 29.5},
        {"日", 9, 180.0, 29.5},
        {"１．身体機能・起居動作に関連する項目についての特記事項", 9, 16.5, 35.0},
        {"２．生活機能に関連する項目についての特記事項", 9, 16.5, 71.3},
        {"３．認知機能に関連する項目についての特記事項", 9, 16.5, 106.0},
        {"４．精神・行動障害に関連する項目についての特記事項", 9, 16.5, 140.7},
        {"５．社会生活への適応に関連する項目についての特記事項", 9, 16.5, 177.5},
        {"６．特別な医療についての特記事項", 9, 16.5, 212.0},
        {"７．日常生活自立度に関連する項目についての特記事項", 9, 16.5, 247.0},
        {"※ 本用紙に収まらない場合は、適宜用紙を追加してください", 9, 100.0, 282.0},
        {"1-12 視力、1-13 聴力", 6, 18.5, 40.5},
        {"6 特別な医療", 6, 18.5, 215.2},
        {"7-1 障害高齢者の日常生活自立度（寝たきり度）7-2 認知症高齢者の日常生活自立度", 6, 18.5,
         250.2},
        {"- 1", 13, 172.5, 13.0},
    };
    Sheet0404 sheet;
    sheet.layout.SetNotesFont(QStringLiteral("ＭＳ 明朝"), 10);
    ASSERT_TRUE(sheet.Load({kRecord0404.Header()}));
    const Drawing d(sheet, 1);
    for (const FixedCase& f : fixed) {
        int found = 0;
        for (const auto& c : d.canvas.calls) {
            // The match is on the whole string, so a text drawn in pieces would not be found.
            if (c.kind != RecordingCanvas::Kind::Text || c.text != f.text)
                continue;
            ++found;
            EXPECT_NEAR(d.Mm(c.x), f.x, 0.3) << f.text.toStdString();
            EXPECT_NEAR(d.Mm(c.y), f.y, 0.3) << f.text.toStdString();
            EXPECT_EQ(c.fontSize, f.size) << f.text.toStdString();
            EXPECT_EQ(c.fontName, QStringLiteral("ＭＳ 明朝")) << f.text.toStdString();
            // The text must be drawn without a filled background, which would cover what lies
            // under it.
            EXPECT_TRUE(c.brushClear) << f.text.toStdString();
        }
        // Exactly one: a missing text fails, and so does one drawn twice.
        EXPECT_EQ(found, 1) << f.text.toStdString();
    }
    // The left column: "g -" on each of the four rows of every group.
    int rows = 0;
    for (const auto& c : d.canvas.calls) {
        // Among the texts of this page only the left column uses 14 points, so the size alone
        // picks it out.
        if (c.kind != RecordingCanvas::Kind::Text || c.fontSize != 14)
            continue;
        const bool digit = c.text.size() == 1 && c.text[0] >= u'1' && c.text[0] <= u'7';
        if (digit) {
            const print::RBoxAry& box = sheet.layout.Boxes[c.text.toInt()];
            // The label's distance from the top of its box, less the 0.5 mm it is set down, in
            // rows. It must be a whole number; 0.05 of a row is about 0.3 mm.
            const double row = (d.Mm(c.y) - box.Top - 0.5) / 6.375;
            EXPECT_NEAR(row, std::round(row), 0.05);
            EXPECT_NEAR(d.Mm(c.x), 18.7, 0.3);
            ++rows;
        } else {
            EXPECT_EQ(c.text, QStringLiteral("-"));
            EXPECT_NEAR(d.Mm(c.x), 23.0, 0.3);
        }
    }
    // Seven groups with four rows each.
    EXPECT_EQ(rows, 28);
}

TEST(Form0404Page, PageLabelFollowsItsSwitch) {
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({kRecord0404.Header()}));
    sheet.layout.PageNumberSwitch = false;
    const Drawing off(sheet, 2);
    // The prefix includes the space, so the bare "-" of the left column is not taken for a page
    // label.
    for (const QString& text : off.canvas.Texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("- "))) << text.toStdString();
    // Switched back on without loading again: the switch is read at each drawing.
    sheet.layout.PageNumberSwitch = true;
    const Drawing on(sheet, 2);
    EXPECT_TRUE(on.canvas.Texts().contains(QStringLiteral("- 2")));
}

struct PenCase {
    const char* name;
    friend void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }
    DrawTarget target;
    // The expected pen width in pixels, not the setting: the setting is 7 in each case, but the
    // preview draws with 1.
    int frameWidth;
};

class Form0404Frames : public ::testing::TestWithParam<PenCase> {};

// Goes through the recorded calls once for each kind, rectangles, lines and filled marks, and
// converts them to positions on the sheet. The same millimetres must come out for the preview and
// for printers with and without a margin.
TEST_P(Form0404Frames, CellsBoxesRulesAndMarks) {
    const PenCase& c = GetParam();
    Sheet0404 sheet;
    ASSERT_TRUE(sheet.Load({kRecord0404.Header()}));
    sheet.layout.FrameWidth = 7;
    const Drawing d(sheet, 1, c.target);
    // On a printer, device position 0 is the corner of the printable area, so the offset has to be
    // added back to get a position on the paper. The preview starts at the sheet's own corner.
    const double ox = c.target.onPrinter() ? c.target.physicalOffsetMm.x() : 0;
    const double oy = c.target.onPrinter() ? c.target.physicalOffsetMm.y() : 0;
    // Positions on the sheet: device position plus the printable area's corner.
    const auto sheetX = [&](int px) { return d.Mm(px) + ox; };
    const auto sheetY = [&](int px) { return d.Mm(px) + oy; };
    // At 96 dpi this is 0.6 / 3.78 + 0.01, about 0.17 mm. Widths and heights come from two rounded
    // edges, so they are allowed twice as much.
    const double tol = 0.6 / d.pxPerMm + 0.01; // half a pixel each way

    int rectangles = 0, boxes = 0;
    for (const auto& call : d.canvas.calls) {
        if (call.kind == RecordingCanvas::Kind::Rectangle) {
            ++rectangles;
            EXPECT_EQ(call.penWidth, c.frameWidth);
            EXPECT_EQ(call.penStyle, platform::PenStyle::Solid);
            EXPECT_TRUE(call.brushClear);
            const double w = call.rect.width() / d.pxPerMm;
            // The notes boxes are told from the digit cells by their width, 41 to 190 mm. They are
            // expected in group order, so the count so far gives the box to compare with.
            if (std::abs(w - 149.0) < 0.5) {
                EXPECT_NEAR(sheetX(call.rect.left()), 41.0, tol);
                EXPECT_NEAR(sheetY(call.rect.top()), sheet.layout.Boxes[1 + boxes].Top, tol);
                EXPECT_NEAR(call.rect.height() / d.pxPerMm, 25.5, 2 * tol);
                ++boxes;
            }
        }
    }
    // 23 header cells, 4 × (4 tens + 7 units) item cells, 7 notes boxes.
    EXPECT_EQ(rectangles, 23 + 44 + 7);
    EXPECT_EQ(boxes, 7);

    // Collected in drawing order, because the check below finds each rule by its index.
    std::vector<double> rules;
    for (const auto& call : d.canvas.calls)
        if (call.kind == RecordingCanvas::Kind::Line) {
            EXPECT_EQ(call.penWidth, 1);
            EXPECT_EQ(call.penStyle, platform::PenStyle::Dot);
            EXPECT_NEAR(sheetX(call.x), 41.0, tol);
            EXPECT_NEAR(sheetX(call.x2), 190.0, tol);
            rules.push_back(sheetY(call.y));
        }
    // Three rules in each of seven boxes, each drawn as two lines: 7 × 3 × 2 = 42. Asserted
    // because a shorter list would be read past its end.
    ASSERT_EQ(rules.size(), 42u);
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < 3; ++i) {
            // The rules have a pitch of 6.35 mm, slightly less than the 6.375 mm of the text rows,
            // so the third lies 0.075 mm above the end of its text row.
            const double y = sheet.layout.Boxes[g + 1].Top + (i + 1) * 6.35;
            // Six entries a box and two a rule: the second rule of the third box is at 14, and its
            // companion 0.1 mm lower at 15.
            EXPECT_NEAR(rules[g * 6 + i * 2], y, tol);
            EXPECT_NEAR(rules[g * 6 + i * 2 + 1], y + 0.1, tol);
        }

    // Top left, bottom left and top right, in the order they are drawn; the bottom right corner
    // has no mark.
    const QRectF marks[3] = {
        {11.5, 11.6, 8.4, 3.8}, {11.5, 281.9, 8.4, 3.8}, {189.0, 11.6, 8.4, 3.8}};
    int m = 0;
    for (const auto& call : d.canvas.calls)
        if (call.kind == RecordingCanvas::Kind::FillRect) {
            // Stops before a fourth mark would read past the array.
            ASSERT_LT(m, 3);
            EXPECT_FALSE(call.brushClear);
            EXPECT_EQ(call.brushColor, QColor(Qt::black));
            EXPECT_NEAR(sheetX(call.rect.left()), marks[m].left(), tol);
            EXPECT_NEAR(sheetY(call.rect.top()), marks[m].top(), tol);
            EXPECT_NEAR(call.rect.width() / d.pxPerMm, marks[m].width(), 2 * tol);
            EXPECT_NEAR(call.rect.height() / d.pxPerMm, marks[m].height(), 2 * tol);
            ++m;
        }
    EXPECT_EQ(m, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Form0404, Form0404Frames,
    ::testing::Values(PenCase{"Preview", Preview(), 1}, PenCase{"Printer600", Printer(600), 7},
                      PenCase{"PrinterWithMargin", Printer(300, {4.2, 3.4}), 7}),
    [](const auto& info) { return std::string(info.param.name); });

// What the canvas was asked, as text, to compare two drawings.
QStringList Replay(const RecordingCanvas& canvas) {
    // One line for each call with its kind, coordinates, rectangle, text, font size and pen width.
    // Colours, pen style and font name are left out, so equal lists say nothing about those.
    QStringList out;
    for (const auto& c : canvas.calls)
        out << QStringLiteral("%1 %2,%3 %4,%5 %6 %7 %8 %9")
                   .arg(static_cast<int>(c.kind))
                   .arg(c.x)
                   .arg(c.y)
                   .arg(c.x2)
                   .arg(c.y2)
                   .arg(QStringLiteral("%1,%2,%3,%4")
                            .arg(c.rect.x())
                            .arg(c.rect.y())
                            .arg(c.rect.width())
                            .arg(c.rect.height()))
                   .arg(c.text)
                   .arg(c.fontSize)
                   .arg(c.penWidth);
    return out;
}

// A print at another scale and with an offset comes between two previews of the same sheet. If
// drawing left the printer's scale, pen width or offset behind in the layout, the second preview
// would differ from the first.
TEST(Form0404Page, PreviewAfterAPrintIsTheSame) {
    Sheet0404 sheet;
    ASSERT_TRUE(
        sheet.Load({kRecord0404.Header(), kRecord0404.Item("0412", QString(90, QChar(u'字'))),
                    kRecord0404.Item("0701", "自立")}));
    const Drawing before(sheet, 1);
    const Drawing printed(sheet, 1, Printer(600, {3, 3}));
    const Drawing after(sheet, 1);
    EXPECT_EQ(Replay(before.canvas), Replay(after.canvas));
}

} // namespace
} // namespace tokki::test
