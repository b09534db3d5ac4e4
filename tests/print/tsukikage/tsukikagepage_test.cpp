// The page of the 月影市 form drawn on a recording canvas: the header, the
// general situation, the title, the list and the footer in mm, texts
// exactly; the reading of the data file; the offsets and pen widths.
#include "print/common/printdata.h"
#include "print/tsukikage/pagelist.h"
#include "print/tsukikage/tsukikagesettings.h"
#include "testing/recordingcanvas.h"
#include "testsupport.h"
#include "tsukikagefixtures.h"

#include "platform/fonts.h"
#include "platform/textmeasurer.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tokki::test::tsukikage {
namespace {

using platform::RecordingCanvas;
using print::kLabelMark;
using Kind = RecordingCanvas::Kind;

constexpr double kTolerance = 0.3; // mm: a pixel of the preview

// Draws one page on a fresh canvas, so the recorded calls belong to that page alone. The canvas
// gets the target's resolution in dots per inch, pixels per mm times 25.4, because text has to be
// measured at the same scale as the positions. The layout must have been prepared first, as the
// notes and the page count come from Prepare.
RecordingCanvas Draw(print::tsukikage::TsukikageSheet& layout, int page,
                     const print::DrawTarget& target = Preview()) {
    RecordingCanvas canvas(target.pxPerMmX * 25.4);
    layout.DrawPage(page, canvas, target);
    return canvas;
}

// A record with n one-line notes of group 1.
QStringList ShortNotes(int n) {
    QStringList lines{kRecord.Header()};
    // The items run 0102, 0103 up to 0113 for i = 12, then 0101 for i = 13 and round again, so any
    // n gives item numbers from 1 to 13. The numbered text keeps the notes distinct.
    for (int i = 1; i <= n; ++i)
        lines << ItemLine(QStringLiteral("01%1").arg(1 + i % 13, 2, 10, QLatin1Char('0')),
                          QStringLiteral("短い特記事項%1").arg(i));
    return lines;
}

TEST(TsukikageDataTest, ReadingTheDataFile) {
    // The mark stands between a note's label and its text in the parsed notes. It is one QChar
    // long, which the length check further down counts on.
    const QString tau(kLabelMark);
    // An item code is two digits of group and two of item, printed without leading zeros: "0412"
    // becomes the label "(4-12)". The failed flag does not mean that the result is empty: a bad
    // line or date sets it while the readable notes are still returned.
    const struct {
        const char* what;
        QStringList lines;
        QStringList notes;
        bool failed;
    } cases[] = {
        {"only the header", {kRecord.Header()}, {}, false},
        {"[改行] is dropped and breaks nothing",
         {kRecord.Header(), ItemLine("0101", "寝返りは[改行]できる。[改行]")},
         {"(1-1)" + tau + "寝返りはできる。"},
         false},
        {"two lines of one item are two notes",
         {kRecord.Header(), ItemLine("0412", "一つ目"), ItemLine("0412", "二つ目")},
         {"(4-12)" + tau + "一つ目", "(4-12)" + tau + "二つ目"},
         false},
        {"a line whose group is no number is left out, the next is read",
         {kRecord.Header(), ItemLine("0101", "前"), ItemLine("ab01", "読めない"),
          ItemLine("01cd", "読めない"), ItemLine("0710", "後")},
         {"(1-1)" + tau + "前", "(7-10)" + tau + "後"},
         true},
        {"a blank line is no item line",
         {kRecord.Header(), "", ItemLine("0203", "文"), "  "},
         {"(2-3)" + tau + "文"},
         false},
        {"no header line", {}, {}, true},
        {"group 08 and a second header are left out",
         {kRecord.Header(), ItemLine("0801", "外"), ItemLine("0000", "見出し"),
          ItemLine("0101", "内")},
         {"(1-1)" + tau + "内"},
         true},
        {"a date that is no date is reported, the notes print",
         {HeaderLine("20190229"), ItemLine("0101", "内")},
         {"(1-1)" + tau + "内"},
         true},
    };
    for (const auto& c : cases) {
        const print::PrintData data = ParseTsukikageLines(c.lines);
        EXPECT_EQ(data.notes, c.notes) << c.what;
        EXPECT_EQ(data.failed, c.failed) << c.what;
    }
    // The text is longer than the 2000 characters a note can hold, so this shows the cut as well
    // as the two numbers taken from the header line.
    const print::PrintData data =
        ParseTsukikageLines({kRecord.Header(), ItemLine("0101", QString(2100, QChar(0x3042)))});
    EXPECT_EQ(data.insurerNumber, "999995");
    EXPECT_EQ(data.insuredNumber, "0000000123");
    ASSERT_EQ(data.notes.size(), 1);
    // The 6 are the five characters of "(1-1)" and the mark. Of the 2100 characters given, the
    // last 100 are dropped.
    EXPECT_EQ(data.notes[0].size(), 6 + 2000) << "the text is characters 27 to 2026";

    // A surrogate pair at the cut is one character and stays whole.
    const QString pair = QString::fromUcs4(U"\U00020BB7");
    // The pair takes two QChars but counts as one character: 1999 + 1 makes 2000, so the pair is
    // the last one kept and x the first one dropped. A cut after 2000 QChars would leave half of
    // the pair, and endsWith would fail.
    const print::PrintData cut = ParseTsukikageLines(
        {kRecord.Header(), ItemLine("0101", QString(1999, QChar(0x3042)) + pair + "x")});
    ASSERT_EQ(cut.notes.size(), 1);
    EXPECT_TRUE(cut.notes[0].endsWith(pair));
    EXPECT_FALSE(cut.notes[0].contains(u'x'));
}

TEST(TsukikageDataTest, TheGeneralSituationFileBesideTheDataFile) {
    TempFolder folder;
    // The subfolder is made before anything is written, since creating a file does not create its
    // folder. mkpath makes NinteiData on the way.
    ASSERT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo")));
    const QString data = folder.file("NinteiData/999995_0000000123.txt");
    EXPECT_EQ(print::tsukikage::GeneralSituationPathFor(data),
              folder.file("NinteiData/Gaikyo/999995_0000000123.txt"));
    // This has to run before the file is written below: a missing general situation is reported
    // through exists.
    EXPECT_FALSE(print::tsukikage::ReadGeneralSituationFor(data).exists);
    WriteBytes(folder.file("NinteiData/Gaikyo/999995_0000000123.txt"),
               QStringLiteral("家族と同居。\r\n\r\n段差あり。\r\n").toLocal8Bit());
    const print::tsukikage::GeneralSituation read = print::tsukikage::ReadGeneralSituationFor(data);
    EXPECT_TRUE(read.exists);
    EXPECT_FALSE(read.failed);
    // The blank line in the middle counts as a line and the closing line break does not start a
    // fourth. Blank lines are still there at this stage; they are gone from the layout's
    // GeneralSituationLines, as the test of the block on the first page shows.
    EXPECT_EQ(read.lines.size(), 3);
}

TEST(TsukikagePageTest, SurveyDateInTheEraCalendar) {
    // The era changes between 30 April and 1 May 2019, so two neighbouring days check both sides:
    // 2019 - 1988 = 31 for 平成 and 2019 - 2018 = 1 for 令和. The year is padded to two digits, the
    // month and day are not. An unreadable date gives an empty string.
    const struct {
        QString date;
        QString expected;
    } cases[] = {
        {"20190501", "令和01年5月1日"},
        {"20200401", "令和02年4月1日"},
        {"20190430", "平成31年4月30日"},
        {"20241231", "令和06年12月31日"},
        {"2019ab01", ""},
        {"20190229", ""}, // no date: left out
    };
    for (const auto& c : cases) {
        print::PrintData data = ParseTsukikageLines({HeaderLine(c.date)});
        EXPECT_EQ(print::tsukikage::TsukikageSurveyDate(data), c.expected) << c.date.toStdString();
    }
}

TEST(TsukikagePageTest, AHeaderOnlyRecordGivesOnePageOfEmptyGroups) {
    Layout l;
    // Prepare returns the number of pages. Even without a note there is one page, because the
    // seven group headings are still printed.
    ASSERT_EQ(l.Prepare({kRecord.Header()}), 1);
    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 1);
    const std::vector<Row> rows = Rows(canvas, target);

