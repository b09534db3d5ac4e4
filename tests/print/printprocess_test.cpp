// The shell run as a process, through the print program of the tests' own
// form: the batch options, the refusals and printing on a real printer.
#include "base/deployment.h"
#include "pdfcheck.h"
#include "platform/singleinstance.h"
#include "print/common/printshell.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kProgram = QStringLiteral(TOKKI_TEST_PRINT_PROGRAM);

TEST(PrintProcessTest, PdfOptionWritesEveryPageAsAnA4SheetWithoutAWindow) {
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    // A folder with a space arrives whole as one argument.
    QDir().mkpath(folder.file("data folder"));
    const QString data = WriteSurveyFile(folder.file("data folder/r.txt"), RecordLines(6, "x"));
    const QString pdf = folder.file("out.pdf");
    const ProcessResult run =
        RunProgram(kProgram, {data, LaunchToken(), "--pdf", pdf}, {"XDG_RUNTIME_DIR=" + runtime});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(info.title, "Tokki");
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();
    // The page number of page 2 at (20, 18) mm.
    const QList<PdfWord> words = ReadPdfWords(pdf, 2);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words[0].text, "2");
    EXPECT_NEAR(words[0].xMm, 20, 1);
    EXPECT_NEAR(words[0].yMm, 18, 1);
}

TEST(PrintProcessTest, RefusalsGoToStandardErrorWithExitCodeTwo) {
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));
    const QString pdf = folder.file("out.pdf");

    ProcessResult run =
        RunProgram(kProgram, {data, "999", "--pdf", pdf}, {"XDG_RUNTIME_DIR=" + runtime});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains("不正なプログラムからコールされました。"));
    EXPECT_FALSE(QFile::exists(pdf));

    platform::SingleInstanceLock running(print::PrintApplicationTitle(), runtime);
    ASSERT_TRUE(running.TryLock());
    run = RunProgram(kProgram, {data, LaunchToken(), "--pdf", pdf}, {"XDG_RUNTIME_DIR=" + runtime});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains("既に起動しています。"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// --print prints on the default printer: the test makes its own queue the
// default of the program it starts, through the environment, and prints
// only when this process sees that queue as the default with the same
// environment.
TEST(PrintProcessTest, PrintOptionPrintsOneJobOfThreePagesOnTheDefaultPrinter) {
    if (const QString problem = TestPrinterProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    ASSERT_EQ(DefaultPrinterUnderTestEnvironment(), kTestPrinter)
        << "the environment does not choose the tests' queue; nothing printed";
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(6, "x"));
    const TestQueuesLock lock;
    ASSERT_TRUE(lock.held()) << "another run held the test queues too long";
    const QList<int> before = JobIdsOn(kTestPrinter);

    const ProcessResult run =
        RunProgram(kProgram, {data, LaunchToken(), "--print"},
                   QStringList{"XDG_RUNTIME_DIR=" + runtime} + TestPrinterEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("認定調査票（特記事項）が印刷されました。"));

    // One job, told by its id: the queue's folder is shared with other runs.
    QString problem;
    const int job = NewJobOn(kTestPrinter, before, &problem);
    ASSERT_GT(job, 0) << problem.toStdString();
    const QString pdf = WaitForJobOutput(kTestPrinter, job, 60000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from job " << job;
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    // cups-pdf takes the job title as the document's title, written as a
    // PostScript string "(Tokki)".
    EXPECT_TRUE(info.title == "Tokki" || info.title == "(Tokki)") << info.title.toStdString();
    EXPECT_TRUE(info.pageSize.contains("A4")) << info.pageSize.toStdString();
    QFile::remove(pdf);
}

// The names of the windows of a process on a display, by xdotool.
QStringList WindowNames(const QString& display, qint64 pid) {
    const auto run = [&](const QStringList& arguments) {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        xdotool.setProcessEnvironment(env);
        xdotool.start(QStringLiteral("xdotool"), arguments);
        xdotool.waitForFinished(10000);
        return QString::fromUtf8(xdotool.readAllStandardOutput());
    };
    QStringList names;
    const QStringList ids =
        run({"search", "--pid", QString::number(pid)}).split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString name = run({"getwindowname", id}).chopped(1);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The window system shows the caption exactly as the form gives it: no
// application name after it.
TEST(PrintProcessTest, TheWindowTitleOnTheDisplayIsTheFormsCaptionExactly) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    VirtualDisplay display;
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb display could be started";
    TempFolder folder;
    const QString runtime = PrivateRuntimeFolder(folder.path());
    const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(1, "x"));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name());
    env.insert("XDG_RUNTIME_DIR", runtime);
    program.setProcessEnvironment(env);
    program.start(kProgram, {data, LaunchToken()});
    ASSERT_TRUE(program.waitForStarted());
    QStringList names;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
        names = WindowNames(display.name(), program.processId());
        if (!names.filter(QStringLiteral("テスト様式")).isEmpty())
            break;
        QThread::msleep(200);
    }
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(names.contains(QStringLiteral("テスト様式 プレビュー")))
        << names.join(" | ").toStdString();
}

} // namespace
} // namespace tokki::test
