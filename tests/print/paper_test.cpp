// Paper from every print program against its own PDF: the typical record
// printed with --print through the tests' own queue, and the same program's
// --pdf file sent through the same queue with lp. The queue renders both the
// same way (it thins any PDF), so what differs between the two sheets comes
// from the program's print path: a shift, another scale, thinner pens.

#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tokki::test {
namespace {

constexpr double kDpi = 300;
constexpr double kPxPerMm = kDpi / 25.4;

// A record as a surveyor types it: 30 notes of about 80 characters over the
// seven groups.
QStringList TypicalRecord() {
    const QString sample = QStringLiteral(
        "右上肢に麻痺があり、日常生活では左手を主に使用している。歩行時は杖を使用し（屋内）、"
        "見守りが必要である。ベッドからの起き上がりは自力でできるが、時間がかかる。");
    return RecordLines(30, sample);
}

// The ink of a sheet rendered in grey levels: the box around every pixel
// darker than mid-grey, and the amount of ink (each pixel's darkness summed,
// in pixels of full black).
struct Ink {
    QRect box;
    double amount = 0;
};

Ink InkOf(const QImage& grey) {
    Ink ink;
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] == 255)
                continue;
            ink.amount += (255 - line[x]) / 255.0;
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0)
        ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

// Sends a PDF file through the tests' queue with lp; the PDF the queue
// writes, or empty.
QString PrintedWithLp(const QString& pdf, const QString& title) {
    const QString out = CupsPdfOutputFolder();
    const QStringList before = PdfFilesIn(out);
    const int code =
        QProcess::execute(QStringLiteral("lp"), {"-d", kTestPrinter, "-t", title, pdf});
    if (code != 0)
        return {};
    return WaitForNewPdf(out, {}, before, 120000);
}

class PaperTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PaperTest, TheSheetLiesWhereThePdfLiesWithTheSameInk) {
    if (const QString problem = TestPrinterProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    ASSERT_EQ(DefaultPrinterUnderTestEnvironment(), kTestPrinter)
        << "the environment does not choose the tests' queue; nothing printed";
    const QString program = QString::fromLatin1(GetParam());
    const PdfRun run(program, TypicalRecord());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const int pages = ReadPdfInfo(run.pdf).pages;
    ASSERT_GT(pages, 0);

    const QString out = CupsPdfOutputFolder();
    const QStringList before = PdfFilesIn(out);
    const ProcessResult printed = RunProgram(
        run.program, {run.data, LaunchToken(), QStringLiteral("--print")},
        QStringList{"XDG_RUNTIME_DIR=" + run.runtime} + TestPrinterEnvironment(), 120000);
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    const QString paper = WaitForNewPdf(out, {}, before, 120000);
    ASSERT_FALSE(paper.isEmpty()) << "no sheet from the queue in " << out.toStdString();
    const QString reference = PrintedWithLp(run.pdf, QStringLiteral("tokki-paper-") + program);
    ASSERT_FALSE(reference.isEmpty()) << "lp did not print " << run.pdf.toStdString();

    EXPECT_EQ(ReadPdfInfo(paper).pages, pages);
    const double tolerancePx = 0.2 * kPxPerMm;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(QStringLiteral("%1, page %2").arg(program).arg(page).toStdString());
        const Ink onPaper = InkOf(RenderPdfPage(paper, page, kDpi));
        const Ink fromPdf = InkOf(RenderPdfPage(reference, page, kDpi));
        ASSERT_FALSE(fromPdf.box.isNull());
        const auto mm = [](int px) { return px / kPxPerMm; };
        EXPECT_LE(std::abs(onPaper.box.left() - fromPdf.box.left()), tolerancePx)
            << "left " << mm(onPaper.box.left()) << " mm against " << mm(fromPdf.box.left());
        EXPECT_LE(std::abs(onPaper.box.top() - fromPdf.box.top()), tolerancePx)
            << "top " << mm(onPaper.box.top()) << " mm against " << mm(fromPdf.box.top());
        EXPECT_LE(std::abs(onPaper.box.right() - fromPdf.box.right()), tolerancePx)
            << "right " << mm(onPaper.box.right()) << " mm against " << mm(fromPdf.box.right());
        EXPECT_LE(std::abs(onPaper.box.bottom() - fromPdf.box.bottom()), tolerancePx)
            << "bottom " << mm(onPaper.box.bottom()) << " mm against " << mm(fromPdf.box.bottom());
        const double ratio = onPaper.amount / fromPdf.amount;
        std::printf("%s page %d: ink %.3f of the PDF's, box moved %.2f %.2f %.2f %.2f mm\n",
                    GetParam(), page, ratio, mm(onPaper.box.left() - fromPdf.box.left()),
                    mm(onPaper.box.top() - fromPdf.box.top()),
                    mm(onPaper.box.right() - fromPdf.box.right()),
                    mm(onPaper.box.bottom() - fromPdf.box.bottom()));
        EXPECT_NEAR(ratio, 1.0, 0.05) << "ink on paper against the PDF's";
    }
    QFile::remove(paper);
    QFile::remove(reference);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, PaperTest,
                         ::testing::Values("stdprint", "formprint-0404", "formprint-0408",
                                           "formprint-hoshimi", "formprint-tsukikage"),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param);
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

} // namespace
} // namespace tokki::test
