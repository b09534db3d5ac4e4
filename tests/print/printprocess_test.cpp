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
#include <QFileInfo>
#include <QImage>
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

// The print programs start fontconfig with a configuration of their own that
// offers only the forms' fonts, found where the Data files are: beside the
// programs in an app folder, in the shared data folder when installed. The
// user's choice of a configuration and a folder without it keep the
// system's. The pages are the same either way.
TEST(PrintProcessTest, OwnFontConfigurationWhereTheDataFilesAreWithTheSamePages) {
    const QString configuration = QStringLiteral(TOKKI_APP_DIR "/Data/fonts.conf");
    ASSERT_TRUE(QFile::exists(configuration));
    const struct {
        const char* what;
        const char* programs;      // the program folder
        const char* configuration; // where fonts.conf is put; null: nowhere
        bool installed;
        const char* environment; // one more variable, or null
        const char* notesFont;   // [Bikou] Font in control.ini, or null for none
        bool taken;
    } cases[] = {
        {"in an app folder", "app", "app/Data", false, nullptr, nullptr, true},
        {"installed", "usr/lib/tokki", "usr/share/tokki", true, nullptr, nullptr, true},
        {"without it", "app", nullptr, false, nullptr, nullptr, false},
        {"the user's own", "app", "app/Data", false, "FONTCONFIG_PATH=/etc/fonts", nullptr, false},
        // The notes in the forms' font by its name, and in a font of the
        // user's choice among all installed ones, which only the system's
        // configuration offers.
        {"the forms' font chosen", "app", "app/Data", false, nullptr, "ＭＳ Ｐ明朝", true},
        {"another font chosen", "app", "app/Data", false, nullptr, "IPAmjMincho", false},
        {"another font chosen, installed", "usr/lib/tokki", "usr/share/tokki", true, nullptr,
         "IPAmjMincho", false},
    };
    QImage firstPage;
    for (const auto& c : cases) {
        TempFolder folder;
        const QString programs = folder.file(QString::fromLatin1(c.programs));
        ASSERT_TRUE(QDir().mkpath(programs));
        const QString program = programs + QStringLiteral("/stdprint");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOKKI_APP_DIR "/stdprint"), program));
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        if (c.installed)
            WriteBytes(programs + QStringLiteral("/installed.txt"), "installed\n");
        QString placed;
        if (c.configuration) {
            placed =
                folder.file(QString::fromLatin1(c.configuration)) + QStringLiteral("/fonts.conf");
            ASSERT_TRUE(QDir().mkpath(QFileInfo(placed).path()));
            ASSERT_TRUE(QFile::copy(configuration, placed));
        }
        if (c.notesFont) {
            const QString iniFolder =
                c.installed ? folder.file("home/tokki") : programs + QStringLiteral("/");
            ASSERT_TRUE(QDir().mkpath(iniFolder));
            WriteSurveyFile(QDir(iniFolder).filePath(QStringLiteral("control.ini")),
                            {QStringLiteral("[Bikou]"),
                             QStringLiteral("Font=") + QString::fromUtf8(c.notesFont)});
        }
        const QString data = WriteSurveyFile(folder.file("r.txt"), RecordLines(3, "特記事項"));
        const QString pdf = folder.file("out.pdf");

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        environment.remove(QStringLiteral("FONTCONFIG_PATH"));
        // fontconfig names every configuration file it loads.
        environment.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("1024"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), PrivateRuntimeFolder(folder.path()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.file("home"));
        if (c.environment) {
            const QString assignment = QString::fromLatin1(c.environment);
            environment.insert(assignment.section(QLatin1Char('='), 0, 0),
                               assignment.section(QLatin1Char('='), 1));
        }
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, {data, LaunchToken(), QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(process.waitForFinished(60000)) << c.what;
        const QString output = QString::fromLocal8Bit(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << c.what << "\n" << output.toStdString();
        const QString ownLoaded = QStringLiteral("Loading config file from ") + placed;
        EXPECT_EQ(!placed.isEmpty() && output.contains(ownLoaded), c.taken)
            << c.what << "\n"
            << output.left(2000).toStdString();

        if (c.notesFont && QString::fromUtf8(c.notesFont) == QStringLiteral("IPAmjMincho")) {
            QProcess fonts;
            fonts.start(QStringLiteral("pdffonts"), {pdf});
            ASSERT_TRUE(fonts.waitForFinished(30000));
            EXPECT_TRUE(fonts.readAllStandardOutput().contains("IPAmjMincho"))
                << c.what << ": the notes are not in the font chosen";
            continue;
        }
        const QImage page = RenderPdfPage(pdf, 1, 150);
        ASSERT_FALSE(page.isNull()) << c.what;
        if (firstPage.isNull())
            firstPage = page;
        else
            EXPECT_TRUE(page == firstPage) << c.what << ": another page than " << cases[0].what;
    }
}

} // namespace
} // namespace tokki::test
