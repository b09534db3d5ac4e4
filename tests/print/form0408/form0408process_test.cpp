// formprint-0408 run as a process: --pdf with the settings of control.ini,
// the words of the PDF where the sheet has them, the header digits read
// back by machine.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace tokki::test {
namespace {

const QString kProgram = QStringLiteral(TOKKI_PRINT_PROGRAM);

// Item 0412 comes before 0101 on purpose: the notes are expected in the order of the file, not of
// the item numbers. The two belong to different groups, so an empty line parts them.
QStringList Record() {
    return {HeaderLine("20130521"), ItemLine("0412", "物忘れが多い。"),
            ItemLine("0101", "右手に麻痺。")};
}

TEST(Form0408ProcessTest, FixedTextsAndNotesStandWhereTheSheetHasThem) {
    const PdfRun run(kProgram, Record());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const PdfInfo info = ReadPdfInfo(run.pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();
    // A y of NaN marks a word of the notes. Such a word is searched for from 88.3 mm down and only
    // its x is checked, to 0.3 mm; the fixed texts are checked in x and y to 1 mm.
    const struct {
        QString word;
        double x, y;
    } expected[] = {
        {"認定調査票(特記事項)", 70.0, 12.0},
        {"市区町村コード", 16.0, 21.0},
        {"対象者番号", 91.0, 21.0},
        {"調査日", 91.0, 29.0},
        {"１．身体機能・起居動作に関連する項目についての特記事項", 13.5, 37.0},
        {"７．日常生活自立度に関連する項目についての特記事項", 106.5, 72.8},
        {"※", 100.0, 278.0},
        // The notes: labels at 19.1 mm, texts at the label column.
        {"4-12", 19.1, std::nan("")},
        {"物忘れが多い。", 31.1, std::nan("")},
        {"1-1", 19.1, std::nan("")},
        {"右手に麻痺。", 31.1, std::nan("")},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.word.toStdString());
        // Labels such as 4-12 stand in the item lists too: notes are
        // looked for in the notes box.
        const std::optional<PdfWord> w = run.Word(e.word, std::isnan(e.y) ? 88.3 : 0);
        ASSERT_TRUE(w.has_value());
        EXPECT_NEAR(w->xMm, e.x, std::isnan(e.y) ? 0.3 : 1.0);
        if (!std::isnan(e.y)) {
            EXPECT_NEAR(w->yMm, e.y, 1.0);
        }
    }
    // The groups are one line apart: the second note two line pitches
    // below the first.
    const double pitch = (274.7 - 88.3 - 0.5 - 1.14) / 29;
    // The pitch is 184.76 / 29, about 6.37 mm, so the second note stands about 12.74 mm lower.
    // Both words can be dereferenced here because the loop above ends the test if one is missing.
    EXPECT_NEAR(run.Word("右手に麻痺。")->yMm - run.Word("物忘れが多い。")->yMm, 2 * pitch, 0.1);
}

TEST(Form0408ProcessTest, CalibrationOfControlIniReachesThePdf) {
    // One run without settings serves as the reference for all four cases, so only differences
    // between two PDFs are compared and the exact place of a word does not matter.
    const PdfRun plain(kProgram, Record());
    ASSERT_EQ(plain.result.exitCode, 0) << plain.result.standardError.toStdString();
    const struct {
        const char* name;
        QStringList ini;
        double dx, dy; // the shifts in mm
        double xBai, yBai;
    } cases[] = {
        {"x_offset 1", {"[Print]", "x_offset=1"}, 1.0, 0, 1, 1},
        {"y_offset -1.5", {"[Print]", "y_offset=-1.5"}, 0, -1.5, 1, 1},
        {"x_Bai 1.03", {"[Print]", "x_Bai=1.03"}, 0, 0, 1.03, 1},
        {"y_Bai 1.01", {"[Print]", "y_Bai=1.01"}, 0, 0, 1, 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfRun run(kProgram, Record(), c.ini);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
        // The point of each word that the calibration moves: a fixed text's
        // top-left corner, a note's left edge and base (its top is the base
        // less the font's height, which does not scale).
        const double base = 88.3 + 1.14 + (274.7 - 88.3 - 0.5 - 1.14) / 29 - 0.7;
        const struct {
            QString word;
            double x, y;
        } words[] = {{"認定調査票(特記事項)", 70.0, 12.0},
                     {"※", 100.0, 278.0},
                     {"物忘れが多い。", 31.1, base}};
        for (const auto& w : words) {
            SCOPED_TRACE(w.word.toStdString());
            const std::optional<PdfWord> a = plain.Word(w.word);
            const std::optional<PdfWord> b = run.Word(w.word);
            ASSERT_TRUE(a && b);
            // The magnification works from the page's corner, so the shift grows with the
            // distance, while an offset is added unscaled. With x_Bai 1.03 the mark at 100 mm
            // moves by 3 mm and the note at 31.1 mm by 0.93 mm; with x_offset 1 both move by 1 mm.
            EXPECT_NEAR(b->xMm - a->xMm, w.x * (c.xBai - 1) + c.dx, 0.2);
            EXPECT_NEAR(b->yMm - a->yMm, w.y * (c.yBai - 1) + c.dy, 0.2);
        }
    }
}

TEST(Form0408ProcessTest, WithoutTheSheetOnlyNotesAndNumbersArePrinted) {
    const PdfRun run(kProgram, Record(), {"[Print]", "sw4=0"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    QStringList words;
    for (const PdfWord& w : ReadPdfWords(run.pdf, 1))
        words << w.text;
    // The comparison is of the whole list in order, so a leftover text of the sheet would fail it.
    // Header numbers do not turn up as words although sw1 to sw3 are not switched off here; that
    // is why a later test reads them from the image.
    EXPECT_EQ(words, (QStringList{"4-12", "物忘れが多い。", "1-1", "右手に麻痺。"}));
}

TEST(Form0408ProcessTest, ThirtyLinesGiveTwoPagesTheSecondWithOneLine) {
    QStringList record{HeaderLine()};
    // Odd i gives item 0102 and even i gives 0101, so neighbouring notes have different labels,
    // and note 30 is labelled 1-1. All are of one group, so no border line adds to the 30 lines.
    for (int i = 1; i <= 30; ++i)
        record << ItemLine(QStringLiteral("01%1").arg(1 + i % 2, 2, 10, QLatin1Char('0')),
                           QStringLiteral("記述%1").arg(i));
    // Sheet and header numbers are switched off so that page 2 holds nothing but its note: 29
    // lines fill the first page and the thirtieth gives one label and one text.
    const PdfRun run(kProgram, record, {"[Print]", "sw4=0", "sw1=0", "sw2=0", "sw3=0"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    EXPECT_EQ(ReadPdfInfo(run.pdf).pages, 2);
    const QList<PdfWord> page2 = ReadPdfWords(run.pdf, 2);
    // Ends the test before the two words are indexed.
    ASSERT_EQ(page2.size(), 2);
    EXPECT_EQ(page2[0].text, "1-1");
    EXPECT_EQ(page2[1].text, "記述30");
    EXPECT_NEAR(page2[1].xMm, 31.1, 0.3);
}

// Page 1 of the PDF as an image at the resolution given.
QImage RenderPage(const PdfRun& run, double dpi) {
    return run.Page(1, dpi, PdfRun::Render::Colour);
}

// The box of the dark pixels within `around` (mm), in mm.
QRectF InkBox(const QImage& page, double dpi, const QRectF& around) {
    const double px = dpi / 25.4;
    // Start values beyond any pixel, so the first dark pixel sets all four sides; right staying at
    // -1 means none was found.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    // The area may reach past the edge of the page; pixels outside the image are skipped. A pixel
    // counts as ink when its grey value is below 128, which leaves out the pale rim of smoothed
    // edges.
    for (int y = static_cast<int>(around.top() * px); y < around.bottom() * px; ++y)
        for (int x = static_cast<int>(around.left() * px); x < around.right() * px; ++x)
            if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    // A pixel's index names its left and top edge, so one is added on the far sides. At 300 dpi,
    // dark columns 118 to 235 give 9.99 to 19.98 mm.
    return QRectF(QPointF(left / px, top / px), QPointF((right + 1) / px, (bottom + 1) / px));
}

TEST(Form0408ProcessTest, RegistrationMarksOnThePdfPageFollowTheMagnification) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty());
    constexpr double kDpi = 300;
    // Where three of the marks stand, in millimetres, at magnification 1.
    const QRectF marks[] = {QRectF(QPointF(10.7, 12.0), QPointF(19.0, 15.8)),
                            QRectF(QPointF(10.7, 282.5), QPointF(19.0, 286.3)),
                            QRectF(QPointF(189.0, 12.0), QPointF(197.3, 15.8))};
    for (const double bai : {1.0, 1.030}) {
        SCOPED_TRACE(bai);
        // Only the sheet, so that no note or number stands near a mark.
        const PdfRun run(kProgram, {HeaderLine()},
                         {"[Print]", "x_Bai=" + QString::number(bai),
                          "y_Bai=" + QString::number(std::min(bai, 1.02))});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
        // The same limit as in the settings above: in the second pass x is magnified by 1.03 and y
        // by 1.02. As the two differ, mixing up the axes would show.
        const double yBai = std::min(bai, 1.02);
        const QImage page = RenderPage(run, kDpi);
        ASSERT_FALSE(page.isNull());
        for (const QRectF& m : marks) {
            // Corners scale from the page's origin, so the right-hand mark's outer edge moves from
            // 197.3 to 203.2 mm.
            const QRectF expected(QPointF(m.left() * bai, m.top() * yBai),
                                  QPointF(m.right() * bai, m.bottom() * yBai));
            // The 1.5 mm margin lets a slightly displaced mark be measured whole instead of cut
            // off, but only the mark may have ink there.
            const QRectF ink = InkBox(page, kDpi, expected.adjusted(-1.5, -1.5, 1.5, 1.5));
            EXPECT_NEAR(ink.left(), expected.left(), 0.3) << m.top();
            EXPECT_NEAR(ink.top(), expected.top(), 0.3) << m.top();
            EXPECT_NEAR(ink.right(), expected.right(), 0.3) << m.top();
            EXPECT_NEAR(ink.bottom(), expected.bottom(), 0.3) << m.top();
        }
    }
}

// The inside of a row of cells of the rendered page, each cell's square cut
// out and set side by side, as the municipality's reader sees them.
QImage CutRow(const QImage& page, double dpi, double x, double y, int cells) {
    const double px = dpi / 25.4;
    // At 300 dpi a side is 53 pixels and the gap 17, so five cells make an image of 384 by 87
    // pixels, with a white margin all round.
    const int side = static_cast<int>(std::lround(4.5 * px));
    const int gap = side / 3;
    QImage row(cells * (side + gap) + 2 * gap, side + 2 * gap, QImage::Format_RGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    for (int k = 0; k < cells; ++k) {
        // Each cell is reckoned from the start of the row and rounded once, so rounding errors do
        // not add up over ten cells.
        const QRect cell(static_cast<int>(std::lround((x + 0.5 + k * 6.722) * px)),
                         static_cast<int>(std::lround((y + 1.2) * px)), side, side);
        painter.drawImage(gap + k * (side + gap), gap, page.copy(cell));
    }
    return row;
}

QString ReadDigits(const QImage& image, const QString& path) {
    // The recogniser reads a file, so the image is saved first; each row overwrites the one
    // before.
    image.save(path);
    QProcess ocr;
    // Mode 7 takes the image as a single line of text, and the whitelist allows only digits.
    ocr.start(QStringLiteral("tesseract"),
              {path, QStringLiteral("-"), QStringLiteral("--psm"), QStringLiteral("7"),
               QStringLiteral("-c"), QStringLiteral("tessedit_char_whitelist=0123456789")});
    ocr.waitForFinished(60000);
    // The cells stand apart, so spaces may come between the digits; they are removed along with
    // the line end, and 0 0 0 1 becomes 0001.
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified().remove(u' ');
}

TEST(Form0408ProcessTest, HeaderDigitsReadBackFromThePdf) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty());
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty());
    // Of the leading 131016 the sheet shows the first five digits, 13101. The date 20240315 is
    // split over three rows of cells: 2024, 03 and 15.
    const PdfRun run(kProgram, {QStringLiteral("131016_0001234567-0000  0020240315<@_*>000000")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    constexpr double kDpi = 300;
    const QImage page = RenderPage(run, kDpi);
    ASSERT_FALSE(page.isNull());
    const struct {
        double x, y;
        int cells;
        QString digits;
    } rows[] = {{40.5, 19.5, 5, "13101"},
                {111.4, 19.7, 10, "0001234567"},
                {111.4, 28.3, 4, "2024"},
                {145.01, 28.3, 2, "03"},
                {165.176, 28.3, 2, "15"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.digits.toStdString());
        EXPECT_EQ(ReadDigits(CutRow(page, kDpi, r.x, r.y, r.cells), run.folder.file("row.png")),
                  r.digits);
    }
}

} // namespace
} // namespace tokki::test
