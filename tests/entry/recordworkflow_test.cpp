#include "base/deployment.h"
#include "entry/recordworkflow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const QByteArray kFileA = "111112_0000000001-0000  0020240401<@_*>000000\r\n"
                          "111112_0000000001-0101  00A\r\n";
const QByteArray kGeneralA = "\x8a\x54\x8b\xb5\r\n"; // 概況 in CP932
const QByteArray kFileB = "222224_0000000002-0000  0020240402<@_*>000000\r\n";

class Workflow : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData/Gaikyo")); }
    QString Data(const QString& stem) const {
        return folder.path() + "NinteiData/" + stem + ".txt";
    }
    QString General(const QString& stem) const {
        return folder.path() + "NinteiData/Gaikyo/" + stem + ".txt";
    }
    // The backups' folder: in the data folder, beside the recovery file.
    QString Temp(const QString& name) const { return BackupFolder(folder.path()) + name; }
    SurveyRecord Record(const QString& insurer, const QString& insured) const {
        SurveyRecord r;
        r.insurerNumber = insurer;
        r.insuredNumber = insured;
        r.surveyDate = QDate(2024, 5, 1);
        r.groups[0] = {"(1-1)B"};
        return r;
    }
    TempFolder folder;
};

TEST_F(Workflow, StaleBackupIsNeverCopiedOverAnotherRecord) {
    WriteBytes(Data("111112_0000000001"), kFileA);
    WriteBytes(General("111112_0000000001"), kGeneralA);
    {
        // A run that read record A and then ended abnormally.
        RecordWorkflow crashed(folder.path(), MemoKey());
        ASSERT_FALSE(crashed.ReadRecord("111112", "0000000001").refusal);
    }
    ASSERT_TRUE(QFile::exists(Temp("temp.txt")));
    ASSERT_TRUE(QFile::exists(Temp("gai_temp.txt")));

    // The next run reads record B, which has no general-situation file, and
    // ends without saving: nothing of A may land on B.
    WriteBytes(Data("222224_0000000002"), kFileB);
    RecordWorkflow next(folder.path(), MemoKey());
    ASSERT_FALSE(next.ReadRecord("222224", "0000000002").refusal);
    WriteBytes(General("222224_0000000002"), "written while editing\r\n");
    EXPECT_TRUE(next.EndWithoutSaving().isEmpty());
    EXPECT_EQ(ReadBytes(Data("222224_0000000002")), kFileB);
    EXPECT_EQ(ReadBytes(General("222224_0000000002")), "written while editing\r\n");
    // A's general-situation backup is still there for the user to decide on,
    // and its survey data backup was set aside, not overwritten.
    EXPECT_EQ(ReadBytes(Temp("gai_temp.txt")), kGeneralA);
    const QStringList aside = QDir(Temp("")).entryList({"temp_2*.txt"}, QDir::Files);
    ASSERT_EQ(aside.size(), 2) << aside.join(' ').toStdString(); // the backup and its side file
    EXPECT_EQ(ReadBytes(Temp("") + aside.filter(QRegularExpression("^temp_\\d+\\.txt$")).value(0)),
              kFileA);
}

TEST_F(Workflow, StaleBackupsAreOfferedPerRecordAndRestoredOntoTheirOwnFiles) {
    WriteBytes(Data("111112_0000000001"), kFileA);
    WriteBytes(General("111112_0000000001"), kGeneralA);
    {
        RecordWorkflow crashed(folder.path(), MemoKey());
        ASSERT_FALSE(crashed.ReadRecord("111112", "0000000001").refusal);
        crashed.Save(Record("111112", "0000000001"));
        WriteBytes(General("111112_0000000001"), "changed\r\n");
    }
    RecordWorkflow start(folder.path(), MemoKey());
    const auto stale = start.StaleBackups();
    ASSERT_EQ(stale.size(), 1u);
    ASSERT_TRUE(stale[0].owner.has_value());
    EXPECT_EQ(stale[0].owner->insurer, "111112");
    EXPECT_EQ(stale[0].kinds.size(), 2u);
    EXPECT_TRUE(RecordWorkflow::StaleQuestion(stale[0]).contains("111112"));

    EXPECT_TRUE(start.ResolveStale(stale[0], true).isEmpty());
    EXPECT_EQ(ReadBytes(Data("111112_0000000001")), kFileA);
    EXPECT_EQ(ReadBytes(General("111112_0000000001")), kGeneralA);
    EXPECT_TRUE(start.StaleBackups().empty());
    EXPECT_FALSE(QFile::exists(Temp("temp_owner.txt")));
}

TEST_F(Workflow, DecliningAStaleBackupKeepsTheFilesAndDropsIt) {
    WriteBytes(Data("111112_0000000001"), kFileA);
    {
        RecordWorkflow crashed(folder.path(), MemoKey());
        ASSERT_FALSE(crashed.ReadRecord("111112", "0000000001").refusal);
        crashed.Save(Record("111112", "0000000001"));
    }
    const QByteArray saved = ReadBytes(Data("111112_0000000001"));
    RecordWorkflow start(folder.path(), MemoKey());
    const auto stale = start.StaleBackups();
    ASSERT_EQ(stale.size(), 1u);
    start.ResolveStale(stale[0], false);
    EXPECT_EQ(ReadBytes(Data("111112_0000000001")), saved);
    EXPECT_FALSE(QFile::exists(Temp("temp.txt")));
}