    const struct {
        QString text;
        double x, y;
        int size;
    } header[] = {
        {"調査日", 18.0, 14.0, 10},        {"令和01年5月1日", 30.0, 13.7, 11},
        {"保険者番号", 68.0, 14.0, 10},    {"999995", 87.0, 13.7, 11},
        {"被保険者番号", 108.0, 14.0, 10}, {"0000000123", 131.0, 13.7, 11},
        {"No.", 173.0, 14.0, 10},          {"1 / 1", 180.0, 13.5, 11},
    };
    // The calls are compared by index, so the header has to be drawn first and in the order of the
    // table, with each label directly before its value.
    const std::vector<Drawn> texts = Calls(canvas, target, Kind::Text);
    ASSERT_GE(texts.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(texts[i].call.text, header[i].text);
        EXPECT_NEAR(texts[i].x, header[i].x, kTolerance) << i;
        EXPECT_NEAR(texts[i].y, header[i].y, kTolerance) << i;
        EXPECT_EQ(texts[i].call.fontSize, header[i].size) << i;
        EXPECT_EQ(texts[i].call.fontName, "ＭＳ Ｐゴシック") << i;
    }
    // The four values are underlined at 18.0 mm by their width on the canvas.
    const std::vector<Drawn> lines = Calls(canvas, target, Kind::Line);
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Labels and values alternate, so the values are at the odd indexes 1, 3, 5 and 7.
        const Drawn& value = texts[2 * i + 1];
        EXPECT_EQ(lines[i].call.x, value.call.x);
        EXPECT_NEAR(lines[i].y, 18.0, kTolerance);
        EXPECT_EQ(lines[i].call.y2, lines[i].call.y);
        platform::TextMeasurer m(kScreenDpi);
        m.SetFont("ＭＳ Ｐゴシック", 11);
        // The expected width is measured here at the screen's resolution and rounded, as the
        // canvas takes whole pixels. The underline therefore follows the length of the text and is
        // not a fixed length.
        EXPECT_EQ(lines[i].call.x2 - lines[i].call.x, std::lround(m.Width(value.call.text)))
            << value.call.text.toStdString();
    }

    // No general situation: the title at 22.0, bold, the list from 29.0.
    const Row* title = FindRow(rows, "認定調査票(特記事項)");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->x, 11.0, kTolerance);
    EXPECT_NEAR(title->y, 22.0, kTolerance);
    for (const Drawn& t : texts)
        if (t.call.text == "認定調査票(特記事項)") {
            EXPECT_TRUE(t.call.styles.bold);
            EXPECT_EQ(t.call.fontSize, 13);
        }
    const Row* first = FindRow(rows, "１　身体機能・起居動作");
    ASSERT_TRUE(first);
    // The list begins 7 mm below the title, 22.0 + 7.0, and a heading's text sits 2.0 mm below the
    // top of its group.
    EXPECT_NEAR(first->y, 29.0 + 2.0, kTolerance);
    EXPECT_NEAR(first->x, 13.5, kTolerance);
    // Each heading followed by "特記事項なし" on a rule, group 4's taller.
    double y = 29.0;
    int empty = 0;
    for (const Row& row : rows) {
        if (row.text != "特記事項なし")
            continue;
        ++empty;
        // Here y moves from the top of a group to its "特記事項なし": 29.0 + 8.0 = 37.0 for group 1,
        // then 5.3 for that line gives 42.3 as the top of group 2. Group 4 needs 1.9 mm more for
        // its third line of items. The sum uses the nominal sizes, not the measured rows, so pixel
        // rounding does not add up over the groups.
        y += empty == 4 ? 9.9 : 8.0;
        EXPECT_NEAR(row.y, y, kTolerance) << empty;
        EXPECT_NEAR(row.x, 16.5, kTolerance);
        y += 5.3;
    }
    EXPECT_EQ(empty, 7);
    const Row* footer = FindRow(rows, "※ 本用紙に収まらない場合は、適宜用紙を追加して下さい");
    ASSERT_TRUE(footer);
    EXPECT_NEAR(footer->x, 98.0, kTolerance);
    EXPECT_NEAR(footer->y, 281.0, kTolerance);
}

