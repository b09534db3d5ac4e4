/*
 * Checks printed results by running the poppler, CUPS and Ghostscript command-line tools and
 * turning their text or pictures into page data, words, rules, images and job numbers. A print
 * test typically notes the jobs or files already there, prints, picks out what is new, waits until
 * that output can be read and then measures it. Positions of words and rules are millimetres from
 * the top left of the page, so the two can be compared directly. Failures come back as an empty
 * string or list, a null image or 0, while for the functions that report a problem an empty string
 * means that all is well. Processes that share the test queues take turns through a lock file.
 */
#include "pdfcheck.h"

#include "platform/printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tokki::test {
namespace {

// Returns the program's standard output once it has ended; standard error is dropped. A caller
// that must tell a failure from empty output has to pass exitCode.
QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // False both when the program could not be started and when it is still running after 30
    // seconds, so a missing tool also ends as exit code -1 with empty text.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Collects the killed process, as a QProcess should not be destroyed while its program
        // still runs.
        process.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The read flag is set only when pdfinfo exits with 0. The waiting functions below rely on this to
// tell a finished PDF from one still being written.
PdfInfo ReadPdfInfo(const QString& path) {
    PdfInfo info;
    int code = 0;
    const QString out = Run(QStringLiteral("pdfinfo"), {path}, &code);
    if (code != 0)
        return info;
    info.read = true;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // Cut at the first colon only, so a title that has a colon itself, as in "Title: a: b",
        // keeps its whole value "a: b".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("Pages"))
            info.pages = value.toInt();
        else if (key == QLatin1String("Title"))
            info.title = value;
        else if (key == QLatin1String("Page size"))
            info.pageSize = value;
    }
    return info;
}

// Has pdftotext list the words of this one page with their boxes, and picks them out of the markup
// with a pattern. If the tool fails, nothing matches and the list is empty.
QList<PdfWord> ReadPdfWords(const QString& path, int page) {
    const QString html =
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // The boxes are in points, 72 to the inch: a width of 595 points becomes 595 * 25.4 / 72 =
    // 209.9 mm.
    constexpr double kMmPerPoint = 25.4 / 72;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble() * kMmPerPoint,
                      m.captured(2).toDouble() * kMmPerPoint,
                      m.captured(3).toDouble() * kMmPerPoint,
                      m.captured(4).toDouble() * kMmPerPoint});
    }
    return words;
}

// Finds rules by their ink instead of by the PDF's drawing commands: the page is rendered in grey,
// each pixel row is searched for long dark runs, and runs in touching rows are merged into one
// rule. An empty list can also mean that the rendering failed.
QList<PdfRule> ReadPdfHorizontalRules(const QString& path, int page, double minLengthMm) {
    QList<PdfRule> rules;
    QTemporaryDir dir;
    if (!dir.isValid())
        return rules;
    constexpr int kDpi = 300;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    int code = 0;
    // With -singlefile the picture is named prefix.png, without a page number, which is the name
    // loaded below.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix},
        &code);
    const QImage image(prefix + QStringLiteral(".png"));
    if (code != 0 || image.isNull())
        return rules;
    const double mmPerPx = 25.4 / kDpi;
    // Rounded down to whole pixels: at 300 dpi a pixel is 0.0847 mm, so a minimum of 10 mm becomes
    // 118 pixels.
    const int minRun = static_cast<int>(minLengthMm / mmPerPx);
    // Runs of ink per row; a run continuing one of the row above makes the
    // line thicker.
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            if (qGray(image.pixel(x, y)) >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qGray(image.pixel(x, y)) < 128)
                ++x;
            // Drops strokes of characters and other short ink. x already stands behind the run, so
            // the scan goes on from there.
            if (x - start < minRun)
                continue;
            // x is the first pixel after the run, so x2 is the right edge of its last pixel, just
            // as bottom is the lower edge of this row.
            const double x1 = start * mmPerPx, x2 = x * mmPerPx;
            const double top = y * mmPerPx, bottom = (y + 1) * mmPerPx;
            bool joined = false;
            // A rule that ended in the row above has its bottom at this row's top; half a pixel of
            // tolerance absorbs rounding. A run in row 100 gives a bottom of 101 pixels, which is
            // the top of row 101, so a run there that shares some width makes the rule two pixels
            // or 0.17 mm thick. Once extended, the rule's bottom lies a row lower, so a second run
            // of the same row no longer joins it.
            for (PdfRule& r : rules)
                if (std::abs(r.bottomMm - top) < mmPerPx / 2 && x1 < r.x2Mm && x2 > r.x1Mm) {
                    r.bottomMm = bottom;
                    // Keeps the widest extent, so a line whose rows start or end at slightly
                    // different pixels stays one rule.
                    r.x1Mm = std::min(r.x1Mm, x1);
                    r.x2Mm = std::max(r.x2Mm, x2);
                    joined = true;
                    break;
                }
            if (!joined)
                rules.append({x1, x2, top, bottom});
        }
    }
    return rules;
}