TEST_F(Workflow, BackupOfUnknownRecordIsOnlyRemovedWhenTheUserSaysSo) {
    ASSERT_TRUE(QDir().mkpath(Temp("")));
    WriteBytes(Temp("temp.txt"), kFileA);
    RecordWorkflow start(folder.path(), MemoKey());
    auto stale = start.StaleBackups();
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_FALSE(stale[0].owner.has_value());
    start.ResolveStale(stale[0], false);
    EXPECT_TRUE(QFile::exists(Temp("temp.txt")));
    start.ResolveStale(stale[0], true);
    EXPECT_FALSE(QFile::exists(Temp("temp.txt")));
}

// Backups hold a full copy of the notes: they are made in the data
// folder's own private folder, never in the working (program) folder, and no
// more open than their source. A backup an older version left in the working
// folder is still offered and put back, and one set aside leaves it.
TEST_F(Workflow, BackupsLiveInTheDataFolderAndOldOnesAreStillFound) {
    WriteBytes(Data("111112_0000000001"), kFileA);
    ASSERT_TRUE(QFile::setPermissions(Data("111112_0000000001"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        RecordWorkflow reading(folder.path(), MemoKey());
        ASSERT_FALSE(reading.ReadRecord("111112", "0000000001").refusal);
    }
    EXPECT_FALSE(QFile::exists(folder.path() + "temp.txt"));
    EXPECT_EQ(ReadBytes(Temp("temp.txt")), kFileA);
    EXPECT_EQ(QFileInfo(Temp("temp.txt")).permissions() & 0x0fff,
              QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(Temp("")).permissions() & 0x0fff,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    RecordWorkflow(folder.path(), MemoKey()).backups().Remove(BackupKind::SurveyData);

    // An older version's backup of record A, in the working folder.
    WriteBytes(folder.path() + "temp.txt", kFileA);
    WriteBytes(folder.path() + "temp_owner.txt", "\xEF\xBB\xBF"
                                                 "111112\r\n0000000001\r\n");
    WriteBytes(Data("111112_0000000001"), kFileB);
    RecordWorkflow start(folder.path(), MemoKey());
    const auto stale = start.StaleBackups();
    ASSERT_EQ(stale.size(), 1u);
    ASSERT_TRUE(stale[0].owner.has_value());
    EXPECT_EQ(stale[0].owner->insured, "0000000001");
    EXPECT_TRUE(start.ResolveStale(stale[0], true).isEmpty());
    EXPECT_EQ(ReadBytes(Data("111112_0000000001")), kFileA);
    EXPECT_FALSE(QFile::exists(folder.path() + "temp.txt"));
    EXPECT_FALSE(QFile::exists(folder.path() + "temp_owner.txt"));

    // Opening a record while an old one is still there moves it into the
    // backups' folder under a dated name.
    WriteBytes(folder.path() + "temp.txt", kFileB);
    ASSERT_FALSE(start.ReadRecord("111112", "0000000001").refusal);
    EXPECT_FALSE(QFile::exists(folder.path() + "temp.txt"));
    EXPECT_EQ(QDir(Temp("")).entryList({"temp_2*.txt"}, QDir::Files).size(), 1);
}

TEST_F(Workflow, NewRecordKeepsAnEarlierGeneralSituationFile) {
    // A general-situation file whose survey data file is gone: ending a new
    // record without saving must not delete it.
    WriteBytes(General("111112_0000000001"), kGeneralA);
    RecordWorkflow flow(folder.path(), MemoKey());
    ASSERT_FALSE(flow.NewRecord("111112", "0000000001"));
    WriteBytes(General("111112_0000000001"), "changed\r\n");
    flow.Save(Record("111112", "0000000001")); // printing saves
    EXPECT_TRUE(flow.EndWithoutSaving().isEmpty());
    EXPECT_FALSE(QFile::exists(Data("111112_0000000001")));
    EXPECT_EQ(ReadBytes(General("111112_0000000001")), kGeneralA);
}

TEST_F(Workflow, UnsafeNumbersNeverReachTheFileSystem) {
    RecordWorkflow flow(folder.path(), MemoKey());
    const auto refusal = flow.NewRecord("111112", "../../evil");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->focus, NumberField::Insured);
    const ReadOutcome read = flow.ReadRecord("11/112", "0000000001");
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(read.refusal->focus, NumberField::Insurer);
    EXPECT_FALSE(flow.editing());
}

TEST_F(Workflow, UnstorableCharactersAreNamedOnceAndJisFormsAreNot) {
    SurveyRecord r = Record("111112", "0000000001");
    r.memo = QStringLiteral("〜−"); // JIS forms that CP932 holds as ～ and －
    r.groups[1] = {QStringLiteral("(2-1)𠮷野家と😀"), QStringLiteral("(2-2)😀")};
    EXPECT_EQ(UnstorableCharacters(r), QStringLiteral("𠮷😀"));
    // 𠮟 shares the first half of its surrogate pair with 𠮷.
    r.groups[2] = {QStringLiteral("(3-1)𠮟る、café–\u200B")};
    EXPECT_EQ(UnstorableCharacters(r), QStringLiteral("𠮷😀𠮟é–\u200B"));
    EXPECT_TRUE(UnstorableQuestion(UnstorableCharacters(r))
                    .contains(QStringLiteral("「𠮷」「😀」「𠮟」「é」「–」「U+200B」\r\n")));
}

// Editing a recovered record again: ending without saving returns to the
// record as it was before the interrupted editing, which the backups of
// that editing keep (a print during it may have saved the file since).
TEST_F(Workflow, ResumedRecordEndsWithoutSavingToTheStateBeforeTheCrash) {
    const QByteArray printed = "111112_0000000001-0000  0020240401<@_*>000000\r\n"
                               "111112_0000000001-0101  00printed\r\n";
    struct Case {
        const char* name;
        bool crashedWhileEditing; // the backups of the interrupted editing are there
        bool isNew;
        QByteArray fileAfterEnd; // empty: no file
    } cases[] = {
        {"read record, its backup left over", true, false, kFileA},
        {"read record, no backup left: the file as it is now", false, false, printed},
        {"new record: printing's file is deleted", false, true, {}},
    };
    for (const Case& c : cases) {
        TempFolder own;
        ASSERT_TRUE(QDir().mkpath(own.path() + "NinteiData/Gaikyo"));
        const QString data = own.path() + "NinteiData/111112_0000000001.txt";
        if (!c.isNew)
            WriteBytes(data, kFileA);
        if (c.crashedWhileEditing) {
            RecordWorkflow crashed(own.path(), MemoKey());
            ASSERT_FALSE(crashed.ReadRecord("111112", "0000000001").refusal) << c.name;
        }
        WriteBytes(data, printed);

        RecordWorkflow resumed(own.path(), MemoKey());
        ASSERT_FALSE(resumed.Resume({"111112", "0000000001"}, c.isNew)) << c.name;
        EXPECT_TRUE(resumed.editing());
        EXPECT_EQ(resumed.isNewRecord(), c.isNew);
        EXPECT_TRUE(resumed.EndWithoutSaving().isEmpty()) << c.name;
        if (c.fileAfterEnd.isEmpty()) {
            EXPECT_FALSE(QFile::exists(data)) << c.name;
        } else {
            EXPECT_EQ(ReadBytes(data), c.fileAfterEnd) << c.name;
        }
        EXPECT_FALSE(QFile::exists(BackupFolder(own.path()) + "temp.txt")) << c.name;
    }
    RecordWorkflow refused(folder.path(), MemoKey());
    EXPECT_TRUE(refused.Resume({"../x", "0000000001"}, false).has_value());
    EXPECT_FALSE(refused.editing());
}

// The recovered typing goes on from the file as it is: its lines of items
// the catalogue does not know are saved with it, and a file that is not the
// record's own is not taken up.
TEST_F(Workflow, ResumedRecordKeepsUnknownItemsAndRefusesAnotherPersonsFile) {
    const QByteArray kept = "111112_0000000001-0199  00kept\r\n";
    WriteBytes(Data("111112_0000000001"), kFileA + kept);
    RecordWorkflow resumed(folder.path(), MemoKey());
    ASSERT_FALSE(resumed.Resume({"111112", "0000000001"}, false));
    SurveyRecord record = Record("111112", "0000000001");
    record.surveyDate = QDate(2024, 4, 1);
    ASSERT_TRUE(resumed.SaveAndEnd(record).endEditing);
    EXPECT_EQ(ReadBytes(Data("111112_0000000001")),
              "111112_0000000001-0000  0020240401<@_*>000000\r\n"
              "111112_0000000001-0101  00B\r\n" +
                  kept);

    WriteBytes(Data("222224_0000000002"), kFileB);
    ASSERT_TRUE(QFile::link(Data("222224_0000000002"), Data("111112_0000000003")));
    WriteBytes(Data("111112_0000000004"), kFileB);
    for (const char* insured : {"0000000003", "0000000004"}) {
        RecordWorkflow other(folder.path(), MemoKey());
        const auto refusal = other.Resume({"111112", insured}, false);
        ASSERT_TRUE(refusal.has_value()) << insured;
        EXPECT_TRUE(refusal->message.contains(QString("111112_") + insured)) << insured;
        EXPECT_FALSE(other.editing());
    }
    EXPECT_EQ(ReadBytes(Data("222224_0000000002")), kFileB);
    EXPECT_TRUE(QFileInfo(Data("111112_0000000003")).isSymLink());
    EXPECT_EQ(ReadBytes(Data("111112_0000000004")), kFileB);
    EXPECT_FALSE(QFileInfo::exists(Temp("temp.txt")));
}

} // namespace