TEST(TsukikagePageTest, EveryGroupHeadingWithItsItemList) {
    Layout l;
    l.Prepare({kRecord.Header()});
    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 1);
    const std::vector<Drawn> texts = Calls(canvas, target, Kind::Text);
    // The positions depend on the length of the heading and the number of item lines: a single
    // line sits at 2.0 mm, level with the heading's text, and two or three begin at 1.5 mm and
    // follow at 2.5 mm.
    const struct {
        int group;
        double listX;
        std::vector<double> listY; // from the heading's y
    } cases[] = {
        {1, 65.0, {1.5, 4.0}},      {2, 47.0, {1.5, 4.0}}, {3, 47.0, {1.5, 4.0}},
        {4, 57.0, {1.5, 4.0, 6.5}}, {5, 63.0, {2.0}},      {6, 54.0, {2.0}},
        {7, 54.0, {2.0}},
    };
    for (const auto& c : cases) {
        const QString title = print::tsukikage::KomokuTitle(c.group);
        const QStringList items = print::tsukikage::KomokuItemLines(c.group);
        ASSERT_EQ(items.size(), static_cast<qsizetype>(c.listY.size()));
        // The heading is found by its text, and its item lines must be the very next calls. The
        // check after the loop covers both a heading that was not found and an item index past the
        // end.
        size_t at = 0;
        while (at < texts.size() && texts[at].call.text != title)
            ++at;
        ASSERT_LT(at + items.size(), texts.size()) << c.group;
        EXPECT_NEAR(texts[at].x, 13.5, kTolerance);
        EXPECT_EQ(texts[at].call.fontSize, 11);
        // Takes the heading's own 2.0 mm off again to get the top of the group, from which listY
        // is counted.
        const double y = texts[at].y - 2.0;
        for (size_t i = 0; i < c.listY.size(); ++i) {
            const Drawn& item = texts[at + 1 + i];
            EXPECT_EQ(item.call.text, items[static_cast<qsizetype>(i)]);
            EXPECT_EQ(item.call.fontSize, 7);
            EXPECT_NEAR(item.x, c.listX, kTolerance) << c.group;
            EXPECT_NEAR(item.y, y + c.listY[i], kTolerance) << c.group;
        }
    }
    EXPECT_EQ(print::tsukikage::KomokuTitle(1), "１　身体機能・起居動作");
    // The space at the end belongs to the line: the drawn text is compared with it exactly, so
    // trimming it would break the test above.
    EXPECT_TRUE(print::tsukikage::KomokuItemLines(2)[0].endsWith("2-10 上衣の着脱 "));
    EXPECT_EQ(print::tsukikage::KomokuItemLines(2)[1], "2-11 ズボン等の着脱、2-12 外出頻度 ");
}

