/*
 * Builds survey records as text lines, and runs what the print tests need around them: a preview,
 * a child process, a private runtime folder and an X server. The record helpers go through
 * SurveyFileLines, which alone knows the line layout. Every wait for a window or a process has a
 * time limit, and running out of time is reported through the return value.
 */
#include "printfixtures.h"

#include "platform/textfile.h"
#include "print/common/previewwindow.h"

#include <QCoreApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tokki::test {

bool ShowPreviewWithPrinter(print::PreviewWindow& window) {
    window.show();
    QElapsedTimer clock;
    clock.start();
    // No event loop runs in a test, so painting and whatever follows from it happen only inside
    // processEvents. A plain sleep would wait in vain.
    while (!window.shell().printerChosen() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.shell().printerChosen();
}

QString SurveyFileLines::Header() const {
    // The header has the shape of an item line with code 0000, and the date stands where an item
    // has its text.
    return QStringLiteral("999995_") + insured + QStringLiteral("-0000  00") + date +
           QStringLiteral("<@_*>000000");
}

QString SurveyFileLines::Item(const QString& code, const QString& text) const {
    return QStringLiteral("999995_") + insured + QLatin1Char('-') + code + QStringLiteral("  00") +
           text;
}

QString HeaderLine(const QString& date) {
    return SurveyFileLines{.date = date}.Header();
}

QString ItemLine(const QString& code, const QString& text) {
    return SurveyFileLines{}.Item(code, text);
}

QString WriteSurveyFile(const QString& path, const QStringList& lines) {
    platform::WriteTextFile(path, lines);
    return path;
}

QStringList RecordLines(int notes, const QString& text) {
    QStringList lines{HeaderLine()};
    for (int i = 0; i < notes; ++i) {
        // Groups 1 to 7 in order; the item changes from each line to the
        // next, so that no two lines are joined.
        const int group = 1 + (i * 7) / qMax(1, notes);
        const int item = 1 + i % 9;
        lines << ItemLine(QStringLiteral("%1%2")
                              .arg(group, 2, 10, QLatin1Char('0'))
                              .arg(item, 2, 10, QLatin1Char('0')),
                          text + QString::number(i + 1));
    }
    return lines;
}

ProcessResult RunProgram(const QString& program, const QStringList& arguments,
                         const QStringList& extraEnvironment, int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // These pairs go in after the offscreen setting, so a caller can replace it. Each is split at
    // its first "=", so a value may itself contain one.
    for (const QString& pair : extraEnvironment) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessResult result;
    // Also false when the program could not be started. The result then keeps its exit code of -1,
    // and standard error is not read.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1 too, so a test cannot mistake it for an exit code the program chose.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString PrivateRuntimeFolder(const QString& parent) {
    const QString folder = QDir(parent).filePath(QStringLiteral("runtime"));
    QDir().mkpath(folder);
    // The umask decides the mode that mkpath gives, so the mode is set explicitly afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        server_.waitForFinished(5000);
    }
}
bool VirtualDisplay::Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // The server takes the first free display itself and writes its number
    // once it listens: two tests starting a display at the same moment can
    // never share one (the one that ends first would close the other's).
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    // The number may arrive in pieces, so output is gathered until the line end shows that it is
    // whole. A server that exits ends the wait early.
    while (server_.state() != QProcess::NotRunning && !number.contains('\n') &&
           clock.elapsed() < 10000) {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    if (server_.state() == QProcess::NotRunning || !number.contains('\n'))
        return false;
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

} // namespace tokki::test
