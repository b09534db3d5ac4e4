// formprint-0404 run as a process: --pdf, the texts on the PDF, the
// registration marks and the header digits read back from the page as the
// municipality's reader reads them.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "print/common/printprogram.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kProgram = QStringLiteral(TOKKI_PRINT_PROGRAM);

// The record of insured number 0000123456.
const SurveyFileLines kRecord{QStringLiteral("0000123456"), QStringLiteral("20240401")};

constexpr double kPxPerMm300 = 300 / 25.4;

TEST(Form0404Process, PdfPagesAndTextsWhereTheSheetHasThem) {
    QStringList lines{kRecord.Header()};
    for (int i = 1; i <= 6; ++i)
        lines << kRecord.Item(QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("記述%1").arg(i));
    PdfRun run(kProgram, lines);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const PdfInfo info = ReadPdfInfo(run.pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();
    EXPECT_EQ(info.title, "");

    const struct {
        QString word;
        double x, y;
    } expected[] = {
        {"認定調査票(特記事項)", 71.0, 11.5},
        {"市区町村コード", 17.0, 20.7},
        {"対象者番号", 92.0, 20.7},
        {"調査日", 92.0, 29.5},
        {"年", 140.0, 29.5},
        {"１．身体機能・起居動作に関連する項目についての特記事項", 16.5, 35.0},
        {"７．日常生活自立度に関連する項目についての特記事項", 16.5, 247.0},
        {"※", 100.0, 282.0},
        {"2", 175.0, 13.0}, // the page label "- 2"
        // Lines 5 and 6 in the first rows of box 1: 11 points standing 0.5 mm
        // above the bottom of their line.
        {"記述5", 42.0, 44.0 + 6.375 - 0.5 - 11 / 72.0 * 25.4},
        {"記述6", 42.0, 44.0 + 2 * 6.375 - 0.5 - 11 / 72.0 * 25.4},
    };
    const QList<PdfWord> words = ReadPdfWords(run.pdf, 2);
    for (const auto& e : expected) {
        int found = 0;
        for (const PdfWord& w : words) {
            if (w.text != e.word || std::abs(w.yMm - e.y) > 3)
                continue;
            ++found;
            EXPECT_NEAR(w.xMm, e.x, 1.5) << e.word.toStdString();
            EXPECT_NEAR(w.yMm, e.y, 1.0) << e.word.toStdString();
        }
        EXPECT_EQ(found, 1) << e.word.toStdString();
    }
}

// The bounding box in mm of the dark pixels within the window given in mm.
QRectF DarkBox(const QImage& page, QRectF windowMm) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    const QRect window(qRound(windowMm.left() * kPxPerMm300), qRound(windowMm.top() * kPxPerMm300),
                       qRound(windowMm.width() * kPxPerMm300),
                       qRound(windowMm.height() * kPxPerMm300));
    for (int y = window.top(); y <= window.bottom() && y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = window.left(); x <= window.right() && x < page.width(); ++x)
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return QRectF(left / kPxPerMm300, top / kPxPerMm300, (right + 1 - left) / kPxPerMm300,
                  (bottom + 1 - top) / kPxPerMm300);
}