TEST(TsukikagePageTest, NoteLinesFromTheLabelAndTheLabelColumn) {
    Layout l;
    // A line of text runs from 26.5 to about 195.5 mm, 169 mm. A hundred characters of about 3.5
    // mm need some 350 mm, hence the three lines expected below.
    l.Prepare({kRecord.Header(), ItemLine("0101", Kanji(100))});
    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 1);
    const std::vector<Row> rows = Rows(canvas, target);
    std::vector<Row> noteRows;
    for (const Row& row : rows)
        if (row.text.contains(QChar(0x6F22)))
            noteRows.push_back(row);
    ASSERT_EQ(noteRows.size(), 3u);
    EXPECT_TRUE(noteRows[0].text.startsWith("(1-1)" + QString(QChar(0x6F22))));
    EXPECT_NEAR(noteRows[0].x, 16.5, kTolerance);
    // The first line starts with the label at 16.5 and the others are indented by the label column
    // of 10 mm, so the text lines up under itself.
    EXPECT_NEAR(noteRows[1].x, 26.5, kTolerance);
    EXPECT_NEAR(noteRows[2].x, 26.5, kTolerance);
    EXPECT_NEAR(noteRows[1].y - noteRows[0].y, 5.3, kTolerance);
    // The note's text, every character once, in order.
    QString text;
    for (const Row& row : noteRows)
        text += row.text;
    // The label mark is part of the parsed note but is not drawn, so it does not appear here.
    EXPECT_EQ(text, "(1-1)" + Kanji(100));

    // A full line is spread to end near 195.5 mm; its last character's
    // cell starts within one character of it.
    std::vector<Drawn> chars;
    // Note text is drawn character by character. This picks the characters of the second line by
    // their height, because that line is full, while the third holds only the rest.
    for (const Drawn& d : Calls(canvas, target, Kind::Text))
        if (std::abs(d.y - noteRows[1].y) < 0.1)
            chars.push_back(d);
    ASSERT_FALSE(chars.empty());
    // A cell is about 3.5 mm wide, so one that starts between 191.5 and 192.0 ends close to 195.5.
    EXPECT_GT(chars.back().x, 195.5 - 4.0);
    EXPECT_LT(chars.back().x, 195.5 - 3.5);
    // Each line is underlined 1 mm above the next line's top.
    const std::vector<Drawn> rules = Calls(canvas, target, Kind::Line);
    int underNote = 0;
    for (const Drawn& rule : rules)
        if (std::abs(rule.y - (noteRows[0].y + 5.3 - 1.0)) < kTolerance) {
            ++underNote;
            EXPECT_NEAR(rule.x, 16.0, kTolerance);
            EXPECT_NEAR(rule.x2, 196.0, kTolerance);
        }
    EXPECT_EQ(underNote, 1);
}

TEST(TsukikagePageTest, SpreadingIsAtMostTenPercent) {
    Layout l;
    // Three characters fill only a small part of the line. Spread without a limit, they would
    // stand far apart across the whole width.
    l.Prepare({kRecord.Header(), ItemLine("0101", Kanji(3))});
    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 1);
    std::vector<Drawn> kanji;
    for (const Drawn& d : Calls(canvas, target, Kind::Text))
        if (d.call.text == QString(QChar(0x6F22)))
            kanji.push_back(d);
    ASSERT_EQ(kanji.size(), 3u);
    platform::TextMeasurer m(kScreenDpi);
    m.SetFont("ＭＳ Ｐゴシック", 10);
    const double charMm = m.CharWidth(QChar(0x6F22)) / kScreenPxPerMm;
    // The step from one character to the next is the measured width plus a tenth: about 3.5 mm
    // becomes about 3.8.
    EXPECT_NEAR(kanji[1].x - kanji[0].x, charMm * 1.1, kTolerance);
}

TEST(TsukikagePageTest, ThreePages) {
    Layout l;
    ASSERT_EQ(l.Prepare(ShortNotes(100), {"家族と同居している。"}), 3);
    const print::DrawTarget target = Preview();
    const RecordingCanvas page2 = Draw(l.layout, 2);
    const std::vector<Row> rows = Rows(page2, target);
    const Row* number = FindRow(rows, "2 / 3");
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->x, 180.0, kTolerance);
    EXPECT_NEAR(number->y, 13.5, kTolerance);
    // The header has four underlines, so the one of the page number is picked by its start at
    // 180.0 as well as by its height.
    bool underlined = false;
    for (const Drawn& line : Calls(page2, target, Kind::Line))
        underlined |= std::abs(line.x - 180.0) < kTolerance && std::abs(line.y - 18.0) < kTolerance;
    EXPECT_TRUE(underlined);
    EXPECT_TRUE(Calls(page2, target, Kind::Rectangle).empty()) << "no general situation";
    EXPECT_FALSE(FindRow(rows, "家族と同居している。"));
    const Row* title = FindRow(rows, "認定調査票(特記事項)");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->y, 22.0, kTolerance);
    // The first entry after the title: a note line at 29.0.
    size_t at = 0;
    // FindRow returns a pointer into rows, so comparing addresses gives the index of the title.
    // The vector must not change between the two.
    while (at < rows.size() && &rows[at] != title)
        ++at;
    ASSERT_LT(at + 1, rows.size());
    // The page continues group 1 without repeating its heading, so the note stands at the very top
    // of the list, without the 2.0 mm a heading's text would have.
    EXPECT_TRUE(rows[at + 1].text.startsWith("(1-")) << rows[at + 1].text.toStdString();
    EXPECT_NEAR(rows[at + 1].y, 29.0, kTolerance);
    // Page 1 has the block, page 3 neither.
    EXPECT_EQ(Calls(Draw(l.layout, 1), target, Kind::Rectangle).size(), 1u);
    EXPECT_TRUE(FindRow(Rows(Draw(l.layout, 3), target), "3 / 3"));
}

