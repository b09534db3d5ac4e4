// A save that is cut off by a crash at any moment leaves the old or the new
// file, complete: never a mix, never an empty or missing file.

#include "base/deployment.h"
#include "entry/backups.h"
#include "entry/recordworkflow.h"
#include "entry/recoveryfile.h"
#include "entry/surveyhistory.h"
#include "entry/surveystore.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "savecontents.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>
#include <signal.h>

using namespace tokki;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;

namespace {

struct Target {
    const char* mode;
    QString file; // relative to the folder
    // Writes the first (false) or the second (true) content into a folder.
    std::function<void(const QString& folder, bool second)> write;
};

std::vector<Target> Targets() {
    return {
        {"data", QStringLiteral("NinteiData/999995_0000000123.txt"),
         [](const QString& folder, bool second) {
             ASSERT_TRUE(
                 entry::SaveSurveyData(folder, test::SaveRecord(second), MemoKey()).written());
         }},
        {"ini", QStringLiteral("control.ini"),
         [](const QString& folder, bool second) {
             const QString path = folder + QStringLiteral("control.ini");
             ASSERT_TRUE(platform::WriteTextFile(path, test::IniLines()).ok());
             if (second) {
                 ASSERT_TRUE(platform::IniFile(path)
                                 .WriteString(QStringLiteral("Data"), QStringLiteral("City"),
                                              test::IniCity(true))
                                 .isEmpty());
             }
         }},
        // The recovery file, written while the user types.
        {"recovery", QStringLiteral("NinteiData/.noteentry-recovery"),
         [](const QString& folder, bool second) {
             ASSERT_TRUE(entry::RecoveryFile(folder + QStringLiteral("NinteiData"), MemoKey())
                             .Write(test::RecoveryContent(second))
                             .isEmpty());
         }},
        {"reibun", QStringLiteral("Data/Reibun.txt"),
         [](const QString& folder, bool second) {
             ASSERT_TRUE(platform::WriteTextFile(folder + QStringLiteral("Data/Reibun.txt"),
                                                 test::ReibunLines(second))
                             .ok());
         }},
    };
}

void MakeFolders(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("NinteiData")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Data")));
}

} // namespace

// The child reports each save it completes with one byte on its standard
// output. Each kill waits for a random number of completed saves, then for a
// random part of one save, so that the kills land at every moment of a save
// and after an odd or an even number of saves (the first or the second
// content) however slowly the child runs on a loaded machine.
TEST(KillDuringSave, FileIsAlwaysTheOldOrTheNewContent) {
    const int kills = qEnvironmentVariableIntValue("TOKKI_KILLS") > 0
                          ? qEnvironmentVariableIntValue("TOKKI_KILLS")
                          : 20;
    const int waitMs = static_cast<int>(test::TimeBoundMs(20000));
    std::mt19937 random(12345);
    for (const Target& target : Targets()) {
        // The two possible contents, made by the same code in a folder of their own.
        TempFolder reference;
        MakeFolders(reference.path());
        target.write(reference.path(), false);
        const QByteArray first = ReadBytes(reference.path() + target.file);
        QElapsedTimer timer;
        timer.start();
        target.write(reference.path(), true);
        const int saveUs = std::max<int>(1000, static_cast<int>(timer.nsecsElapsed() / 1000));
        const QByteArray second = ReadBytes(reference.path() + target.file);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_NE(first, second);

        TempFolder work;
        MakeFolders(work.path());
        target.write(work.path(), false);
        int sawFirst = 0;
        int sawSecond = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess child;
            child.start(QStringLiteral(TOKKI_SAVECHILD),
                        {QString::fromLatin1(target.mode), work.path().chopped(1)});
            ASSERT_TRUE(child.waitForStarted(waitMs));
            const int saves = std::uniform_int_distribution<int>(1, 4)(random);
            qint64 reported = 0;
            while (reported < saves) {
                ASSERT_TRUE(child.bytesAvailable() > 0 || child.waitForReadyRead(waitMs))
                    << target.mode << " kill " << k << ": the child saves nothing";
                reported += child.readAll().size();
            }
            QThread::usleep(std::uniform_int_distribution<int>(0, saveUs)(random));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            child.waitForFinished(waitMs);

            const QByteArray now = ReadBytes(work.path() + target.file);
            ASSERT_TRUE(now == first || now == second)
                << target.mode << " kill " << k << ": " << now.size() << " bytes, neither content";
            (now == first ? sawFirst : sawSecond)++;
        }
        // The kills landed after both contents.
        EXPECT_GT(sawFirst, 0) << target.mode;
        EXPECT_GT(sawSecond, 0) << target.mode;
    }
}