TEST(Form0404Process, RegistrationMarksWithinAThirdOfAMillimetre) {
    PdfRun run(kProgram, {kRecord.Header(), kRecord.Item("0101", "記述")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const QImage page = run.Page(1);
    ASSERT_FALSE(page.isNull());
    const QRectF marks[] = {
        {11.5, 11.6, 8.4, 3.8}, {11.5, 281.9, 8.4, 3.8}, {189.0, 11.6, 8.4, 3.8}};
    for (const QRectF& mark : marks) {
        const QRectF found = DarkBox(page, mark.adjusted(-2.5, -2.5, 2.5, 2.5));
        EXPECT_NEAR(found.left(), mark.left(), 0.3);
        EXPECT_NEAR(found.top(), mark.top(), 0.3);
        EXPECT_NEAR(found.right(), mark.right(), 0.3);
        EXPECT_NEAR(found.bottom(), mark.bottom(), 0.3);
    }
}

// Whether the square has no dark pixel.
bool IsBlank(const QImage& square) {
    for (int y = 0; y < square.height(); ++y) {
        const uchar* row = square.constScanLine(y);
        for (int x = 0; x < square.width(); ++x)
            if (row[x] < 128)
                return false;
    }
    return true;
}

// Rows of digit cells as the reader sees them, given by their x, y (mm)
// and number of cells: a blank for an empty cell; the insides of the others
// set side by side and read by tesseract as one word of digits (short rows
// read together, which tesseract reads more surely).
struct CellRow {
    double x;
    double y;
    int cells;
};
QString ReadRows(const QImage& page, const std::vector<CellRow>& rows, const QString& folder) {
    const int side = qRound(4.3 * kPxPerMm300);
    const int gap = side / 2;
    std::vector<QImage> drawn;
    QString pattern;
    for (const CellRow& r : rows)
        for (int k = 0; k < r.cells; ++k) {
            const QImage inside = page.copy(qRound((r.x + 0.5 + k * 6.65) * kPxPerMm300),
                                            qRound((r.y + 1.0) * kPxPerMm300), side, side);
            const bool blank = IsBlank(inside);
            pattern += blank ? QLatin1Char(' ') : QLatin1Char('#');
            if (!blank)
                drawn.push_back(inside);
        }
    if (drawn.empty())
        return pattern;
    QImage row(static_cast<int>(drawn.size()) * (side + gap) + gap, side + 2 * gap,
               QImage::Format_Grayscale8);
    row.fill(Qt::white);
    QPainter painter(&row);
    for (size_t k = 0; k < drawn.size(); ++k)
        painter.drawImage(QPoint(gap + static_cast<int>(k) * (side + gap), gap), drawn[k]);
    painter.end();
    const QString path = folder + QStringLiteral("/row.png");
    row.save(path);
    QProcess ocr;
    ocr.start("tesseract", {path, "-", "--psm", "8", "-c", "tessedit_char_whitelist=0123456789"});
    ocr.waitForFinished(60000);
    const QString digits = QString::fromUtf8(ocr.readAllStandardOutput()).simplified().remove(u' ');
    if (digits.size() != static_cast<qsizetype>(drawn.size()))
        return pattern + QStringLiteral(" read as ") + digits;
    QString read = pattern;
    qsizetype next = 0;
    for (qsizetype k = 0; k < read.size(); ++k)
        if (read[k] == u'#')
            read[k] = digits[next++];
    return read;
}

TEST(Form0404Process, HeaderDigitsReadBackFromTheCells) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tesseract").isEmpty());
    const struct {
        const char* name;
        QStringList ini;
        QString insured;
    } cases[] = {{"leading zeros printed", {}, "0000123456"},
                 {"leading zeros blank", {"[UserNumber]", "NonZero=1"}, "    123456"}};
    for (const auto& c : cases) {
        PdfRun run(kProgram, {kRecord.Header()}, c.ini);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
        const QImage page = run.Page(1);
        const QString folder = run.folder.path();
        EXPECT_EQ(ReadRows(page, {{41.2, 19.7, 5}}, folder), "99999") << c.name;
        EXPECT_EQ(ReadRows(page, {{111.7, 19.7, 10}}, folder), c.insured) << c.name;
        // Year, month and day.
        EXPECT_EQ(ReadRows(page, {{111.7, 27.9, 4}, {145.03, 27.9, 2}, {165.028, 27.9, 2}}, folder),
                  "20240401")
            << c.name;
    }
}

TEST(Form0404Process, ReadingFailureLargerFontAndRefusedToken) {
    // Letters in the group columns of line 2: the message; that line is
    // left out and the note after it still prints.
    PdfRun failed(kProgram, {kRecord.Header(), QStringLiteral("999995_0000123456-ab01  00文"),
                             kRecord.Item("0101", "後の記述")});
    EXPECT_EQ(failed.result.exitCode, print::kExitReadFailed);
    EXPECT_TRUE(failed.result.standardError.contains("印刷用データの読み込みに失敗しました。"))
        << failed.result.standardError.toStdString();
    EXPECT_EQ(ReadPdfInfo(failed.pdf).pages, 1);
    bool printed = false;
    for (const PdfWord& w : ReadPdfWords(failed.pdf, 1))
        printed = printed || w.text == "後の記述";
    EXPECT_TRUE(printed);

    // A larger notes font in control.ini: more pages.
    const QStringList record{kRecord.Header(), kRecord.Item("0412", QString(400, QChar(u'忘')))};
    PdfRun at11(kProgram, record);
    PdfRun at16(kProgram, record, {"[Tokki]", "Size=16"});
    ASSERT_EQ(at11.result.exitCode, 0);
    ASSERT_EQ(at16.result.exitCode, 0);
    EXPECT_GT(ReadPdfInfo(at16.pdf).pages, ReadPdfInfo(at11.pdf).pages);

    PdfRun refused(kProgram, {kRecord.Header()}, {}, {}, "000000000000");
    EXPECT_EQ(refused.result.exitCode, 2);
    EXPECT_TRUE(refused.result.standardError.contains(
        "不正なプログラムからコールされました。\r\n終了します。"))
        << refused.result.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(refused.pdf));
}

} // namespace
} // namespace tokki::test
