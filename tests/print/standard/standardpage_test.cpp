// The page of the standard form drawn on a recording canvas at 96 pixels
// per inch: texts exactly, positions in mm within a pixel.
#include "base/eradate.h"
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/standard/standardsheet.h"
#include "printfixtures.h"
#include "testing/recordingcanvas.h"

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using platform::RecordingCanvas;
using print::kLabelMark;

constexpr double kDpi = 96;
constexpr double kPxPerMm = kDpi / 25.4;

struct Page {
    explicit Page(const QStringList& fileLines) : layout(measurer, kPxPerMm) {
        data = print::ParsePrintData(fileLines);
        layout.Layout(data);
    }
    RecordingCanvas Draw(int page) {
        RecordingCanvas canvas(kDpi);
        layout.DrawPage(page, canvas, {kPxPerMm, kPxPerMm});
        return canvas;
    }
    platform::TextMeasurer measurer{kDpi};
    print::standard::StandardSheet layout;
    print::PrintData data;
};

// The texts drawn at x with their y in mm, in order (one character a call
// for the notes, so note lines are taken by their first character's x).
struct Drawn {
    QString text;
    double xMm;
    double yMm;
};
std::vector<Drawn> TextsOf(const RecordingCanvas& canvas) {
    std::vector<Drawn> out;
    for (const auto& c : canvas.calls)
        if (c.kind == RecordingCanvas::Kind::Text)
            out.push_back({c.text, c.x / kPxPerMm, c.y / kPxPerMm});
    return out;
}

// Heading blocks and note lines as (text, y): consecutive note characters on
// one y are joined.
std::vector<std::pair<QString, double>> Rows(const RecordingCanvas& canvas) {
    std::vector<std::pair<QString, double>> rows;
    for (const Drawn& d : TextsOf(canvas)) {
        if (d.yMm < 30)
            continue; // header and title
        if (!rows.empty() && std::abs(rows.back().second - d.yMm) < 0.01 && d.text.size() == 1)
            rows.back().first += d.text;
        else
            rows.push_back({d.text, d.yMm});
    }
    return rows;
}

TEST(StandardPageTest, HeaderAndTitleStandWhereTheFormHasThem) {
    Page page({HeaderLine("20130521")});
    const std::vector<Drawn> texts = TextsOf(page.Draw(1));
    ASSERT_GE(texts.size(), 5u);
    const struct {
        QString text;
        double x, y;
    } expected[] = {
        {"調査日 2013年05月21日　", 20, 18},  {"保険者番号 999995", 80, 18},
        {"被保険者番号 0000000123", 120, 18}, {"1/1 ページ", 180, 18},
        {"認定調査票(特記事項)", 20, 24},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_NEAR(texts[i].xMm, expected[i].x, 0.2);
        EXPECT_NEAR(texts[i].yMm, expected[i].y, 0.2);
    }
    const RecordingCanvas canvas = page.Draw(1);
    EXPECT_EQ(canvas.calls[0].fontName, "ＭＳ ゴシック");
    EXPECT_EQ(canvas.calls[0].fontSize, 11);
    EXPECT_EQ(canvas.calls[4].fontSize, 16);
}

TEST(StandardPageTest, NoNotesGiveOnePageOfSevenEmptyGroupsIn70mm) {
    Page page({HeaderLine()});
    EXPECT_EQ(page.layout.PageCount, 1);
    EXPECT_EQ(page.layout.NotesBox().LineData,
              (QStringList{"M1NO", "M2NO", "M3NO", "M4NO", "M5NO", "M6NO", "M7NO"}));
    const auto rows = Rows(page.Draw(1));
    ASSERT_EQ(rows.size(), 14u);
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(rows[2 * g].first, print::standard::GroupHeading(g + 1));
        EXPECT_NEAR(rows[2 * g].second, 34 + 10 * g, 0.2);
        EXPECT_EQ(rows[2 * g + 1].first, "　　記述なし");
        EXPECT_NEAR(rows[2 * g + 1].second, 39 + 10 * g, 0.2);
    }
}