TEST(TsukikagePageTest, TheGeneralSituationBlockOnTheFirstPage) {
    Layout l;
    l.Prepare({kRecord.Header()}, {"家族と同居している。", "", "   ", "自宅に段差がある。"});
    // Lines that are empty or hold only spaces are dropped, so four given lines leave two, and the
    // block's height is reckoned from these two.
    EXPECT_EQ(l.layout.GeneralSituationLines,
              (QStringList{"家族と同居している。", "自宅に段差がある。"}))
        << "an empty line leaves no line";
    const double p = 13 / kScreenPxPerMm + 0.3; // 10 points: 13 pixels high
    EXPECT_NEAR(l.layout.GaiPitchMm, p, 1e-9);
    // The 11 mm are the gap of 4 before the title and the 7 from the title to the list. With p at
    // about 3.74 the room is 251.5 - 7.48 - 11 = 233.02 mm, and the list ends at 28.5 + 251.5 =
    // 280.0, just above the footer at 281.0.
    EXPECT_NEAR(l.layout.FirstPageRoomMm, 251.5 - 2 * p - 11, 1e-9);

    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 1);
    const std::vector<Row> rows = Rows(canvas, target);
    // Whatever follows the block moves down with its number of lines: for two lines the title
    // lands at 28.5 + 7.48 + 4 = 39.98 and the first heading's text at 48.98, against 22.0 and
    // 31.0 on a page without the block.
    const struct {
        QString text;
        double x, y;
    } expected[] = {
        {"調査対象者の家族状況、調査対象者の居住環境（外出が困難になるなど日常生活に支障となるよ"
         "うな環境の有無）、日常的に使用する",
         16.5, 22.0},
        {"機器・器械の有無等について特記すべき事項を記入してください。", 16.5, 25.3},
        {"家族と同居している。", 16.5, 28.5 + 1.3},
        {"自宅に段差がある。", 16.5, 28.5 + 1.3 + p},
        {"認定調査票(特記事項)", 11.0, 28.5 + 2 * p + 4},
        {"１　身体機能・起居動作", 13.5, 28.5 + 2 * p + 4 + 7 + 2},
    };
    for (const auto& e : expected) {
        const Row* row = FindRow(rows, e.text);
        ASSERT_TRUE(row) << e.text.toStdString();
        EXPECT_NEAR(row->x, e.x, kTolerance) << e.text.toStdString();
        EXPECT_NEAR(row->y, e.y, kTolerance) << e.text.toStdString();
    }
    for (const Drawn& t : Calls(canvas, target, Kind::Text))
        if (t.call.text.startsWith("調査対象者") || t.call.text.startsWith("機器")) {
            EXPECT_EQ(t.call.fontSize, 9);
        }
    const std::vector<Drawn> frames = Calls(canvas, target, Kind::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0].x, 15.0, kTolerance);
    EXPECT_NEAR(frames[0].y, 29.0, kTolerance);
    EXPECT_NEAR(frames[0].x2, 196.5, kTolerance);
    // With two lines the frame ends at about 37.8, between the last line of the block, which
    // starts at about 33.5, and the title at about 40.0.
    EXPECT_NEAR(frames[0].y2, 28.5 + 0.8 + 2 * p + 1, kTolerance);
    EXPECT_FALSE(frames[0].call.brushClear);
    EXPECT_EQ(frames[0].call.brushColor, QColor(Qt::white));
}

TEST(TsukikagePageTest, AGeneralSituationTallerThanTheFirstPageLosesNoLine) {
    Layout l;
    QStringList gaikyo;
    for (int i = 1; i <= 150; ++i)
        gaikyo << QStringLiteral("概況%1行目").arg(i);
    const int pages = l.Prepare(ShortNotes(3), gaikyo);
    const print::DrawTarget target = Preview();
    QStringList drawn;
    int titlePage = 0;
    int firstNotePage = 0;
    for (int page = 1; page <= pages; ++page) {
        for (const Row& row : Rows(Draw(l.layout, page), target)) {
            if (row.text.startsWith("概況")) {
                drawn << row.text;
                // A line of 10 points is about 3.5 mm high, so its lower edge is compared with the
                // top of the footer.
                EXPECT_LT(row.y + 3.5, 281.0) << "clear of the footer";
            }
            // Page numbers start at 1, so 0 stands for "not found yet" and the first page with the
            // title is the one kept.
            if (row.text == "認定調査票(特記事項)" && !titlePage)
                titlePage = page;
            if (row.text.startsWith("(1-") && !firstNotePage)
                firstNotePage = page;
        }
    }
    // Comparing the whole list shows at once that no line is lost, repeated or out of order where
    // a page ends.
    EXPECT_EQ(drawn, gaikyo);
    // 150 lines of 3.74 mm: 66 on page 1, the other 84 (314 mm) on pages 2
    // and 3, then the title and the list.
    EXPECT_EQ(titlePage, 3);
    EXPECT_EQ(firstNotePage, 3);
    EXPECT_EQ(pages, 3);
}

