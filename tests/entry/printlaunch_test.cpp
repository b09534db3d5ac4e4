/*
 * Checks how a chosen form leads to a running print program: the form's line names the program,
 * the program and the saved record must both exist, and the program then receives the record's
 * path and the launch token. The PrintLaunch fixture sets up a program folder, and its Launch
 * helper either starts a real test program or calls a ProcessStarter that only notes the call.
 * Messages meant for the user land in the fixture's sink, where a case can compare them with the
 * returned outcome.
 */
#include "base/deployment.h"
#include "base/surveydata.h"
#include "entry/entryprogram.h"
#include "entry/printlaunch.h"
#include "entry/surveystore.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;

namespace {

// Each line is the form's name, a comma and the program. The marker 概況 asks for the general
// situation and ends the program name, so "formprint-hoshimi概況" gives "formprint-hoshimi". In the
// last line it stands before the comma: it still counts, but the program name stays whole.
const QStringList kForms = {
    "標準様式,stdprint",
    "0404様式,formprint-0404",
    "標準様式2,stdprint2",
    "星見市様式,formprint-hoshimi概況",
    "月影市様式,formprint-tsukikage概況 何か",
    "概況様式,formprint-gaikyo",
};

} // namespace

TEST(PrintForms, ProgramNameAndGeneralSituationOfAForm) {
    // An empty form needs its own rule, because every line begins with the empty string and a
    // plain comparison of beginnings would pick one.
    const struct {
        const char* form;
        const char* program;
        bool general;
    } cases[] = {
        {"標準様式", "stdprint2", false}, // the later line that begins alike wins
        {"標準様式2", "stdprint2", false},
        {"0404様式", "formprint-0404", false},
        {"星見市様式", "formprint-hoshimi", true},
        {"月影市様式", "formprint-tsukikage", true}, // what follows the marker is ignored
        {"概況様式", "formprint-gaikyo", true},
        {"", "", false}, // an empty selection names no program
        {"存在しない様式", "", false},
    };
    for (const auto& c : cases) {
        const QString form = QString::fromUtf8(c.form);
        EXPECT_EQ(PrintProgramName(kForms, form), QString::fromUtf8(c.program)) << c.form;
        EXPECT_EQ(HasGeneralSituation(kForms, form), c.general) << c.form;
    }
    // Without the marker, at most 100 characters of the name are taken.
    EXPECT_EQ(PrintProgramName({"長い," + QString(120, 'x')}, "長い"), QString(100, 'x'));
}

namespace {

// A program folder with spaces in its path and the tests' own print program.
class PrintLaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        // The closing slash is required, since the paths are made by plain joining. The spaces
        // would break an argument that was split at blanks on its way to the program.
        program.programFolder = root.path() + "Program Folder/";
        ASSERT_TRUE(QDir().mkpath(program.programFolder + "NinteiData"));
        // The second program is never installed, which gives the case of a missing one.
        program.printForms = {"テスト様式,print test", "欠けた様式,missing-program"};
    }
    QString ProgramPath() const { return program.programFolder + "print test"; }
    void InstallProgram() {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOKKI_ARGWRITER), ProgramPath()));
        QFile::setPermissions(ProgramPath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The record as the main window saves it before printing.
    void SaveRecord() const {
        SurveyRecord r;
        r.insurerNumber = "999995";
        r.insuredNumber = "0000000123";
        r.surveyDate = QDate(2024, 4, 1);
        r.groups[0] = {"(1-1)右上肢に麻痺がある。"};
        ASSERT_TRUE(SaveSurveyData(program.programFolder, r, MemoKey()).written());
    }
    // The name is built from the insurer and insured numbers, so it has to agree with those in
    // SaveRecord and Launch.
    QString DataFile() const { return program.programFolder + "NinteiData/999995_0000000123.txt"; }
    PrintLaunchOutcome Launch(const QString& form,
                              const ProcessStarter& start = platform::StartDetached) {
        return LaunchPrintProgram(program, form, "999995", "0000000123", start);
    }

    TempFolder root;
    EntryProgram program;
    // Not passed to LaunchPrintProgram, yet it receives the messages while it exists. Each test
    // gets a new one and so starts without texts.
    RecordingMessageSink sink;
};

} // namespace

