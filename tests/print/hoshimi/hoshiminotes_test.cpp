// The texts of the 星見市 form's boxes: notes, the general situation, the
// survey date, their pages, and where the page lands with magnification,
// offsets and a printer's unprintable margin.
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/inifile.h"
#include "platform/textmeasurer.h"
#include "print/common/boxengine.h"
#include "print/hoshimi/hoshimisheet.h"
#include "print/hoshimi/qrcodetext.h"
#include "printfixtures.h"
#include "testing/recordingcanvas.h"
#include "testsupport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

namespace tokki::test {
namespace {

using platform::RecordingCanvas;

constexpr double kDpi = 96;
constexpr double kPxPerMm = kDpi / 25.4;
const QString kLabel = QString(print::kLabelMark);

QString Code(int group, int item) {
    return QStringLiteral("%1%2").arg(group, 2, 10, QChar(u'0')).arg(item, 2, 10, QChar(u'0'));
}

QStringList Record(const std::vector<std::tuple<int, int, QString>>& notes,
                   const QString& date = QStringLiteral("20200401")) {
    QStringList lines{HeaderLine(date)};
    for (const auto& [g, i, text] : notes)
        lines << ItemLine(Code(g, i), text);
    return lines;
}

struct Page {
    explicit Page(const QStringList& fileLines, bool sw5 = false) : layout(measurer, kPxPerMm) {
        layout.SetupBoxes();
        print::hoshimi::LoadHoshimiSettings(platform::IniFile(folder.file("control.ini")),
                                            layout.Boxes, layout.Settings);
        layout.Settings.sw5 = sw5;
        read = layout.PrepareContents(ParseSurveyFile(fileLines));
    }
    RecordingCanvas Draw(int page, const print::DrawTarget& target = print::DrawTarget()) {
        RecordingCanvas canvas(target.pxPerMmY * 25.4);
        layout.DrawPage(page, canvas, target);
        return canvas;
    }
    const QStringList& Lines(int box) { return layout.Boxes[box].LineData; }
    // Widths in mm in box 3's font, measured apart from the layout.
    double NotesWidth(const QString& text) {
        platform::TextMeasurer m(kDpi);
        m.SetFont(layout.Boxes[3].FontName, layout.Boxes[3].FontSize);
        return m.Width(text) / kPxPerMm;
    }

