// Every print program's paper through the tests' own CUPS queue, beside the
// program's own --pdf sent through the same queue: the printed sheets carry
// the same ink in the same places as the PDF (and so as the preview).
#include "base/deployment.h"
#include "pdfcheck.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

constexpr int kDpi = 300;
constexpr double kPxPerMm = kDpi / 25.4;

// What a sheet carries: the bounds of its ink and how much ink there is (the
// sum of every pixel's darkness, 1 for black).
struct SheetInk {
    QRect bounds;
    double amount = 0;
};

SheetInk InkOf(const QImage& image) {
    SheetInk ink;
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int darkness = 255 - row[x];
            ink.amount += darkness / 255.0;
            if (darkness > 127) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0)
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

// Page `page` of a PDF in grey at 300 dpi.
QImage RenderPage(const QString& pdf, int page, const QString& folder) {
    const QString stem = folder + QStringLiteral("page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {"-r", QString::number(kDpi), "-gray", "-png", "-singlefile", "-f",
                  QString::number(page), "-l", QString::number(page), pdf, stem});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    QImage image(stem + QStringLiteral(".png"));
    QFile::remove(stem + QStringLiteral(".png"));
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// A record of about 2,400 characters in 30 notes over the seven groups.
QStringList TypicalRecord() {
    return RecordLines(30, QStringLiteral("右上肢に麻痺があり、日常生活では左手を主に使用している。"
                                          "歩行時は杖を使用し（屋内）、見守りが必要である。"));
}

class PaperTest : public testing::TestWithParam<std::string> {};

TEST_P(PaperTest, PrintedSheetsCarryTheInkOfThePdfWhereThePdfHasIt) {
    if (const QString problem = TestPrinterProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    ASSERT_EQ(DefaultPrinterUnderTestEnvironment(), kTestPrinter)
        << "the environment does not choose the tests' queue; nothing printed";
    const QString name = QString::fromStdString(GetParam());
    const QString program = QStringLiteral(TOKKI_APP_DIR "/") + name;
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), TypicalRecord());
    const QStringList environment =
        QStringList{"XDG_RUNTIME_DIR=" + runtime} + TestPrinterEnvironment();

    const QString own = folder.file("own.pdf");
    ProcessResult run = RunProgram(program, {data, LaunchToken(), "--pdf", own}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const int pages = ReadPdfInfo(own).pages;
    ASSERT_GE(pages, 1);

    // The program's own print path, then its PDF sent by lp, one after the
    // other, each file told by what came new into the printer's folder.
    const QString out = CupsPdfOutputFolder();
    QStringList before = PdfFilesIn(out);
    run = RunProgram(program, {data, LaunchToken(), "--print"}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString printed = WaitForNewPdf(out, QString(), before, 120000);
    ASSERT_FALSE(printed.isEmpty()) << "no PDF from the printer in " << out.toStdString();

    before = PdfFilesIn(out);
    const QString title =
        QStringLiteral("tokki-paper-%1-%2").arg(name).arg(QCoreApplication::applicationPid());
    QProcess lp;
    lp.start(QStringLiteral("lp"), {"-d", kTestPrinter, "-t", title, own});
    ASSERT_TRUE(lp.waitForFinished(60000) && lp.exitCode() == 0)
        << lp.readAllStandardError().toStdString();
    const QString sent = WaitForNewPdf(out, title, before, 120000);
    ASSERT_FALSE(sent.isEmpty()) << "no PDF from the printer for " << title.toStdString();

    EXPECT_EQ(ReadPdfInfo(printed).pages, pages);
    EXPECT_EQ(ReadPdfInfo(sent).pages, pages);
    const double tolerancePx = 0.2 * kPxPerMm;
    for (int page = 1; page <= pages; ++page) {
        const SheetInk paper = InkOf(RenderPage(printed, page, folder.path()));
        const SheetInk pdf = InkOf(RenderPage(sent, page, folder.path()));
        ASSERT_FALSE(pdf.bounds.isEmpty()) << "page " << page;
        ASSERT_FALSE(paper.bounds.isEmpty()) << "page " << page;
        const auto mm = [](int px) { return px / kPxPerMm; };
        EXPECT_NEAR(paper.bounds.left(), pdf.bounds.left(), tolerancePx)
            << "page " << page << ": left edge of the ink at " << mm(paper.bounds.left())
            << " mm on paper, " << mm(pdf.bounds.left()) << " mm from the PDF";
        EXPECT_NEAR(paper.bounds.top(), pdf.bounds.top(), tolerancePx)
            << "page " << page << ": top edge of the ink at " << mm(paper.bounds.top())
            << " mm on paper, " << mm(pdf.bounds.top()) << " mm from the PDF";
        EXPECT_NEAR(paper.bounds.right(), pdf.bounds.right(), tolerancePx) << "page " << page;
        EXPECT_NEAR(paper.bounds.bottom(), pdf.bounds.bottom(), tolerancePx) << "page " << page;
        EXPECT_NEAR(paper.amount / pdf.amount, 1.0, 0.05) << "page " << page << ": ink";
    }
    QFile::remove(printed);
    QFile::remove(sent);
}

// The programs of the app folder, as the build registered them.
std::vector<std::string> PrintPrograms() {
    std::vector<std::string> programs;
    for (const QString& name : QStringLiteral(TOKKI_PRINT_PROGRAMS).split(u',', Qt::SkipEmptyParts))
        programs.push_back(name.toStdString());
    return programs;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, PaperTest, testing::ValuesIn(PrintPrograms()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace tokki::test