TEST_F(PrintLaunch, StartsTheProgramWithPathAndTokenWhole) {
    InstallProgram();
    SaveRecord();
    const PrintLaunchOutcome outcome = Launch("テスト様式");
    ASSERT_EQ(outcome, PrintLaunchOutcome::Started) << sink.texts.join("|").toStdString();
    EXPECT_TRUE(sink.texts.isEmpty());

    const QString args = program.programFolder + "args.txt";
    // The program runs detached and Launch does not wait for it, so its output file is polled for
    // up to ten seconds.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(args) && !deadline.hasExpired())
        QThread::msleep(20);
    // One argument stands on each line, so a path split at its spaces would show up as extra
    // lines.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(args)), DataFile() + "\n" + LaunchToken() + "\n");
}

// Installed, the print program is in the program folder and the record in
// the user's own data folder.
TEST_F(PrintLaunch, InTheUsersFolderTheRecordComesFromThereAndTheProgramFromItsFolder) {
    InstallProgram();
    // Once this is set, records are read from here, while the program is still sought in
    // programFolder.
    program.workFolder = root.path() + "user data/";
    ASSERT_TRUE(QDir().mkpath(program.workFolder + "NinteiData"));
    SurveyRecord r;
    r.insurerNumber = "999995";
    r.insuredNumber = "0000000123";
    r.surveyDate = QDate(2024, 4, 1);
    r.groups[0] = {"(1-1)右上肢に麻痺がある。"};
    ASSERT_TRUE(SaveSurveyData(program.WorkingFolder(), r, MemoKey()).written());
    QString startedProgram;
    QStringList startedArguments;
    // Notes the call and starts nothing. A default StartResult counts as success; one holding an
    // error text counts as failure.
    const ProcessStarter starter = [&](const QString& path, const QStringList& arguments) {
        startedProgram = path;
        startedArguments = arguments;
        return platform::StartResult{};
    };
    EXPECT_EQ(Launch("テスト様式", starter), PrintLaunchOutcome::Started)
        << sink.texts.join("|").toStdString();
    EXPECT_EQ(startedProgram, ProgramPath());
    EXPECT_EQ(
        startedArguments,
        (QStringList{program.workFolder + "NinteiData/999995_0000000123.txt", LaunchToken()}));
    // DataFile() points into the program folder, so no copy there can have stood in for the user's
    // record.
    EXPECT_FALSE(QFileInfo::exists(DataFile()));
}

TEST_F(PrintLaunch, EmptySelectionStartsNothing) {
    int started = 0;
    const ProcessStarter starter = [&](const QString&, const QStringList&) {
        ++started;
        return platform::StartResult{};
    };
    EXPECT_EQ(Launch("", starter), PrintLaunchOutcome::NoProgram);
    EXPECT_EQ(Launch("未登録の様式", starter), PrintLaunchOutcome::NoProgram);
    EXPECT_EQ(started, 0);
    // A form that names no program is passed over silently, unlike a program that is named but
    // missing.
    EXPECT_TRUE(sink.texts.isEmpty());
}

TEST_F(PrintLaunch, MissingProgramOrDataFileIsReported) {
    const QString notFound = QStringLiteral("印刷用のプログラムが見つかりません。");
    int started = 0;
    const ProcessStarter starter = [&](const QString&, const QStringList&) {
        ++started;
        return platform::StartResult{};
    };
    // The program is missing.
    SaveRecord();
    // The record exists at this point, so only the missing program can be the cause. The second
    // half turns this round.
    EXPECT_EQ(Launch("欠けた様式", starter), PrintLaunchOutcome::NotFound);
    // The data file is missing (a save that wrote nothing).
    InstallProgram();
    ASSERT_TRUE(QFile::remove(DataFile()));
    EXPECT_EQ(Launch("テスト様式", starter), PrintLaunchOutcome::NotFound);
    EXPECT_EQ(sink.texts, (QStringList{notFound, notFound}));
    EXPECT_EQ(started, 0);
}

TEST_F(PrintLaunch, AStartThatFailsIsReported) {
    InstallProgram();
    SaveRecord();
    std::pair<QString, QStringList> seen;
    const ProcessStarter starter = [&](const QString& p, const QStringList& a) {
        seen = {p, a};
        return platform::StartResult{"no such program"};
    };
    EXPECT_EQ(Launch("テスト様式", starter), PrintLaunchOutcome::StartFailed);
    EXPECT_EQ(seen.first, ProgramPath());
    EXPECT_EQ(seen.second, (QStringList{DataFile(), LaunchToken()}));
    // The starter's error text follows the fixed sentence on a line of its own.
    EXPECT_EQ(sink.texts, QStringList{QStringLiteral(
                              "印刷用のプログラムを起動できませんでした。\r\nno such program")});
}