    TempFolder folder;
    platform::TextMeasurer measurer{kDpi};
    print::hoshimi::HoshimiSheet layout;
    print::hoshimi::HoshimiReadResult read;
};

struct Drawn {
    QString text;
    double xMm;
    double yMm;
    int fontSize;
};

std::vector<Drawn> Characters(const RecordingCanvas& canvas, double pxPerMm = kPxPerMm) {
    std::vector<Drawn> out;
    for (const auto& c : canvas.calls)
        if (c.kind == RecordingCanvas::Kind::Text)
            out.push_back({c.text, c.x / pxPerMm, c.y / pxPerMm, c.fontSize});
    return out;
}

// The characters drawn in a band of y (mm), as rows joined per y.
std::vector<Drawn> RowsBetween(const RecordingCanvas& canvas, double top, double bottom) {
    std::vector<Drawn> rows;
    for (const Drawn& d : Characters(canvas)) {
        if (d.yMm < top || d.yMm >= bottom)
            continue;
        if (!rows.empty() && rows.back().yMm == d.yMm)
            rows.back().text += d.text;
        else
            rows.push_back(d);
    }
    return rows;
}

// The notes box's rows and the general situation's, on one page.
std::vector<Drawn> NoteRows(const RecordingCanvas& c) {
    return RowsBetween(c, 75.0, 273.0);
}
std::vector<Drawn> GeneralRows(const RecordingCanvas& c) {
    return RowsBetween(c, 44.0, 69.0);
}

TEST(HoshimiNotesTest, ItemLabelsAndTheirColumn) {
    Page page(Record({{4, 12, "ひどい物忘れがある"}, {1, 1, "麻痺"}}));
    ASSERT_FALSE(page.read.failed);
    EXPECT_EQ(page.Lines(3), QStringList({"( 4 - 12 )　" + kLabel + "ひどい物忘れがある",
                                          "( 1 - 1 )　" + kLabel + "麻痺"}));
    const std::vector<Drawn> rows = NoteRows(page.Draw(1));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "( 4 - 12 )　ひどい物忘れがある");
    // The label at the inner left edge, the text at TabLength (15 mm) from it.
    EXPECT_NEAR(rows[0].xMm, 15.0, 0.3);
    for (const Drawn& d : Characters(page.Draw(1)))
        if (d.text == "ひ") {
            EXPECT_NEAR(d.xMm, 15.0 + 15.0, 0.3);
        }
    // Row g of the box lies g line pitches (196.5 / 44 mm) under the first.
    EXPECT_NEAR(rows[1].yMm - rows[0].yMm, 196.5 / 44, 0.3);
    EXPECT_NEAR(rows[0].yMm, 75.8 + 1.0, 0.5);
}

// Long notes, forced breaks, and the group spacing, as lines of box 3.
TEST(HoshimiNotesTest, BreaksAndGroupSpacing) {
    const QString typed = QStringLiteral("[改行]　");
    const QString a130 = QString(130, QChar(u'あ'));
    const struct {
        const char* what;
        std::vector<std::tuple<int, int, QString>> notes;
        bool sw5;
        QStringList lines; // "L" stands for the label of 1-1
    } cases[] = {
        {"two breaks leave one empty ruled line",
         {{1, 1, "前[改行][改行]後"}},
         false,
         {"( 1 - 1 )　" + kLabel + "前", kLabel, kLabel + "後"}},
        {"one break ends the line, the rest at the label column",
         {{1, 1, "前[改行]後"}},
         false,
         {"( 1 - 1 )　" + kLabel + "前", kLabel + "後"}},
        {"a break at the end leaves nothing",
         {{1, 1, "前[改行]"}},
         false,
         {"( 1 - 1 )　" + kLabel + "前"}},
        {"group spacing: one empty line after 1-2, none after 3-1",
         {{1, 1, "い"}, {1, 2, "ろ"}, {3, 1, "は"}},
         true,
         {"( 1 - 1 )　" + kLabel + "い", "( 1 - 2 )　" + kLabel + "ろ", kLabel + "　",
          "( 3 - 1 )　" + kLabel + "は"}},
        {"no group spacing: a typed break and blank print as typed",
         {{1, 1, "い"}, {1, 2, "ろ" + typed}, {3, 1, "は"}},
         false,
         {"( 1 - 1 )　" + kLabel + "い", "( 1 - 2 )　" + kLabel + "ろ", kLabel + "　",
          "( 3 - 1 )　" + kLabel + "は"}},
        {"group spacing after a typed break and blank: both kept",
         {{1, 2, "ろ" + typed}, {3, 1, "は"}},
         true,
         {"( 1 - 2 )　" + kLabel + "ろ", kLabel + "　", kLabel + "　",
          "( 3 - 1 )　" + kLabel + "は"}},
        {"an empty note keeps its label", {{2, 3, ""}}, false, {"( 2 - 3 )　" + kLabel}},
    };
    for (const auto& c : cases) {
        Page page(Record(c.notes), c.sw5);
        EXPECT_EQ(page.Lines(3), c.lines) << c.what;
    }

    // A note of three lines: the label once, the continuations at the
    // label column, every character kept.
    Page page(Record({{1, 1, a130}}));
    const QStringList& lines = page.Lines(3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("( 1 - 1 )　" + kLabel));
    EXPECT_TRUE(lines[1].startsWith(kLabel) && !lines[1].contains('('));
    EXPECT_TRUE(lines[2].startsWith(kLabel));
    EXPECT_EQ(QString(lines.join(QString())).count(u'あ'), 130);
    const std::vector<Drawn> rows = NoteRows(page.Draw(1));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].text.startsWith("( 1 - 1 )　あ"));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(rows[i].text.contains('(')) << i;
        // Under the text, not under the label; a full line is spread a
        // little, so its start moves by less than a character.
        EXPECT_NEAR(rows[i].xMm, 15.0 + 15.0, i == 2 ? 0.15 : 1.0) << i;
    }
}