// The renewal killed at random moments: while the earlier survey is being
// kept, while the new one is being written, in between. The data file is
// always one of the two surveys, whole; every entry of the history is
// whole (the survey and its general situation); and the survey that the
// data file no longer holds is in the history: no kill loses a visit.
TEST(KillDuringSave, RenewalNeverLeavesAHalfEntryNorLosesASurvey) {
    const int kills = qEnvironmentVariableIntValue("TOKKI_KILLS") > 0
                          ? qEnvironmentVariableIntValue("TOKKI_KILLS")
                          : 20;
    const int waitMs = static_cast<int>(test::TimeBoundMs(20000));
    std::mt19937 random(54321);
    const entry::RecordKey key{QStringLiteral("999995"), QStringLiteral("0000000123")};
    const QString dataFile = QStringLiteral("NinteiData/999995_0000000123.txt");
    const QString generalFile = QStringLiteral("NinteiData/Gaikyo/999995_0000000123.txt");
    const QStringList generalLines = {QStringLiteral("一人暮らし。"),
                                      QStringLiteral("長女が週に二回訪れる。")};
    const auto prepare = [&](const QString& folder) {
        MakeFolders(folder);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("NinteiData/Gaikyo")));
        ASSERT_TRUE(platform::WriteTextFile(folder + generalFile, generalLines).ok());
        ASSERT_TRUE(entry::SaveSurveyData(folder, test::SaveRecord(false), MemoKey()).written());
    };

    // The two surveys as the program writes them, and the time of one renewal.
    TempFolder reference;
    prepare(reference.path());
    const QByteArray first = ReadBytes(reference.path() + dataFile);
    const QByteArray general = ReadBytes(reference.path() + generalFile);
    QElapsedTimer timer;
    timer.start();
    {
        entry::RecordWorkflow workflow(reference.path(), MemoKey());
        ASSERT_FALSE(workflow.ReadRecord(key.insurer, key.insured).refusal);
        ASSERT_TRUE(workflow.Save(test::SaveRecord(true)).written());
    }
    const int saveUs = std::max<int>(1000, static_cast<int>(timer.nsecsElapsed() / 1000));
    const QByteArray second = ReadBytes(reference.path() + dataFile);
    ASSERT_NE(first, second);
    const auto dateOf = [&](const QByteArray& bytes) {
        return bytes == first ? test::SaveRecord(false).surveyDate
                              : test::SaveRecord(true).surveyDate;
    };

    TempFolder work;
    prepare(work.path());
    const entry::SurveyHistory history(work.path());
    const QString person = history.PersonFolder(key);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.start(QStringLiteral(TOKKI_SAVECHILD),
                    {QStringLiteral("history"), work.path().chopped(1)});
        ASSERT_TRUE(child.waitForStarted(waitMs));
        const int saves = std::uniform_int_distribution<int>(1, 4)(random);
        qint64 reported = 0;
        while (reported < saves) {
            ASSERT_TRUE(child.bytesAvailable() > 0 || child.waitForReadyRead(waitMs))
                << "kill " << k << ": the child saves nothing, exit " << child.exitCode();
            reported += child.readAll().size();
        }
        QThread::usleep(std::uniform_int_distribution<int>(0, saveUs)(random));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(waitMs);

        const QByteArray now = ReadBytes(work.path() + dataFile);
        ASSERT_TRUE(now == first || now == second)
            << "kill " << k << ": " << now.size() << " bytes, neither survey";
        (now == first ? sawFirst : sawSecond)++;
        // Every name the history shows is a whole entry.
        const std::vector<entry::HistoryEntry> entries = history.Entries(key);
        QStringList names;
        bool replacedIsKept = false;
        for (const entry::HistoryEntry& e : entries) {
            names << e.name;
            const QByteArray kept = ReadBytes(e.surveyPath());
            ASSERT_TRUE(kept == first || kept == second)
                << "kill " << k << ": entry " << e.name.toStdString() << " holds " << kept.size()
                << " bytes";
            EXPECT_EQ(e.surveyDate, dateOf(kept)) << "kill " << k;
            ASSERT_EQ(ReadBytes(e.generalSituationPath()), general)
                << "kill " << k << ": entry " << e.name.toStdString();
            replacedIsKept = replacedIsKept || kept != now;
        }
        names.sort();
        EXPECT_EQ(QDir(person).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  names)
            << "kill " << k;
        ASSERT_TRUE(replacedIsKept) << "kill " << k << ": the earlier survey is lost";
        EXPECT_EQ(ReadBytes(work.path() + generalFile), general) << "kill " << k;

        // The next child starts from the record as this one left it, with
        // no history and no backups of the killed editing.
        ASSERT_TRUE(QDir(entry::HistoryFolder(work.path())).removeRecursively());
        ASSERT_TRUE(QDir(entry::BackupFolder(work.path())).removeRecursively());
    }
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
}
