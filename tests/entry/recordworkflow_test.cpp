#include "base/deployment.h"
#include "entry/recordworkflow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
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
    QString Temp(const QString& name) const { return folder.path() + name; }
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
    const QStringList aside = QDir(folder.path()).entryList({"temp_2*.txt"}, QDir::Files);
    ASSERT_EQ(aside.size(), 2) << aside.join(' ').toStdString(); // the backup and its side file
    EXPECT_EQ(
        ReadBytes(folder.path() + aside.filter(QRegularExpression("^temp_\\d+\\.txt$")).value(0)),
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

} // namespace