// A line is spread over the full inner width when it fills it, or when the
// gap at its end is at most one and a half times its last character;
// otherwise its characters keep their natural places.
TEST(HoshimiNotesTest, SpreadingRule) {
    Page probe(Record({}));
    const double a = probe.NotesWidth("あ");
    const double w = probe.layout.Boxes[3].AvailableWidth(); // 181.5
    const double t = probe.layout.Boxes[3].TabLength;        // 15
    const int full = static_cast<int>((w - t) / a);          // the most that fit
    const struct {
        int chars;
        bool spread;
    } cases[] = {
        {full, true},
        {static_cast<int>((w - t - 1.5 * a) / a) + 1, true}, // the gap just within 1.5 a
        {static_cast<int>((w - t - 1.5 * a) / a), false},    // the gap just beyond
        {10, false},
    };
    for (const auto& c : cases) {
        const double gap = w - t - c.chars * a;
        ASSERT_EQ(c.spread, gap <= 1.5 * a) << "case of " << c.chars << " characters";
        Page page(Record({{1, 1, QString(c.chars, QChar(u'あ'))}}));
        ASSERT_EQ(page.Lines(3).size(), 1) << c.chars;
        std::vector<double> xs;
        for (const Drawn& d : Characters(page.Draw(1)))
            if (d.text == "あ")
                xs.push_back(d.xMm - 15.0);
        ASSERT_EQ(xs.size(), static_cast<size_t>(c.chars));
        const double natural = t + (c.chars - 1) * a;
        // The whole line, label included, is scaled to end at the width.
        const double spread = natural * w / (t + c.chars * a);
        EXPECT_NEAR(xs.back(), c.spread ? spread : natural, 0.3) << c.chars;
        if (c.spread) {
            EXPECT_NEAR(xs.back() + a * w / (t + c.chars * a), w, 0.3) << c.chars;
        }
    }

    // A box with even spacing: "調査日" from 14.0 mm to 22.5 mm.
    const std::vector<Drawn> chars = Characters(probe.Draw(1));
    std::vector<Drawn> date;
    for (const Drawn& d : chars)
        if (d.xMm < 24 && d.yMm < 13)
            date.push_back(d);
    ASSERT_EQ(date.size(), 3u);
    platform::TextMeasurer m(kDpi);
    m.SetFont("ＭＳ Ｐゴシック", 8);
    const double natural = m.Width(QStringLiteral("調査日")) / kPxPerMm;
    const double lastWidth = m.Width(QStringLiteral("日")) / kPxPerMm * 8.5 / natural;
    EXPECT_NEAR(date[0].xMm, 14.0, 0.3);
    EXPECT_NEAR(date[2].xMm + lastWidth, 22.5, 0.3);
}

