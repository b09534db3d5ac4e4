// The earlier surveys of a person: kept when a new survey date is saved,
// whole and private, never replaced, compared item by item with the record
// being edited, and removed only on purpose.

#include "base/deployment.h"
#include "entry/recordworkflow.h"
#include "entry/surveyhistory.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const RecordKey kKey{QStringLiteral("999995"), QStringLiteral("0000000123")};
const QByteArray kSurvey2023 = "999995_0000000123-0000  0020230401<@_*>000000\r\n"
                               "999995_0000000123-0101  00右上肢に麻痺がある。\r\n";
const QByteArray kSurvey2024 = "999995_0000000123-0000  0020240401<@_*>000000\r\n"
                               "999995_0000000123-0412  00物を置いた場所を忘れる。\r\n";
const QByteArray kGeneral2023 = "\x8a\x54\x8b\xb5\r\n"; // 概況 in CP932

unsigned ModeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 0777;
}

class History : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData/Gaikyo")); }
    QString Person() const { return folder.path() + "NinteiData/History/999995_0000000123/"; }
    TempFolder folder;
    SurveyHistory history{folder.path()};
};

TEST_F(History, AnEntryIsWholePrivateAndNeverReplaced) {
    const SurveyHistory::Kept first =
        history.Keep(kKey, QDate(2023, 4, 1), kSurvey2023, kGeneral2023);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.entry->folder, Person() + "20230401/");
    EXPECT_EQ(ReadBytes(Person() + "20230401/999995_0000000123.txt"), kSurvey2023);
    EXPECT_EQ(ReadBytes(Person() + "20230401/gaikyo.txt"), kGeneral2023);
    for (const QString& path :
         {folder.path() + "NinteiData/History", Person(), Person() + "20230401"})
        EXPECT_EQ(ModeOf(path), 0700u) << path.toStdString();
    for (const QString& path :
         {Person() + "20230401/999995_0000000123.txt", Person() + "20230401/gaikyo.txt"})
        EXPECT_EQ(ModeOf(path), 0600u) << path.toStdString();

    // A second entry of one date goes beside the first, which stays as it was.
    const SurveyHistory::Kept second = history.Keep(kKey, QDate(2023, 4, 1), kSurvey2024, {});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.entry->name, "20230401-2");
    EXPECT_EQ(ReadBytes(Person() + "20230401/999995_0000000123.txt"), kSurvey2023);
    EXPECT_EQ(ReadBytes(Person() + "20230401-2/999995_0000000123.txt"), kSurvey2024);
    EXPECT_FALSE(QFileInfo::exists(Person() + "20230401-2/gaikyo.txt"));
    // Nothing else is left in the person's folder.
    EXPECT_EQ(QDir(Person()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"20230401", "20230401-2"}));
}

TEST_F(History, EntriesAreTheWholeOnesLatestFirst) {
    ASSERT_TRUE(history.Keep(kKey, QDate(2022, 10, 3), kSurvey2023, {}).ok());
    ASSERT_TRUE(history.Keep(kKey, QDate(2024, 1, 9), kSurvey2024, {}).ok());
    ASSERT_TRUE(history.Keep(kKey, QDate(2022, 10, 3), kSurvey2024, {}).ok());
    // What a crash leaves (an entry being written, one being deleted), a
    // folder without its survey file and a stray file are no entries.
    for (const char* name : {".new-abc123", ".removed-xyz", "20210101", "notes"})
        ASSERT_TRUE(QDir().mkpath(Person() + name));
    WriteBytes(Person() + ".new-abc123/999995_0000000123.txt", kSurvey2023);
    WriteBytes(Person() + "20200101.txt", kSurvey2023);

    QStringList names;
    for (const HistoryEntry& entry : history.Entries(kKey))
        names << entry.name;
    EXPECT_EQ(names, QStringList({"20240109", "20221003-2", "20221003"}));
    EXPECT_TRUE(history.HasEntries(kKey));
    EXPECT_FALSE(history.HasEntries({"999995", "0000000999"}));
    // Numbers that no file name may hold name no folder.
    EXPECT_TRUE(history.PersonFolder({"../../x", "0000000123"}).isEmpty());
    EXPECT_FALSE(history.Keep({"../../x", "0000000123"}, QDate(2024, 1, 1), kSurvey2023, {}).ok());
}