// Describes each pair of a word and a rule that overlap; a word crossed by two rules is listed
// twice. Both must use the same page's coordinates.
QStringList WordsCrossingRules(const QList<PdfWord>& words, const QList<PdfRule>& rules) {
    QStringList crossing;
    for (const PdfWord& w : words)
        for (const PdfRule& r : rules) {
            const bool sharesWidth = w.xMm < r.x2Mm && w.xMaxMm > r.x1Mm;
            // Strict comparisons, so touching is not crossing: for a word from 10 to 14 mm a rule
            // from 14 to 14.2 mm passes, while one from 13.9 to 14.1 mm is reported.
            const bool through = r.bottomMm > w.yMm && r.topMm < w.yMaxMm;
            if (sharesWidth && through)
                crossing << QStringLiteral("%1 (%2 to %3 mm) rule %4 to %5 mm")
                                .arg(w.text)
                                .arg(w.yMm, 0, 'f', 2)
                                .arg(w.yMaxMm, 0, 'f', 2)
                                .arg(r.topMm, 0, 'f', 2)
                                .arg(r.bottomMm, 0, 'f', 2);
        }
    return crossing;
}

// The exit code of pdftoppm is not looked at: without a picture file the image is null, which
// callers have to check. Grey pages come as Format_Grayscale8, one byte per pixel; colour pages
// keep the format the PNG was loaded in.
QImage RenderPdfPage(const QString& path, int page, double dpi, bool colour) {
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QStringList arguments{"-r", QString::number(dpi)};
    if (!colour)
        arguments << "-gray";
    arguments << "-png"
              << "-singlefile"
              << "-f" << QString::number(page) << "-l" << QString::number(page) << path << prefix;
    QProcess::execute(QStringLiteral("pdftoppm"), arguments);
    const QImage image(prefix + ".png");
    return colour ? image : image.convertToFormat(QImage::Format_Grayscale8);
}

// Starts from a default that holds when the configuration cannot be read or names no folder. The
// last "Out " line wins, and lines commented out with "#" do not match.
QString CupsPdfOutputFolder() {
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    QString out = QStringLiteral("${HOME}/PDF");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("Out ")))
                out = t.mid(4).trimmed();
        }
    }
    // The placeholders are filled in for the user of this process, so the result fits jobs printed
    // by that same user.
    out.replace(QLatin1String("${HOME}"), QDir::homePath());
    out.replace(QLatin1String("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

// Asks for the scheduler first, so that a stopped CUPS is reported as such and not as a missing
// queue.
QString TestPrinterProblem() {
    int code = 0;
    const QString status = Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &code);
    if (code != 0 || !status.contains(QLatin1String("is running")))
        return QStringLiteral(
            "the CUPS scheduler is not running (scripts/start-cups.sh starts it)");
    // Recognised by its device as well as its name.
    const QString device =
        Run(QStringLiteral("lpstat"), {QStringLiteral("-v"), kTestPrinter}, &code);
    if (code != 0 || !device.contains(QLatin1String("cups-pdf:/")))
        return QStringLiteral("CUPS has no PDF queue %1 (scripts/start-cups.sh adds it)")
            .arg(kTestPrinter);
    return {};
}

QStringList TestPrinterEnvironment() {
    return PrinterEnvironment(kTestPrinter);
}

QString DefaultPrinterUnderTestEnvironment() {
    return DefaultPrinterUnderEnvironmentOf(kTestPrinter);
}

// Points the printer variables at the queue, asks for the default printer and puts the old values
// back. The environment belongs to the whole process, so other threads see the change in the
// meantime.
QString DefaultPrinterUnderEnvironmentOf(const QString& queue) {
    std::vector<std::pair<QByteArray, QByteArray>> saved;
    for (const QString& setting : PrinterEnvironment(queue)) {
        const QByteArray name = setting.section(u'=', 0, 0).toLatin1();
        // The old value must be read before it is overwritten in the next step.
        saved.emplace_back(name, qgetenv(name.constData()));
        // Takes everything after the first "=", so the value may hold that character too.
        qputenv(name.constData(), setting.section(u'=', 1).toLocal8Bit());
    }
    const QString name = platform::SystemPrinters().DefaultPrinterName();
    for (const auto& [variable, value] : saved) {
        // A null value means that the variable was not set. It is removed again, since an empty
        // variable is not the same as a missing one; a variable that was set but empty is not null
        // and is restored as empty.
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
    return name;
}

// Returns an empty string when the queue may be used, otherwise the reason why not. A queue other
// than the two named test queues is accepted only if it prints to /dev/null.
QString QueueProblem(const QString& queue) {
    int code = 0;
    const QString status = Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &code);
    if (code != 0 || !status.contains(QLatin1String("is running")))
        return QStringLiteral(
            "the CUPS scheduler is not running (scripts/start-cups.sh starts it)");
    // Recognised by its device as well as its name, so that a test never
    // prints on a real printer of that name: the tests' queues write PDF
    // files, PostScript files of our backend, or to /dev/null.
    QString device = QStringLiteral("/dev/null");
    if (queue == kTestPrinter)
        device = QStringLiteral("cups-pdf:/");
    else if (queue == kTestPsPrinter)
        device = QStringLiteral("tokki-test-file:") + kTestPsFolder;
    const QString shown = Run(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue}, &code);
    if (code != 0 || !shown.contains(device))
        return QStringLiteral("CUPS has no queue %1 printing to %2 (scripts/start-cups.sh adds it)")
            .arg(queue, device);
    return {};
}