TEST(HoshimiNotesTest, FortyFiveNotesGiveTwoPagesWithTheRepeatedBoxes) {
    std::vector<std::tuple<int, int, QString>> notes;
    for (int i = 1; i <= 45; ++i)
        notes.push_back({1 + (i - 1) / 9, 1 + (i - 1) % 9, QStringLiteral("所見%1").arg(i)});
    Page page(Record(notes));
    QStringList general;
    for (int i = 1; i <= 8; ++i)
        general << QStringLiteral("概況の%1行目").arg(i);
    page.layout.SetGeneralSituation(general);
    EXPECT_EQ(page.layout.CountPages(), 2);

    const RecordingCanvas one = page.Draw(1);
    const RecordingCanvas two = page.Draw(2);
    const std::vector<Drawn> notes1 = NoteRows(one);
    const std::vector<Drawn> notes2 = NoteRows(two);
    ASSERT_EQ(notes1.size(), 44u);
    ASSERT_EQ(notes2.size(), 1u);
    EXPECT_EQ(notes2[0].text, "( 5 - 9 )　所見45");
    EXPECT_NEAR(notes2[0].yMm, notes1[0].yMm, 0.01) << "in the first row of the box";

    // Six lines of the general situation on page 1, the rest on page 2.
    const std::vector<Drawn> general1 = GeneralRows(one);
    const std::vector<Drawn> general2 = GeneralRows(two);
    ASSERT_EQ(general1.size(), 6u);
    ASSERT_EQ(general2.size(), 2u);
    EXPECT_EQ(general1[0].text, "概況の1行目");
    EXPECT_EQ(general2[0].text, "概況の7行目");
    EXPECT_NEAR(general2[0].yMm, general1[0].yMm, 0.01);
    EXPECT_NEAR(general1[1].yMm - general1[0].yMm, 24.3 / 6, 0.3);

    // Everything else is the same on both pages.
    const auto others = [](const RecordingCanvas& c) {
        std::vector<RecordingCanvas::Call> out;
        for (const auto& call : c.calls)
            if (call.kind != RecordingCanvas::Kind::Text ||
                !((call.y / kPxPerMm >= 44.0 && call.y / kPxPerMm < 69.0) ||
                  (call.y / kPxPerMm >= 75.0 && call.y / kPxPerMm < 273.0)))
                out.push_back(call);
        return out;
    };
    const auto rest1 = others(one);
    const auto rest2 = others(two);
    ASSERT_EQ(rest1.size(), rest2.size());
    for (size_t i = 0; i < rest1.size(); ++i) {
        EXPECT_EQ(rest1[i].text, rest2[i].text) << i;
        EXPECT_EQ(rest1[i].x, rest2[i].x) << i;
        EXPECT_EQ(rest1[i].y, rest2[i].y) << i;
        EXPECT_EQ(rest1[i].rect, rest2[i].rect) << i;
    }
    // A page beyond the layout shows the repeating parts and no notes.
    EXPECT_TRUE(NoteRows(page.Draw(3)).empty());
}

// The height of a character's white cell in mm at the test's 96 pixels
// per inch, measured apart from the layout.
double CellHeightMm(const QString& fontName, int size) {
    QFont font = platform::MakeFont(fontName, size);
    font.setPixelSize(static_cast<int>(std::lround(size * kDpi / 72.0)));
    return QFontMetricsF(font).height() / kPxPerMm;
}