TEST_F(History, RemovingTakesOnlyTheChosenEntry) {
    ASSERT_TRUE(history.Keep(kKey, QDate(2023, 4, 1), kSurvey2023, kGeneral2023).ok());
    ASSERT_TRUE(history.Keep(kKey, QDate(2024, 4, 1), kSurvey2024, {}).ok());
    std::vector<HistoryEntry> entries = history.Entries(kKey);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(history.Remove(entries[1]).isEmpty());
    entries = history.Entries(kKey);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "20240401");
    EXPECT_EQ(ReadBytes(entries[0].surveyPath()), kSurvey2024);
    // The last one takes the person's folder with it.
    EXPECT_TRUE(history.Remove(entries[0]).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Person()));
    EXPECT_FALSE(history.HasEntries(kKey));
}

TEST_F(History, CaptionsAndQuestionNameThePersonAndTheEraDate) {
    ASSERT_TRUE(history.Keep(kKey, QDate(2024, 4, 1), kSurvey2024, {}).ok());
    ASSERT_TRUE(history.Keep(kKey, QDate(2024, 4, 1), kSurvey2024, {}).ok());
    const std::vector<HistoryEntry> entries = history.Entries(kKey);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(HistoryEntryCaption(entries[1]), "令和06年04月01日");
    EXPECT_EQ(HistoryEntryCaption(entries[0]), "令和06年04月01日（2件目）");
    EXPECT_EQ(RemoveHistoryQuestion(kKey, entries[1]),
              "保険者番号 999995　被保険者番号 0000000123 の\r\n"
              "調査日 令和06年04月01日 の調査を履歴から削除しますか？\r\n"
              "削除した調査は元に戻せません。");
}

TEST(SurveyDateOfFile, TheHeadersDateOrNone) {
    TempFolder folder;
    const struct {
        QByteArray content;
        QDate date;
    } cases[] = {
        {kSurvey2023, QDate(2023, 4, 1)},
        {"\r\n\r\n" + kSurvey2024, QDate(2024, 4, 1)}, // blank lines before the header
        {"999995_0000000123-0000  0020241399<@_*>000000\r\n", QDate()}, // no such day
        {"999995_0000000123-0101  00ヘッダーがない\r\n", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        WriteBytes(folder.path() + "f.txt", c.content);
        EXPECT_EQ(SurveyDateOfFile(folder.path() + "f.txt"), c.date) << c.content.toStdString();
    }
    EXPECT_FALSE(SurveyDateOfFile(folder.path() + "missing.txt").isValid());
}

// One item of each kind, and the order: what was noted then and is empty
// now comes first, the rest in item order.
TEST(CompareNotes, EachItemIsSameChangedOnlyBeforeOrOnlyNow) {
    std::array<QStringList, 7> before;
    std::array<QStringList, 7> now;
    before[0] = {"(1-1)右上肢に麻痺がある。", "(1-7)杖を使用している。", "(1-3)寝返りできる。"};
    before[3] = {"(4-12)物を置いた場所を忘れる。", "(4-12)毎日探し物をする。"};
    before[6] = {"(7-2)見守りが必要。"};
    now[0] = {"(1-7)杖を使用している。", "(1-1)左上肢に麻痺がある。",
              // A line labelled for another group counts under its own label.
              "(4-12)物を置いた場所を忘れる。",
              // A line without a valid label is no item's.
              "ラベルのない行"};
    now[3] = {"（４－１２）毎日探し物をする。", "(4-1)被害的な発言がある。"};
    const struct {
        int group, item;
        QStringList before, now;
        NoteChange change;
    } expected[] = {
        {1, 3, {"寝返りできる。"}, {}, NoteChange::OnlyBefore},
        {7, 2, {"見守りが必要。"}, {}, NoteChange::OnlyBefore},
        {1, 1, {"右上肢に麻痺がある。"}, {"左上肢に麻痺がある。"}, NoteChange::Changed},
        {1, 7, {"杖を使用している。"}, {"杖を使用している。"}, NoteChange::Same},
        {4, 1, {}, {"被害的な発言がある。"}, NoteChange::OnlyNow},
        {4,
         12,
         {"物を置いた場所を忘れる。", "毎日探し物をする。"},
         {"物を置いた場所を忘れる。", "毎日探し物をする。"},
         NoteChange::Same},
    };
    const std::vector<ItemComparison> items = CompareNotes(before, now);
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t k = 0; k < items.size(); ++k) {
        const auto& e = expected[k];
        EXPECT_EQ(items[k], (ItemComparison{e.group, e.item, e.before, e.now, e.change}))
            << "row " << k << ": " << items[k].group << "-" << items[k].item;
    }
}