TEST(StandardPageTest, NotesOnlyInGroupThree) {
    Page page({HeaderLine(), ItemLine("0302", "日課を理解している。")});
    const auto rows = Rows(page.Draw(1));
    const std::vector<std::pair<QString, double>> expected = {
        {print::standard::GroupHeading(1), 34},     {"　　記述なし", 39},
        {print::standard::GroupHeading(2), 44},     {"　　記述なし", 49},
        {print::standard::GroupHeading(3), 54},     {print::standard::GroupItemRows(3)[0], 59},
        {print::standard::GroupItemRows(3)[1], 64}, {"(3-2)日課を理解している。", 69},
        {print::standard::GroupHeading(4), 74},     {"　　記述なし", 79},
        {print::standard::GroupHeading(5), 84},     {"　　記述なし", 89},
        {print::standard::GroupHeading(6), 94},     {"　　記述なし", 99},
        {print::standard::GroupHeading(7), 104},    {"　　記述なし", 109},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].first) << i;
        EXPECT_NEAR(rows[i].second, expected[i].second, 0.2) << i;
    }
    // Item rows 3 mm in, in the gothic 10 points; the empty groups in the
    // proportional mincho with a dotted rule under them.
    const RecordingCanvas canvas = page.Draw(1);
    bool sawRow = false;
    int dottedRules = 0;
    for (const auto& c : canvas.calls) {
        if (c.text == print::standard::GroupItemRows(3)[0]) {
            sawRow = true;
            EXPECT_NEAR(c.x / kPxPerMm, 23, 0.2);
            EXPECT_EQ(c.fontName, "ＭＳ ゴシック");
            EXPECT_EQ(c.fontSize, 10);
        }
        if (c.text == "　　記述なし") {
            EXPECT_EQ(c.fontName, "ＭＳ Ｐ明朝");
        }
        if (c.kind == RecordingCanvas::Kind::Line) {
            EXPECT_EQ(c.penStyle, platform::PenStyle::Dot);
            // Under the characters: 0.1 mm below the text's top plus the
            // height of 10-point characters (13 pixels at 96 per inch).
            bool underRow = false;
            for (const double top : {39, 49, 69, 79, 89, 99, 109})
                underRow = underRow || c.y == std::lround((top + 0.1) * kPxPerMm) + 13;
            EXPECT_TRUE(underRow) << c.y;
            EXPECT_EQ(c.y2, c.y);
            EXPECT_NEAR(c.x / kPxPerMm, 17, 0.2);
            EXPECT_NEAR(c.x2 / kPxPerMm, 192, 0.2);
            ++dottedRules;
        }
    }
    EXPECT_TRUE(sawRow);
    EXPECT_EQ(dottedRules, 7); // six empty groups and one note line
}

TEST(StandardPageTest, GroupFourNotesFollowATwentyMillimetreBlock) {
    Page page({HeaderLine(), ItemLine("0412", "物忘れ。"), ItemLine("0501", "服薬。")});
    const auto rows = Rows(page.Draw(1));
    auto find = [&](const QString& text) {
        for (const auto& r : rows)
            if (r.first == text)
                return r.second;
        return -1.0;
    };
    const double heading4 = find(print::standard::GroupHeading(4));
    EXPECT_NEAR(find("(4-12)物忘れ。") - heading4, 20, 0.2);
    EXPECT_NEAR(find("(5-1)服薬。") - find(print::standard::GroupHeading(5)), 10, 0.2);
}

TEST(StandardPageTest, PageNumbersAndPagesBeyondTheLayout) {
    Page page(RecordLines(100, "各ページに自分の記述がある。"));
    ASSERT_EQ(page.layout.PageCount, 3);
    EXPECT_EQ(TextsOf(page.Draw(2))[3].text, "2/3 ページ");
    // A page the layout does not have: header and title, no entries.
    const std::vector<Drawn> beyond = TextsOf(page.Draw(5));
    EXPECT_EQ(beyond.size(), 5u);
}

TEST(StandardPageTest, SurveyDateInBothForms) {
    const struct {
        const char* date;
        bool era;
        QString text;
    } cases[] = {
        {"20130521", false, "調査日 2013年05月21日　"},
        {"20190501", true, "調査日 令和01年05月01日"},
        {"20190430", true, "調査日 平成31年04月30日"},
        {"19890107", true, "調査日 昭和64年01月07日"},
        {"19890108", true, "調査日 平成01年01月08日"},
        {"19261225", true, "調査日 昭和01年12月25日"},
        {"19120730", true, "調査日 大正01年07月30日"},
        {"19120729", true, "調査日 明治45年07月29日"},
        // Not a date: left out (the reading reports it).
        {"20130231", true, "調査日 "},
        {"2013ab21", false, "調査日 "},
    };
    for (const auto& c : cases) {
        const print::PrintData data = print::ParsePrintData({HeaderLine(c.date)});
        EXPECT_EQ(print::standard::SurveyDateText(data, c.era), c.text) << c.date;
    }
    EXPECT_TRUE(FormatEraDate(QDate(1867, 12, 31)).isEmpty());
}

} // namespace
} // namespace tokki::test