// At every number of lines the settings allow (and one from a hand-edited
// control.ini), and with a large font, each general-situation line's cell
// stays inside the frame and clear of the next line's; the notes' lines
// stay between their rules whatever their font.
TEST(HoshimiNotesTest, LinesStayInsideTheirFrameAndRulesAtEverySetting) {
    const QString line = QString(30, QChar(u'漢'));
    const QStringList memo{line, line, line, line, line, line, line, line, line, line, line};
    const struct {
        int box;
        int lines;
        int size;
    } cases[] = {
        {2, 1, 10},  {2, 5, 10}, {2, 6, 10},  {2, 7, 10}, {2, 8, 10},  {2, 9, 10},
        {2, 10, 10}, {2, 6, 20}, {2, 10, 20}, {3, 44, 9}, {3, 44, 12}, {3, 44, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "box " << c.box << ", " << c.lines << " lines, " << c.size << " pt");
        std::vector<std::tuple<int, int, QString>> notes;
        for (int i = 1; i <= 50; ++i) // one line each: the notes box full
            notes.emplace_back(1 + (i - 1) / 13, (i - 1) % 13 + 1, QStringLiteral("所見%1").arg(i));
        Page page(Record(notes));
        print::RBoxAry& box = page.layout.Boxes[c.box];
        box.Lines = c.lines;
        box.FontSize = c.size;
        page.layout.RebuildAfterSettings(memo);
        const int drawn = page.layout.DrawnFontSize(c.box);
        EXPECT_LE(drawn, c.size);
        EXPECT_EQ(box.FontSize, c.size) << "the size chosen is kept for the settings";

        const RecordingCanvas canvas = page.Draw(1);
        const double cell = CellHeightMm(box.FontName, drawn);
        std::vector<double> tops;
        for (const Drawn& d : Characters(canvas)) {
            if (d.fontSize != drawn || d.xMm < box.Left - 0.5)
                continue;
            const bool inBox = c.box == 2 ? d.yMm > 43.9 && d.yMm < 70 : d.yMm > 74 && d.yMm < 273;
            if (inBox && (tops.empty() || tops.back() != d.yMm))
                tops.push_back(d.yMm);
        }
        ASSERT_EQ(tops.size(), static_cast<size_t>(std::min(c.lines, c.box == 2 ? 11 : 44)));
        // Positions on the preview are whole pixels: half a pixel either way.
        const double rounding = 0.5 / kPxPerMm;
        for (size_t k = 0; k < tops.size(); ++k) {
            if (c.box == 2) {
                EXPECT_GE(tops[k], 44.5) << "line " << k + 1;
                EXPECT_LT(tops[k] + cell, 68.8) << "line " << k + 1;
                if (k + 1 < tops.size()) {
                    EXPECT_LE(tops[k] + cell, tops[k + 1] + 2 * rounding) << "line " << k + 1;
                }
            } else {
                const double pitch = (box.Bottom - box.Top) / box.Lines;
                const double ruleAbove = box.Top + static_cast<double>(k) * pitch;
                EXPECT_GE(tops[k] + rounding, ruleAbove) << "line " << k + 1;
                EXPECT_LT(tops[k] + cell, ruleAbove + pitch + 2 * rounding) << "line " << k + 1;
            }
        }
    }
    // The default box 2 (6 lines) and box 3 (9 pt) keep the size chosen.
    Page page(Record({}));
    EXPECT_EQ(page.layout.DrawnFontSize(2), 10);
    EXPECT_EQ(page.layout.DrawnFontSize(3), 9);
}

TEST(HoshimiNotesTest, GeneralSituationLines) {
    Page page(Record({}));
    const struct {
        QStringList memo;
        QStringList lines;
    } cases[] = {
        {{"一行目", "", "三行目"}, {"一行目", "三行目"}},
        {{"", "", ""}, {}},
        {{"  前後の空白  "}, {"前後の空白"}},
        {{"[改行]も改行"}, {"も改行"}},
        {{QString(200, QChar(u'い'))}, {}}, // broken to the box, below
    };
    for (const auto& c : cases) {
        page.layout.SetGeneralSituation(c.memo);
        if (c.memo.first().size() == 200) {
            const QStringList& lines = page.Lines(2);
            ASSERT_GT(lines.size(), 1);
            // A line broken for width leaves the rest behind a label mark,
            // which a box without a label column draws at its left edge.
            EXPECT_EQ(lines.join(QString()).remove(kLabel), c.memo.first());
            for (const Drawn& row : GeneralRows(page.Draw(1)))
                EXPECT_NEAR(row.xMm, 15.0, 0.3);
            continue;
        }
        EXPECT_EQ(page.Lines(2), c.lines) << c.memo.join('|').toStdString();
    }
}