QStringList PrinterEnvironment(const QString& queue) {
    // CUPS takes a program's default printer from these before any setting.
    return {QStringLiteral("LPDEST=") + queue, QStringLiteral("PRINTER=") + queue};
}

namespace {

// The name CUPS records as a job's owner for jobs of this process.
QString CupsUserName() {
    // The variable goes before the login name, as it does in CUPS itself.
    if (const QString user = qEnvironmentVariable("CUPS_USER"); !user.isEmpty())
        return user;
    const passwd* pw = getpwuid(getuid());
    // A user id without an entry in the user database gives an empty name; JobIdsOn then matches
    // no job at all.
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

} // namespace

// Waits up to three minutes for the exclusive lock. The constructor returns even if the lock was
// not obtained, so held_ has to be consulted.
TestQueuesLock::TestQueuesLock() {
    // In the machine's temporary folder, open to every user (a lock on a
    // descriptor opened for reading is enough for flock).
    const QByteArray path = QFile::encodeName(QDir::tempPath() + "/tokki-test-queues.lock");
    // O_CLOEXEC keeps the descriptor out of the programs started meanwhile: an flock lock lasts
    // until every copy of its descriptor is closed, so a child that lives on would keep it held.
    fd_ = open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return;
    // The umask cuts down the mode given to open, for example 0666 to 0644 with 022, so it is set
    // again here. For a file of another user this fails without consequence.
    fchmod(fd_, 0666);
    QElapsedTimer waited;
    waited.start();
    // Tries without blocking and sleeps between attempts, since a blocking flock would know no
    // time limit.
    while (!(held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0) && waited.elapsed() < 3 * 60 * 1000)
        QThread::msleep(200);
}

// The file itself stays. If it were deleted, one process could hold a lock on the removed file
// while another locks a new one of the same name.
TestQueuesLock::~TestQueuesLock() {
    if (fd_ >= 0)
        close(fd_); // releases the lock
}

// "-W all" includes finished jobs, which matters because a short job may be done before it is
// looked for. Only jobs of this process's user are returned.
QList<int> JobIdsOn(const QString& queue) {
    // "tokki-test-ps-12  root  1024  Fri Dec 18 ..." for every job.
    const QString out = Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                       QStringLiteral("-o"), queue});
    const QString user = CupsUserName();
    // Digits must follow the queue name directly, so a search for "tokki-test" does not take
    // "tokki-test-ps-12" for one of its jobs. The name is escaped because it may hold characters
    // special to a pattern.
    const QRegularExpression line(
        QStringLiteral("^%1-(\\d+)\\s+(\\S+)\\s").arg(QRegularExpression::escape(queue)));
    QList<int> ids;
    for (const QString& text : out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch() && m.captured(2) == user)
            ids << m.captured(1).toInt();
    }
    return ids;
}

