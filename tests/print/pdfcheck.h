#pragma once
// Reading PDF files with poppler-utils, and the PDFs that the CUPS PDF
// printer writes.

#include <QImage>
#include <QString>
#include <QStringList>

namespace tokki::test {

struct PdfInfo {
    bool read = false;
    int pages = 0;
    QString title;
    QString pageSize; // as pdfinfo gives it: "595.276 x 841.89 pts (A4)"
};
PdfInfo ReadPdfInfo(const QString& path);

struct PdfWord {
    QString text;
    double xMm = 0; // top-left corner of the word's box
    double yMm = 0;
    double xMaxMm = 0; // bottom-right corner
    double yMaxMm = 0;
};
// The words of one page (from 1), from pdftotext -bbox.
QList<PdfWord> ReadPdfWords(const QString& path, int page);
// The first word of the list that is exactly `text`; null when none is.
const PdfWord* FindPdfWord(const QList<PdfWord>& words, const QString& text);

// A horizontal line of ink on a page: from x1 to x2, from top to bottom
// (a line drawn one pixel wide is about 0.1 mm thick on the rendering).
struct PdfRule {
    double x1Mm = 0, x2Mm = 0;
    double topMm = 0, bottomMm = 0;
};
// The horizontal lines at least minLengthMm long on one page (from 1), found
// on a rendering of the page at 300 pixels per inch.
QList<PdfRule> ReadPdfHorizontalRules(const QString& path, int page, double minLengthMm);
// The words whose box a rule runs through (sharing some of its width and
// lying, in part, strictly between its top and bottom), as "word at y".
QStringList WordsCrossingRules(const QList<PdfWord>& words, const QList<PdfRule>& rules);

// A page (from 1) of a PDF file rendered by pdftoppm at `dpi`, in grey
// levels or in colour; a null image when it cannot be rendered.
QImage RenderPdfPage(const QString& path, int page, double dpi, bool colour = false);

// The folder where the CUPS PDF printer writes its files for this user
// (the Out setting of cups-pdf.conf); empty when it cannot be told.
QString CupsPdfOutputFolder();
// The tests' own print queue, a PDF printer of printer-driver-cups-pdf that
// scripts/start-cups.sh adds. Tests print only to it, by name: never to the
// machine's default printer, which may be a real one.
inline const QString kTestPrinter = QStringLiteral("tokki-test-pdf");
// Empty when the CUPS scheduler runs and kTestPrinter is a cups-pdf queue;
// otherwise why not.
QString TestPrinterProblem();
// The environment that makes kTestPrinter the default printer of a program
// started with it, and of this process while it is set.
QStringList TestPrinterEnvironment();
// The default printer that the system printers give this process while
// TestPrinterEnvironment() is set.
QString DefaultPrinterUnderTestEnvironment();
// The same with PrinterEnvironment(queue) set.
QString DefaultPrinterUnderEnvironmentOf(const QString& queue);
// The tests' other queues, which scripts/start-cups.sh adds beside
// kTestPrinter: CUPS's Generic PostScript driver with its 12 pt margins,
// whose backend writes each job's PostScript to kTestPsFolder/<job id>.ps;
// a queue that refuses every job; one that takes jobs and holds them.
inline const QString kTestPsPrinter = QStringLiteral("tokki-test-ps");
inline const QString kTestPsFolder = QStringLiteral("/var/spool/tokki-test-ps");
inline const QString kRejectingPrinter = QStringLiteral("tokki-test-reject");
inline const QString kPausedPrinter = QStringLiteral("tokki-test-paused");
// Empty when the CUPS scheduler runs and `queue` exists with the device
// the tests give it (cups-pdf, our file backend, /dev/null for the others);
// otherwise why not.
QString QueueProblem(const QString& queue);
// The environment that makes `queue` the default printer of a program
// started with it.
QStringList PrinterEnvironment(const QString& queue);

// The tests' queues for one test at a time on the whole machine: every
// worktree and build shares them, and a test tells its own job by the ids
// that appear while it prints. Waits for another holder for up to 3 minutes.
class TestQueuesLock {
  public:
    TestQueuesLock();
    ~TestQueuesLock();
    TestQueuesLock(const TestQueuesLock&) = delete;
    TestQueuesLock& operator=(const TestQueuesLock&) = delete;
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// The ids of this user's jobs on `queue`, in every state, as CUPS lists them.
QList<int> JobIdsOn(const QString& queue);
// The one job of this user on `queue` that is not in `before`; 0 when there
// is none, or more than one (another program printed meanwhile), with why in
// `problem`.
int NewJobOn(const QString& queue, const QList<int>& before, QString* problem);
// Sends a file to `queue` with lp; the job id CUPS gave it, or 0.
int PrintFileWithLp(const QString& queue, const QString& path, const QString& title);
// Takes a job off its queue (one left waiting on the paused queue).
void CancelJob(const QString& queue, int jobId);
// The file that job `jobId` became, once it is whole: on kTestPrinter the
// PDF that cups-pdf names with "job_<id>", on kTestPsPrinter the
// PostScript file named by the id. Empty when none came within the time.
QString WaitForJobOutput(const QString& queue, int jobId, int timeoutMs);
// Every page of a PostScript or PDF file rendered by ghostscript at `dpi`,
// in grey levels; empty when it cannot be rendered.
QList<QImage> RenderWithGhostscript(const QString& path, double dpi);

// Waits for a PDF whose name starts with `prefix` that is not in `before`.
QString WaitForNewPdf(const QString& folder, const QString& prefix, const QStringList& before,
                      int timeoutMs);
QStringList PdfFilesIn(const QString& folder);

} // namespace tokki::test