TEST(HoshimiNotesTest, WhatCannotBeReadIsLeftOutAndTheRestPrints) {
    // A header whose date is not a date: the survey date is left empty and
    // reported; the form's own texts and the notes stand.
    Page badDate(Record({{1, 1, "あ"}}, "2020AB01"));
    EXPECT_TRUE(badDate.read.failed);
    EXPECT_TRUE(badDate.Lines(10).isEmpty());
    EXPECT_EQ(badDate.Lines(3), QStringList{"( 1 - 1 )　" + kLabel + "あ"});
    EXPECT_EQ(badDate.Lines(1), QStringList{"調査日"});
    EXPECT_EQ(badDate.Lines(14), QStringList({"様式管理番号", kLabel + "調2018-1"}));
    EXPECT_EQ(badDate.layout.CountPages(), 1);

    // An item line with letters for its group is left out; the notes
    // before and after it stay.
    QStringList lines = Record({{1, 1, "前"}, {2, 1, "後"}});
    lines.insert(2, ItemLine("0A01", "読めない"));
    Page badItem(lines);
    EXPECT_TRUE(badItem.read.failed);
    ASSERT_FALSE(badItem.Lines(3).isEmpty());
    EXPECT_EQ(badItem.Lines(3).first(), "( 1 - 1 )　" + kLabel + "前");
    EXPECT_EQ(badItem.Lines(3).last(), "( 2 - 1 )　" + kLabel + "後");
    EXPECT_FALSE(badItem.Lines(3).join(QString()).contains("読めない"));
    EXPECT_EQ(badItem.Lines(10), QStringList{"令和 2年 4月 1日"});

    // A blank line carries no note and does not stop the reading.
    QStringList blank = Record({{1, 1, "前"}, {2, 1, "後"}});
    blank.insert(2, QString());
    Page withBlank(blank);
    EXPECT_FALSE(withBlank.read.failed);
    EXPECT_EQ(withBlank.Lines(3).size(), 2);

    // Repeated items are joined at reading.
    Page joined(Record({{1, 1, "前半"}, {1, 1, "後半"}, {1, 2, "別"}}));
    EXPECT_EQ(joined.Lines(3),
              QStringList({"( 1 - 1 )　" + kLabel + "前半後半", "( 1 - 2 )　" + kLabel + "別"}));
}

TEST(HoshimiNotesTest, AfterTheSettingsTheBoxesAreBuiltAgain) {
    Page page(Record({{1, 1, "い"}, {1, 2, "ろ"}, {3, 1, "は"}}));
    page.layout.SetGeneralSituation({"概況"});
    EXPECT_EQ(page.Lines(10), QStringList{"令和 2年 4月 1日"});
    EXPECT_EQ(page.Lines(3).size(), 3);

    page.layout.Settings.sw5 = true;
    page.layout.RebuildAfterSettings({"新しい概況", "二行目"});
    EXPECT_EQ(page.Lines(10), QStringList{"令和 02年 4月 1日"});
    EXPECT_EQ(page.Lines(3).size(), 4);
    EXPECT_EQ(page.Lines(3)[2], kLabel + "　");
    EXPECT_EQ(page.Lines(2), QStringList({"新しい概況", "二行目"}));

    page.layout.Settings.sw5 = false;
    page.layout.RebuildAfterSettings({});
    EXPECT_EQ(page.Lines(3).size(), 3) << "the empty line goes again";
    EXPECT_TRUE(page.Lines(2).isEmpty());
    EXPECT_EQ(page.Lines(10).size(), 1);
}