TEST(TsukikagePageTest, ALongNoteLosesNoLine) {
    Layout l;
    // At 14 points a line holds about 32 characters: over 60 lines, more
    // than a page.
    l.layout.Settings.bunFontSize = 14;
    // The sentence has 28 characters, so a hundred of them make 2800, cut to the 2000 a note can
    // hold. A longer text would be shortened on reading and the comparison at the end would fail.
    const QString text = QStringLiteral("右上肢に麻痺があり、日常生活では左手を主に使用している。")
                             .repeated(100)
                             .left(2000);
    const int pages =
        l.Prepare({kRecord.Header(), ItemLine("0101", text), ItemLine("0202", "次の特記事項")});
    // Notes holds the broken lines, not the two notes given: 2000 characters at about 32 a line
    // make some 63.
    EXPECT_GE(l.layout.Notes.size(), 60);
    EXPECT_EQ(pages, 3);
    const print::DrawTarget target = Preview();
    const double textX = 16.5 + print::tsukikage::NoteLabelColumnMm(14);
    QString drawn;
    for (int page = 1; page <= pages; ++page) {
        double lowest = 0;
        // The range of heights leaves out the header, the title and the footer. Within it, a row
        // belongs to a note if it opens with the label's parenthesis or starts at the text column.
        // Headings at 13.5 and "特記事項なし" at 16.5 meet neither condition.
        for (const Row& row : Rows(Draw(l.layout, page), target))
            if (row.y > 28 && row.y < 280 &&
                (row.text.startsWith("(") || std::abs(row.x - textX) < kTolerance)) {
                drawn += row.text;
                lowest = std::max(lowest, row.y);
            }
        // The note starts under its heading on page 1 and fills every page
        // before the last: none of them more than half empty.
        if (page < pages) {
            // The limit is 22 + 129 = 151 mm. A layout that moved the whole note to a new page
            // would leave page 1 nearly empty and fail here.
            EXPECT_GT(lowest, 22.0 + (280.0 - 22.0) / 2) << "page " << page;
        }
    }
    EXPECT_EQ(drawn, "(1-1)" + text + "(2-2)次の特記事項");
}

// The height of a character's white cell in mm at the screen's resolution,
// measured apart from the layout.
double CellHeightMm(int size) {
    QFont font = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), size);
    // The size is set in pixels so that the result does not depend on the resolution of the
    // machine's own screen. At 96 dpi 10 points are 13.3 pixels, rounded to 13.
    font.setPixelSize(static_cast<int>(std::lround(size * kScreenDpi / 72.0)));
    return QFontMetricsF(font).height() / kScreenPxPerMm;
}

// At every notes size the tests try, small to large, each character's cell
// stays between the rule above its line and the rule under it, and the
// item label ends before the text after it begins. 10 points keeps the
// form's 5.3 mm pitch and 10 mm label column.
TEST(TsukikagePageTest, NoteLinesClearOfTheirRulesAndLabelsAtEveryFontSize) {
    for (const int size : {8, 10, 14, 20}) {
        SCOPED_TRACE(testing::Message() << size << " pt");
        Layout l;
        l.layout.Settings.bunFontSize = size;
        // The notes cover different cases: one that wraps over several lines, a short one with a
        // wide label, and one with full-width brackets and punctuation.
        l.Prepare({kRecord.Header(), ItemLine("0101", Kanji(150)), ItemLine("0415", "短い"),
                   ItemLine("0212", QStringLiteral("（括弧）と、読点。") + Kanji(40))});
        const print::DrawTarget target = Preview();
        const RecordingCanvas canvas = Draw(l.layout, 1);
        std::vector<double> rules;
        // The rules of the list run from 16 to 196 mm. The span tells them apart from the header's
        // underlines, which are only as wide as their values.
        for (const Drawn& d : Calls(canvas, target, Kind::Line))
            if (std::abs(d.x - 16.0) < kTolerance && std::abs(d.x2 - 196.0) < kTolerance)
                rules.push_back(d.y);
        ASSERT_FALSE(rules.empty());
        const double cell = CellHeightMm(size);
        const double pitch = print::tsukikage::NoteLinePitchMm(size);
        if (size == 10) {
            EXPECT_DOUBLE_EQ(pitch, 5.3);
            EXPECT_DOUBLE_EQ(print::tsukikage::NoteLabelColumnMm(size), 10.0);
        }
        platform::TextMeasurer measurer(kScreenDpi);
        measurer.SetFont(QStringLiteral("ＭＳ Ｐゴシック"), size);
        int noteCharacters = 0;
        const std::vector<Drawn> texts = Calls(canvas, target, Kind::Text);
        for (size_t i = 0; i < texts.size(); ++i) {
            const Drawn& d = texts[i];
            // The size alone is not enough: at 10 points the labels of the header have the same
            // size, and the height excludes them.
            if (d.call.fontSize != size || d.y < 28)
                continue;
            ++noteCharacters;
            // Every rule on the page is tried, not just the nearest. A rule that only touches the
            // edge of the cell does not count as crossing it.
            for (const double rule : rules)
                EXPECT_FALSE(rule > d.y && rule < d.y + cell)
                    << d.call.text.toStdString() << " at " << d.y << " crosses the rule at "
                    << rule;
            // A rule has to lie one millimetre less than the line pitch below the top of the
            // character, at 10 points 5.3 - 1.0 = 4.3 mm. The pitch grows with the font, so this
            // holds for large sizes too.
            EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](double rule) {
                return std::abs(rule - (d.y + pitch - 1.0)) < kTolerance;
            })) << "its own rule under it";
            // The label's closing parenthesis ends before the text (at 10
            // points the widest labels, such as (4-15), leave about 0.4 mm).
            if (d.call.text == ")" && i + 1 < texts.size() &&
                std::abs(texts[i + 1].y - d.y) < 0.01) {
                EXPECT_LT(d.x + measurer.Width(u")") / kScreenPxPerMm, texts[i + 1].x);
            }
        }
        // The first note alone has 150 characters. Without this count the loop would also pass if
        // the filter matched nothing.
        EXPECT_GT(noteCharacters, 150);
    }
}