// Expects in before the result of JobIdsOn from just before printing: with 11 and 12 before and
// 11, 12 and 13 now, it returns 13. With no new job or several it returns 0 instead of guessing,
// and problem, which may be null, is written only then.
int NewJobOn(const QString& queue, const QList<int>& before, QString* problem) {
    QList<int> fresh;
    for (int id : JobIdsOn(queue))
        if (!before.contains(id))
            fresh << id;
    if (fresh.size() == 1)
        return fresh.first();
    if (problem)
        *problem = fresh.isEmpty()
                       ? QStringLiteral("no new job on %1").arg(queue)
                       : QStringLiteral("%1 new jobs on %2: another program printed there too")
                             .arg(fresh.size())
                             .arg(queue);
    return 0;
}

int PrintFileWithLp(const QString& queue, const QString& path, const QString& title) {
    int code = 0;
    const QString out = Run(QStringLiteral("lp"), {"-d", queue, "-t", title, path}, &code);
    // "request id is tokki-test-ps-12 (1 file(s))"
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("request id is %1-(\\d+)").arg(QRegularExpression::escape(queue)))
            .match(out);
    // CUPS numbers jobs from 1, so 0 is free to mean failure.
    return code == 0 && m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The outcome is ignored, so a job that has already ended needs no special care.
void CancelJob(const QString& queue, int jobId) {
    Run(QStringLiteral("cancel"), {QStringLiteral("%1-%2").arg(queue).arg(jobId)});
}

// Looks into the queue's output folder every 200 ms and returns the full path, or an empty string
// when the time is up. The time is checked only between rounds, so a slow pdfinfo call can make it
// last longer than timeoutMs.
QString WaitForJobOutput(const QString& queue, int jobId, int timeoutMs) {
    const bool postScript = queue == kTestPsPrinter;
    const QString folder = postScript ? kTestPsFolder : CupsPdfOutputFolder();
    // cups-pdf labels every file with "job_<id>" (before or after the title);
    // our backend renames the whole file to "<id>.ps".
    const QRegularExpression name(
        postScript ? QStringLiteral("^%1\\.ps$").arg(jobId)
                   : QStringLiteral("(^|[^0-9A-Za-z])job_%1(\\D.*)?\\.pdf$").arg(jobId));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            // For job 12, "job_12-report.pdf" and "report-job_12.pdf" match. "job_123.pdf" does
            // not, since a further digit makes it another job, nor does "myjob_12.pdf".
            if (!name.match(file).hasMatch())
                continue;
            const QString path = QDir(folder).filePath(file);
            // cups-pdf writes the file in place: wait until pdfinfo reads it.
            if (postScript || ReadPdfInfo(path).read)
                return path;
        }
        QThread::msleep(200);
    }
    return {};
}

// Gives one grey image per page in page order, or an empty list when Ghostscript fails or cannot
// be started.
QList<QImage> RenderWithGhostscript(const QString& path, double dpi) {
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString pattern = folder.filePath(QStringLiteral("page-%04d.png"));
    // Smoothed text and lines, as pdftoppm draws them, so that the ink of a
    // thin rule is counted as it would be on the PDF queue's renderings.
    const int code = QProcess::execute(QStringLiteral("gs"),
                                       {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                        "-r" + QString::number(dpi), "-dTextAlphaBits=4",
                                        "-dGraphicsAlphaBits=4", "-sOutputFile=" + pattern, path});
    if (code != 0)
        return {};
    QList<QImage> pages;
    // Sorting by name gives page order only because of the zero padding in the pattern:
    // "page-0002" comes before "page-0010", while "page-10" would come before "page-2".
    for (const QString& file :
         QDir(folder.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages << QImage(folder.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// Bare names without the folder, the form in which WaitForNewPdf expects its list of earlier
// files.
QStringList PdfFilesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// For output whose job number is not known: a file counts as new when its name starts with prefix
// and is not in before. That list must be taken before printing, and a file rewritten under an old
// name is not noticed.
QString WaitForNewPdf(const QString& folder, const QString& prefix, const QStringList& before,
                      int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        for (const QString& name : PdfFilesIn(folder)) {
            if (name.startsWith(prefix) && !before.contains(name)) {
                const QString path = QDir(folder).filePath(name);
                // cups-pdf writes the file in place: wait until pdfinfo reads it.
                if (ReadPdfInfo(path).read)
                    return path;
            }
        }
        QThread::msleep(200);
    }
    return {};
}

// The first word with exactly this text, or null. The pointer leads into the caller's list, so the
// list must outlive it and stay unchanged; do not pass a temporary one.
const PdfWord* FindPdfWord(const QList<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace tokki::test