// Magnification and offsets move positions, never font sizes; on paper the
// printer's unprintable margin is taken off.
TEST(HoshimiNotesTest, MagnificationOffsetsAndThePrintersMargin) {
    print::DrawTarget preview;
    print::DrawTarget paper;
    paper.kind = print::DrawTarget::Kind::Printer;
    paper.pxPerMmX = paper.pxPerMmY = 600 / 25.4;
    print::DrawTarget margin = paper;
    margin.physicalOffsetMm = QPointF(4.0, 4.0);
    const struct {
        const char* what;
        print::DrawTarget target;
        double xBai, yBai, xOffset, yOffset;
        double qrLeft, qrTop; // where the QR code's corner lands, mm from the sheet's corner
        double frameRight;    // the general-situation frame's right edge
    } cases[] = {
        {"plain preview", preview, 1, 1, 0, 0, 14.0, 17.5, 197.4},
        {"x_Bai 1.010 on the preview", preview, 1.010, 1, 0, 0, 14.14, 17.5, 199.374},
        {"x_Bai 1.010 on paper", paper, 1.010, 1, 0, 0, 14.14, 17.5, 199.374},
        {"y_Bai 0.990 on paper", paper, 1, 0.990, 0, 0, 14.0, 17.325, 197.4},
        {"2.5 mm to the right on the preview", preview, 1, 1, 2.5, 0, 16.5, 17.5, 199.9},
        {"2.5 mm to the right on paper", paper, 1, 1, 2.5, 0, 16.5, 17.5, 199.9},
        {"1 mm up on paper", paper, 1, 1, 0, -1.0, 14.0, 16.5, 197.4},
        {"a printer whose printable area starts 4 mm in", margin, 1, 1, 0, 0, 10.0, 13.5, 193.4},
    };
    for (const auto& c : cases) {
        Page page(Record({{1, 1, "所見"}}));
        page.layout.Settings.x_Bai = c.xBai;
        page.layout.Settings.y_Bai = c.yBai;
        page.layout.Settings.x_offset = c.xOffset;
        page.layout.Settings.y_offset = c.yOffset;
        const double px = c.target.pxPerMmX;
        const double tolerance = 0.6 / px + 0.01;
        const RecordingCanvas canvas = page.Draw(1, c.target);
        std::vector<RecordingCanvas::Call> images;
        bool frameFound = false;
        for (const auto& call : canvas.calls) {
            if (call.kind == RecordingCanvas::Kind::Image)
                images.push_back(call);
            if (call.kind == RecordingCanvas::Kind::Line && call.x == call.x2 &&
                std::abs(call.x / px - c.frameRight) < tolerance)
                frameFound = true;
        }
        ASSERT_EQ(images.size(), 2u) << c.what;
        EXPECT_NEAR(images[0].rect.left() / px, c.qrLeft, tolerance) << c.what;
        EXPECT_NEAR(images[0].rect.top() / px, c.qrTop, tolerance) << c.what;
        EXPECT_TRUE(frameFound) << c.what;
        // Texts move with the positions and keep their sizes.
        for (const auto& call : canvas.calls)
            if (call.kind == RecordingCanvas::Kind::Text && call.text == "星") {
                EXPECT_NEAR(call.x / px, 105.5 * c.xBai + c.xOffset - c.target.physicalOffsetMm.x(),
                            tolerance)
                    << c.what;
            }
        for (const auto& call : canvas.calls)
            if (call.kind == RecordingCanvas::Kind::Text && call.text == "所") {
                EXPECT_EQ(call.fontSize, 9) << c.what;
            }
    }
}

// The QR code on a page painted at 300 pixels per inch reads back as the
// text it was made from.
TEST(HoshimiNotesTest, QrCodeOnThePageDecodes) {
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    Page page(Record({{1, 1, "所見"}}));
    const double dpi = 300;
    print::DrawTarget target;
    target.kind = print::DrawTarget::Kind::Printer;
    target.pxPerMmX = target.pxPerMmY = dpi / 25.4;
    QImage image(qRound(210 * target.pxPerMmX), qRound(297 * target.pxPerMmY),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, dpi, dpi);
        page.layout.DrawPage(1, canvas, target);
    }
    const QString png = page.folder.file("page.png");
    ASSERT_TRUE(image.save(png));
    QProcess zbar;
    zbar.start(zbarimg, {"--quiet", "--raw", png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(),
              QString::fromUtf8(kHoshimiQrText));
}

} // namespace
} // namespace tokki::test
