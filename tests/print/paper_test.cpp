// Paper from every print program against its own PDF: the typical record
// printed with --print through one of the tests' queues, and the same
// program's --pdf file sent through the same queue with lp. The queue renders
// both the same way (it thins any PDF), so what differs between the two
// sheets comes from the program's print path: a shift, another scale, thinner
// pens. One queue has no margins, the other has a real driver's.

#include "base/deployment.h"
#include "pdfcheck.h"
#include "pdfrun.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <tuple>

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

// A queue of the paper test, and how its sheets are compared: the PDF
// queue's files rendered by pdftoppm, the PostScript queue's by ghostscript,
// the same renderer for both sheets of a pair. The PDF queue has no margins,
// so the sheets must agree as closely as the renderings allow; the
// PostScript queue's 12 pt margins come through Qt's page layout and are
// taken off by each form, to within a device pixel and the driver's own
// rounding.
struct PaperQueue {
    const char* name;
    double toleranceMm;
    friend void PrintTo(const PaperQueue& q, std::ostream* os) { *os << q.name; }
};
constexpr PaperQueue kPdfQueue{"tokki-test-pdf", 0.2};
constexpr PaperQueue kPsQueue{"tokki-test-ps", 0.3};

// Every page of a sheet the queue wrote.
QList<QImage> PagesOf(const QString& queue, const QString& file) {
    if (queue == kTestPsPrinter)
        return RenderWithGhostscript(file, kDpi);
    QList<QImage> pages;
    const int count = ReadPdfInfo(file).pages;
    for (int page = 1; page <= count; ++page)
        pages << RenderPdfPage(file, page, kDpi);
    return pages;
}

using PaperCase = std::tuple<const char*, PaperQueue>;
class PaperTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperTest, TheSheetLiesWhereThePdfLiesWithTheSameInk) {
    const char* programName = std::get<0>(GetParam());
    const PaperQueue& paperQueue = std::get<1>(GetParam());
    const QString queue = QString::fromLatin1(paperQueue.name);
    if (const QString problem = QueueProblem(queue); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    ASSERT_EQ(DefaultPrinterUnderEnvironmentOf(queue), queue)
        << "the environment does not choose the tests' queue; nothing printed";
    const TestQueuesLock lock;
    ASSERT_TRUE(lock.held()) << "another run held the test queues too long";
    const QString program = QString::fromLatin1(programName);
    const PdfRun run(program, TypicalRecord());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    const int pages = ReadPdfInfo(run.pdf).pages;
    ASSERT_GT(pages, 0);

    // The program's own job, told by the id CUPS gave it: the queue's folder
    // is shared with every other test run on the machine.
    const QList<int> before = JobIdsOn(queue);
    const ProcessResult printed = RunProgram(
        run.program, {run.data, LaunchToken(), QStringLiteral("--print")},
        QStringList{"XDG_RUNTIME_DIR=" + run.runtime} + PrinterEnvironment(queue), 120000);
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    QString problem;
    const int printedJob = NewJobOn(queue, before, &problem);
    ASSERT_GT(printedJob, 0) << problem.toStdString();
    const QString paper = WaitForJobOutput(queue, printedJob, 120000);
    ASSERT_FALSE(paper.isEmpty()) << "no sheet from job " << printedJob << " on "
                                  << queue.toStdString();
    const int referenceJob =
        PrintFileWithLp(queue, run.pdf, QStringLiteral("tokki-paper-") + program);
    ASSERT_GT(referenceJob, 0) << "lp did not print " << run.pdf.toStdString();
    const QString reference = WaitForJobOutput(queue, referenceJob, 120000);
    ASSERT_FALSE(reference.isEmpty()) << "no sheet from lp's job " << referenceJob;

    const QList<QImage> paperPages = PagesOf(queue, paper);
    const QList<QImage> referencePages = PagesOf(queue, reference);
    EXPECT_EQ(paperPages.size(), pages);
    ASSERT_EQ(referencePages.size(), pages);
    const double tolerancePx = paperQueue.toleranceMm * kPxPerMm;
    for (int page = 1; page <= std::min<int>(pages, paperPages.size()); ++page) {
        SCOPED_TRACE(
            QStringLiteral("%1 on %2, page %3").arg(program, queue).arg(page).toStdString());
        const Ink onPaper = InkOf(paperPages[page - 1]);
        const Ink fromPdf = InkOf(referencePages[page - 1]);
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
        std::printf("%s on %s page %d: ink %.3f of the PDF's, box moved %.2f %.2f %.2f %.2f mm\n",
                    programName, paperQueue.name, page, ratio,
                    mm(onPaper.box.left() - fromPdf.box.left()),
                    mm(onPaper.box.top() - fromPdf.box.top()),
                    mm(onPaper.box.right() - fromPdf.box.right()),
                    mm(onPaper.box.bottom() - fromPdf.box.bottom()));
        EXPECT_NEAR(ratio, 1.0, 0.05) << "ink on paper against the PDF's";
    }
    QFile::remove(paper);
    QFile::remove(reference);
}

INSTANTIATE_TEST_SUITE_P(EveryProgramOnEveryQueue, PaperTest,
                         ::testing::Combine(::testing::Values("stdprint", "formprint-0404",
                                                              "formprint-0408", "formprint-hoshimi",
                                                              "formprint-tsukikage"),
                                            ::testing::Values(kPdfQueue, kPsQueue)),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(std::get<0>(info.param)) +
                                            QLatin1Char('_') +
                                            QString::fromLatin1(std::get<1>(info.param).name);
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

} // namespace
} // namespace tokki::test
