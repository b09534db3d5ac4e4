// The programs of the app folder as a command-line user meets them: --help,
// --version, an unknown option and a batch option without its file, each
// answered at once, without a display and without a window; a batch print
// refused or done writes nothing but its output.
#include "base/commandline.h"
#include "base/deployment.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QStringList kPrintPrograms = {"stdprint", "formprint-0404", "formprint-0408",
                                    "formprint-hoshimi", "formprint-tsukikage"};

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// A user with no display at all: neither DISPLAY nor WAYLAND_DISPLAY nor
// QT_QPA_PLATFORM, so that a program that made its QApplication would end
// at once with Qt's "could not connect to display" (an abort, never exit 0
// or 2). HOME and the runtime folder are the test's, to see what is written.
ProgramRun RunWithoutDisplay(const QString& program, const QStringList& arguments,
                             const TempFolder& home, qint64 boundMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", PrivateRuntimeFolder(home.path()));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(TOKKI_APP_DIR "/") + program, arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(static_cast<int>(boundMs));
    run.ms = clock.elapsed();
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Every file below a folder, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    bool onStdout; // the answer on standard output, else the usage on standard error
    const char* expected;
};

TEST(CommandLine, EveryProgramAnswersWithoutADisplayOrAWindow) {
    // "%1" is the program's name.
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0, true, "使い方: %1"},
        {"short help", {"-h"}, 0, true, "Usage: %1"},
        {"version", {"--version"}, 0, true, "%1 "},
        {"unknown option", {"--bogus"}, 2, false, "Usage: %1"},
        {"batch option without its file", {"--pdf"}, 2, false, "Usage: %1"},
    };
    const QStringList programs = QStringList{"noteentry"} + kPrintPrograms;
    for (const QString& program : programs)
        for (const Case& c : cases) {
            SCOPED_TRACE(program.toStdString() + " " + c.name);
            TempFolder home;
            const ProgramRun run = RunWithoutDisplay(program, c.arguments, home, TimeBoundMs(2000));
            ASSERT_TRUE(run.finished) << "still running after " << run.ms << " ms";
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
            const QString expected = QString::fromUtf8(c.expected).arg(program);
            const QString& answer = c.onStdout ? run.out : run.err;
            const QString& other = c.onStdout ? run.err : run.out;
            EXPECT_TRUE(answer.contains(expected)) << answer.toStdString();
            EXPECT_TRUE(other.isEmpty()) << other.toStdString();
            // Nothing made: no settings, no data folder, no lock.
            EXPECT_EQ(FilesBelow(home.path()), QStringList{"runtime"});
        }
}

TEST(CommandLine, HelpIsInJapaneseAndEnglishAndVersionIsTheProjects) {
    for (const QString& program : QStringList{"noteentry", "stdprint"}) {
        TempFolder home;
        const ProgramRun help = RunWithoutDisplay(program, {"--help"}, home, TimeBoundMs(2000));
        EXPECT_TRUE(help.out.startsWith("使い方: " + program)) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("\nUsage: " + program));
        EXPECT_TRUE(help.out.contains("終了コード:") && help.out.contains("Exit status:"));
        const ProgramRun version =
            RunWithoutDisplay(program, {"--version"}, home, TimeBoundMs(2000));
        EXPECT_EQ(version.out, program + " " + ProjectVersion() + "\n");
    }
    TempFolder home;
    const ProgramRun help = RunWithoutDisplay("stdprint", {"--help"}, home, TimeBoundMs(2000));
    for (const char* option : {"--pdf FILE", "--print"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
}

// Arguments the programs must refuse before anything starts, and the
// options of Qt itself that they must let through to it.
TEST(CommandLine, ReadingTheArguments) {
    CommandLineSpec spec;
    spec.program = "p";
    spec.argsJa = "データファイル 起動トークン";
    spec.argsEn = "DATAFILE TOKEN";
    spec.argumentCount = 2;
    spec.options = {{"--pdf", "FILE", "", "", true}, {"--print", "", "", "", true}};
    struct Row {
        QStringList arguments;
        CommandLineVerdict verdict;
    };
    const std::vector<Row> rows = {
        {{}, CommandLineVerdict::Run},
        {{"r.txt", "tok"}, CommandLineVerdict::Run},
        {{"r.txt", "tok", "--pdf", "o.pdf", "--print"}, CommandLineVerdict::Run},
        {{"--pdf", "o.pdf", "r.txt", "tok"}, CommandLineVerdict::Run},
        {{"r.txt", "tok", "-platform", "offscreen"}, CommandLineVerdict::Run},
        {{"r.txt", "tok", "--style=Fusion", "-session", "1a2b"}, CommandLineVerdict::Run},
        {{"r.txt", "tok", "--pdf"}, CommandLineVerdict::Wrong},
        {{"r.txt", "tok", "--pdf", "--print"}, CommandLineVerdict::Wrong},
        {{"--pdf", "o.pdf"}, CommandLineVerdict::Wrong},
        {{"r.txt", "--print"}, CommandLineVerdict::Wrong},
        {{"r.txt", "tok", "more"}, CommandLineVerdict::Wrong},
        {{"r.txt", "tok", "--bogus"}, CommandLineVerdict::Wrong},
        {{"-x"}, CommandLineVerdict::Wrong},
        {{"--bogus", "--help"}, CommandLineVerdict::Wrong},
        {{"--pdf", "--help"}, CommandLineVerdict::Wrong},
        {{"r.txt", "--help"}, CommandLineVerdict::Help},
        {{"-V", "-h"}, CommandLineVerdict::Help},
        {{"--version"}, CommandLineVerdict::Version},
        // A file named "-" is a positional argument.
        {{"-", "tok"}, CommandLineVerdict::Run},
    };
    for (const Row& row : rows) {
        const CommandLineCheck check = CheckCommandLine(spec, row.arguments);
        EXPECT_EQ(check.verdict, row.verdict) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(check.error.isEmpty(), row.verdict != CommandLineVerdict::Wrong);
    }
}

TEST(CommandLine, BatchRunWritesNothingButItsOutput) {
    for (const QString& program : kPrintPrograms) {
        SCOPED_TRACE(program.toStdString());
        TempFolder home;
        QDir().mkpath(home.file("NinteiData"));
        const QString data = WriteSurveyFile(home.file("NinteiData/999995_0000000123.txt"),
                                             {HeaderLine(), ItemLine("0101", "所見")});
        PrivateRuntimeFolder(home.path());
        const QStringList before = FilesBelow(home.path());

        // A refusal: its reason on standard error, no message box to wait on.
        ProgramRun refused = RunWithoutDisplay(program, {data, "999", "--pdf", home.file("no.pdf")},
                                               home, TimeBoundMs(30000));
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_FALSE(refused.err.isEmpty());
        EXPECT_EQ(FilesBelow(home.path()), before);

        // Done: the PDF and nothing else, no general-situation folder.
        const ProgramRun done = RunWithoutDisplay(
            program, {data, LaunchToken(), "--pdf", home.file("o.pdf")}, home, TimeBoundMs(60000));
        ASSERT_TRUE(done.finished);
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        EXPECT_TRUE(done.err.isEmpty()) << done.err.toStdString();
        QStringList expected = before;
        expected << "o.pdf";
        expected.sort();
        EXPECT_EQ(FilesBelow(home.path()), expected);
    }
}

} // namespace
} // namespace tokki::test