TEST(TsukikagePageTest, APageBeyondTheCountShowsHeaderTitleAndFooter) {
    Layout l;
    // Three notes fill one page, so page 5 has no entries. Drawing it must still work, and the
    // number is shown as asked for, "5 / 1".
    ASSERT_EQ(l.Prepare(ShortNotes(3)), 1);
    const print::DrawTarget target = Preview();
    const RecordingCanvas canvas = Draw(l.layout, 5);
    const std::vector<Row> rows = Rows(canvas, target);
    EXPECT_TRUE(FindRow(rows, "5 / 1"));
    EXPECT_TRUE(FindRow(rows, "認定調査票(特記事項)"));
    EXPECT_TRUE(FindRow(rows, "※ 本用紙に収まらない場合は、適宜用紙を追加して下さい"));
    EXPECT_EQ(rows.size(), 10u) << "eight header texts, the title, the footer";
    EXPECT_EQ(Calls(canvas, target, Kind::Line).size(), 4u) << "the four underlines only";
}

TEST(TsukikagePageTest, ANewNotesFontBreaksTheNotesAgain) {
    Layout l;
    const QStringList record = ShortNotes(60);
    const int before = l.Prepare(record);
    // Longer notes break into more lines at the larger size.
    QStringList longer = record;
    // Starts at 1 because the first line is the header, whose fields are read by position.
    for (int i = 1; i < longer.size(); ++i)
        longer[i] += Kanji(30);
    l.layout.Settings.bunFontSize = 10;
    const int small = l.Prepare(longer);
    // A new size takes effect through the next Prepare, which breaks the notes and counts the
    // pages afresh. The total drawn in the header must be the one from this last call.
    l.layout.Settings.bunFontSize = 16;
    const int large = l.Prepare(longer);
    // Sixty lines of 5.3 mm are 318 mm, more than the 251 mm or so of one page.
    EXPECT_EQ(before, 2);
    EXPECT_GT(large, small);
    const std::vector<Row> rows = Rows(Draw(l.layout, 1), Preview());
    EXPECT_TRUE(FindRow(rows, QStringLiteral("1 / %1").arg(large)));
    for (const Drawn& d : Calls(Draw(l.layout, 1), Preview(), Kind::Text))
        if (d.call.text == QString(QChar(0x6F22))) {
            EXPECT_EQ(d.call.fontSize, 16);
        }
}

TEST(TsukikagePageTest, OffsetsMoveEverythingOnThePreviewAndOnPaper) {
    // Positive offsets move to the right and down. Preview and paper are both tried because their
    // resolutions differ while the shift in mm must be the same.
    const struct {
        const char* what;
        double offsetX, offsetY;
        print::DrawTarget target;
    } cases[] = {
        {"down 3 mm, preview", 0, 3.0, Preview()},  {"down 3 mm, paper", 0, 3.0, Printer()},
        {"up 3 mm, paper", 0, -3.0, Printer()},     {"right 3 mm, preview", 3.0, 0, Preview()},
        {"right 1.5 mm, paper", 1.5, 0, Printer()},
    };
    for (const auto& c : cases) {
        Layout plain, moved;
        const QStringList record = ShortNotes(5);
        plain.Prepare(record, {"概況"});
        moved.layout.Settings.offsetXMm = c.offsetX;
        moved.layout.Settings.offsetYMm = c.offsetY;
        moved.Prepare(record, {"概況"});
        const RecordingCanvas a = Draw(plain.layout, 1, c.target);
        const RecordingCanvas b = Draw(moved.layout, 1, c.target);
        // Both layouts get the same record, so their calls correspond one to one, and the loop
        // below can compare them by index.
        ASSERT_EQ(a.calls.size(), b.calls.size()) << c.what;
        const double px = c.target.pxPerMmX;
        for (size_t i = 0; i < a.calls.size(); ++i) {
            const auto& p = a.calls[i];
            const auto& q = b.calls[i];
            // A rectangle keeps its position in rect, the other kinds in x and y.
            const QPoint pa = p.kind == Kind::Rectangle ? p.rect.topLeft() : QPoint(p.x, p.y);
            const QPoint qa = q.kind == Kind::Rectangle ? q.rect.topLeft() : QPoint(q.x, q.y);
            // Both positions are rounded to whole pixels on their own, so their distance can be
            // off by up to one. At 600 dpi 3 mm are 70.87 pixels, which shows as 70 or 71.
            EXPECT_NEAR(qa.x() - pa.x(), c.offsetX * px, 1.01) << c.what << " call " << i;
            EXPECT_NEAR(qa.y() - pa.y(), c.offsetY * px, 1.01) << c.what << " call " << i;
        }
    }
}