// The workflow keeps the file on disk when a save brings a new survey date.
class Renewal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData/Gaikyo"));
        WriteBytes(DataFile(), kSurvey2023);
        WriteBytes(GeneralFile(), kGeneral2023);
    }
    QString DataFile() const { return folder.path() + "NinteiData/999995_0000000123.txt"; }
    QString GeneralFile() const {
        return folder.path() + "NinteiData/Gaikyo/999995_0000000123.txt";
    }
    SurveyRecord Record(const QDate& date) const {
        SurveyRecord r;
        r.insurerNumber = kKey.insurer;
        r.insuredNumber = kKey.insured;
        r.surveyDate = date;
        r.groups[0] = {"(1-1)右上肢に麻痺がある。", "(1-7)杖を使用している。"};
        return r;
    }
    std::vector<HistoryEntry> Entries() const { return SurveyHistory(folder.path()).Entries(kKey); }
    TempFolder folder;
    RecordWorkflow workflow{folder.path(), MemoKey()};
};

TEST_F(Renewal, ANewSurveyDateKeepsThePreviousFilesOnceAndTheSameDateNothing) {
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    EXPECT_FALSE(workflow.RecordHasHistory());
    // The general-situation window wrote the new survey's text before the save.
    WriteBytes(GeneralFile(), "new\r\n");
    ASSERT_TRUE(workflow.Save(Record(QDate(2024, 4, 1))).written());
    std::vector<HistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].surveyDate, QDate(2023, 4, 1));
    EXPECT_EQ(ReadBytes(entries[0].surveyPath()), kSurvey2023);
    // The general situation as it was when the record was opened.
    EXPECT_EQ(ReadBytes(entries[0].generalSituationPath()), kGeneral2023);
    EXPECT_TRUE(workflow.RecordHasHistory());
    EXPECT_EQ(SurveyDateOfFile(DataFile()), QDate(2024, 4, 1));

    // Saving again on the same date, in this editing and in the next one.
    ASSERT_TRUE(workflow.SaveAndEnd(Record(QDate(2024, 4, 1))).endEditing);
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    ASSERT_TRUE(workflow.SaveAndEnd(Record(QDate(2024, 4, 1))).endEditing);
    EXPECT_EQ(Entries().size(), 1u);
    // The history is no record of the number lists.
    EXPECT_EQ(workflow.numberLists().InsuredChoices(kKey.insurer), QStringList({kKey.insured}));
}

TEST_F(Renewal, EndingWithoutSavingAfterAPrintTakesBackWhatItKept) {
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    // Printing saves the new date; ending without saving puts the file back.
    ASSERT_TRUE(workflow.Save(Record(QDate(2024, 4, 1))).written());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(workflow.EndWithoutSaving().isEmpty());
    EXPECT_EQ(ReadBytes(DataFile()), kSurvey2023);
    EXPECT_EQ(ReadBytes(GeneralFile()), kGeneral2023);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Renewal, AnEntryOfAnotherEditingStaysWhenEndingWithoutSaving) {
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    ASSERT_TRUE(workflow.SaveAndEnd(Record(QDate(2024, 4, 1))).endEditing);
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    ASSERT_TRUE(workflow.Save(Record(QDate(2025, 4, 1))).written());
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_TRUE(workflow.EndWithoutSaving().isEmpty());
    const std::vector<HistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadBytes(entries[0].surveyPath()), kSurvey2023);
    EXPECT_EQ(SurveyDateOfFile(DataFile()), QDate(2024, 4, 1));
}

TEST_F(Renewal, NoSaveWhenTheEarlierSurveyCannotBeKept) {
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    // A file where the history's folder should be.
    WriteBytes(folder.path() + "NinteiData/History", "not a folder");
    const SaveResult saved = workflow.Save(Record(QDate(2024, 4, 1)));
    EXPECT_FALSE(saved.written());
    EXPECT_TRUE(saved.error.startsWith(
        "調査日 2023/04/01 のデータを前回の調査として残せないため、保存しませんでした。"))
        << saved.error.toStdString();
    EXPECT_EQ(ReadBytes(DataFile()), kSurvey2023);
}

TEST_F(Renewal, AFailedSaveLeavesNoSecondCopyOfTheFile) {
    ASSERT_FALSE(workflow.ReadRecord(kKey.insurer, kKey.insured).refusal);
    SurveyRecord tooLong = Record(QDate(2024, 4, 1));
    tooLong.memo = QString(600, QChar(0x3042)); // more than the header can hold
    EXPECT_FALSE(workflow.Save(tooLong).written());
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(ReadBytes(DataFile()), kSurvey2023);
    ASSERT_TRUE(workflow.Save(Record(QDate(2024, 4, 1))).written());
    EXPECT_EQ(Entries().size(), 1u);
}

} // namespace
