#include "pdfcheck.h"

#include "platform/printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <utility>
#include <vector>

namespace tokki::test {
namespace {

QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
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

PdfInfo ReadPdfInfo(const QString& path) {
    PdfInfo info;
    int code = 0;
    const QString out = Run(QStringLiteral("pdfinfo"), {path}, &code);
    if (code != 0)
        return info;
    info.read = true;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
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

QList<PdfWord> ReadPdfWords(const QString& path, int page) {
    const QString html =
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<PdfWord> words;
    constexpr double kMmPerPoint = 25.4 / 72;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble() * kMmPerPoint,
                      m.captured(2).toDouble() * kMmPerPoint});
    }
    return words;
}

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
    out.replace(QLatin1String("${HOME}"), QDir::homePath());
    out.replace(QLatin1String("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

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
    // CUPS takes a program's default printer from these before any setting.
    return {QStringLiteral("LPDEST=") + kTestPrinter, QStringLiteral("PRINTER=") + kTestPrinter};
}

QString DefaultPrinterUnderTestEnvironment() {
    std::vector<std::pair<QByteArray, QByteArray>> saved;
    for (const QString& setting : TestPrinterEnvironment()) {
        const QByteArray name = setting.section(u'=', 0, 0).toLatin1();
        saved.emplace_back(name, qgetenv(name.constData()));
        qputenv(name.constData(), setting.section(u'=', 1).toLocal8Bit());
    }
    const QString name = platform::SystemPrinters().DefaultPrinterName();
    for (const auto& [variable, value] : saved) {
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
    return name;
}

QStringList PdfFilesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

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

} // namespace tokki::test