// The farthest offsets control.ini or the dialog can give still leave every
// line, frame and text of a full page on the sheet.
TEST(TsukikagePageTest, TheFarthestOffsetsKeepThePageOnTheSheet) {
    // 1000 mm is far more than the sheet allows, so the functions return their limit in that
    // direction. The test thus follows the limits without repeating their values.
    const struct {
        const char* what;
        double offsetX, offsetY;
    } cases[] = {
        {"right", print::tsukikage::KeepOffsetXOnSheet(1000), 0},
        {"left", print::tsukikage::KeepOffsetXOnSheet(-1000), 0},
        {"down", 0, print::tsukikage::KeepOffsetYOnSheet(1000)},
        {"up", 0, print::tsukikage::KeepOffsetYOnSheet(-1000)},
    };
    const print::DrawTarget paper = Printer();
    const double px = paper.pxPerMmX;
    for (const auto& c : cases) {
        Layout l;
        l.layout.Settings.offsetXMm = c.offsetX;
        l.layout.Settings.offsetYMm = c.offsetY;
        l.Prepare(ShortNotes(40), {"概況の一行目", "概況の二行目"});
        const RecordingCanvas canvas = Draw(l.layout, 1, paper);
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        // Widens the box around what has been drawn so far, in mm. The extreme starting values
        // make the first call set all four sides.
        const auto take = [&](double x1, double y1, double x2, double y2) {
            left = std::min(left, x1 / px);
            right = std::max(right, x2 / px);
            top = std::min(top, y1 / px);
            bottom = std::max(bottom, y2 / px);
        };
        for (const auto& call : canvas.calls) {
            if (call.kind == Kind::Rectangle)
                take(call.rect.left(), call.rect.top(), call.rect.right(), call.rect.bottom());
            else if (call.kind == Kind::Line)
                take(std::min(call.x, call.x2), std::min(call.y, call.y2),
                     std::max(call.x, call.x2), std::max(call.y, call.y2));
            else if (call.kind == Kind::Text) {
                // A text call records only its corner, so its extent is worked out: the measured
                // width, and the font size in pixels as the height, for 11 points 11 * 600 / 72 =
                // 91.7.
                platform::TextMeasurer measurer(600);
                measurer.SetFont(call.fontName, call.fontSize);
                take(call.x, call.y, call.x + measurer.Width(call.text),
                     call.y + call.fontSize * 600 / 72.0);
            }
        }
        EXPECT_GE(left, 0) << c.what;
        // 210 by 297 mm is a sheet of A4.
        EXPECT_LE(right, 210) << c.what;
        EXPECT_GE(top, 0) << c.what;
        EXPECT_LE(bottom, 297) << c.what;
    }
}

TEST(TsukikagePageTest, PaperPensAndThePrintersPhysicalOffset) {
    Layout l;
    l.layout.Settings.lineGai = 5;
    l.layout.Settings.lineBun = 3;
    l.Prepare(ShortNotes(2), {"概況"});
    // The two values are the corner of the area the printer can reach, from which its coordinates
    // are counted. The frame at 15.0 and 29.0 mm on the sheet is therefore drawn at 11.0 and 24.0.
    const print::DrawTarget paper = Printer(4.0, 5.0);
    const RecordingCanvas onPaper = Draw(l.layout, 1, paper);
    const RecordingCanvas onScreen = Draw(l.layout, 1);

    const std::vector<Drawn> frames = Calls(onPaper, paper, Kind::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].call.penWidth, 5);
    // Sheet positions less the printable area's corner.
    EXPECT_NEAR(frames[0].x, 15.0 - 4.0, 0.01);
    EXPECT_NEAR(frames[0].y, 29.0 - 5.0, 0.01);
    const std::vector<Drawn> lines = Calls(onPaper, paper, Kind::Line);
    // The underlines, the rules under two notes and six "特記事項なし".
    ASSERT_EQ(lines.size(), 4u + 2 + 6);
    // The first four are the header's underlines, which stay one pixel wide. The lineBun setting
    // applies to the rules of the list, and lineGai to the frame above.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].call.penWidth, i < 4 ? 1 : 3) << i;
    // The same settings are in force here, but on the preview the pens stay one pixel wide.
    for (const auto& call : onScreen.calls)
        EXPECT_EQ(call.penWidth, 1);
    // Texts are drawn on white cells.
    for (const auto& call : onPaper.calls)
        if (call.kind == Kind::Text) {
            EXPECT_FALSE(call.brushClear);
            EXPECT_EQ(call.brushColor, QColor(Qt::white));
        }
}

} // namespace
} // namespace tokki::test::tsukikage
