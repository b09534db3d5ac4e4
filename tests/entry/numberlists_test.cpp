// The number lists kept between uses of the number fields, and the number
// fields' rules on entering, leaving and committing.

#include "entry/numberfield.h"
#include "entry/numberlists.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tokki::entry;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

void MakeFile(const QString& folder, const QString& name, int minutesAgo) {
    WriteBytes(folder + name, "x\r\n");
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
}

// What a field offers on entering, as texts; nothing when its list stays.
std::optional<QStringList> Offered(const SharedNumberList& list) {
    if (!list)
        return std::nullopt;
    return list->ToStringList();
}

class KeptLists : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeFile(data, "111112_0000000001.txt", 50);
        MakeFile(data, "222224_0000000002.txt", 40);
        MakeFile(data, "111112_0000000003.txt", 30);
    }
    TempFolder folder;
    const QString data = folder.path();
    NumberLists lists{data};
};

TEST_F(KeptLists, ReadOnceThenFollowTheFilesThisProgramWritesAndRemoves) {
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"111112", "222224"}));
    EXPECT_EQ(lists.InsuredChoices("111112"), QStringList({"0000000003", "0000000001"}));
    EXPECT_EQ(lists.InsuredChoices("222224"), QStringList({"0000000002"}));
    EXPECT_EQ(lists.scans(), 1);

    // This program saves a new record and saves an old one again: both come
    // to the top without the folder being read again.
    MakeFile(data, "333336_0000000004.txt", 1);
    lists.NoteFile("333336_0000000004.txt");
    WriteBytes(data + "111112_0000000001.txt", "y\r\n");
    lists.NoteFile("111112_0000000001.txt");
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"111112", "333336", "222224"}));
    EXPECT_EQ(lists.InsuredChoices("111112"), QStringList({"0000000001", "0000000003"}));

    // Ending a new record without saving removes its file.
    ASSERT_TRUE(QFile::remove(data + "333336_0000000004.txt"));
    lists.NoteFile("333336_0000000004.txt");
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"111112", "222224"}));
    EXPECT_EQ(lists.scans(), 1);
}

TEST_F(KeptLists, AFolderChangedUnderneathIsReadAgain) {
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"111112", "222224"}));
    // Another program (or the surveyor by hand) adds and removes files.
    MakeFile(data, "444448_0000000005.txt", 0);
    ASSERT_TRUE(QFile::remove(data + "222224_0000000002.txt"));
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"444448", "111112"}));
    EXPECT_EQ(lists.scans(), 2);
    // Emptied: the lists are left as they were.
    for (const QString& name : QDir(data).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(data + name));
    EXPECT_FALSE(lists.InsurerChoices().has_value());
    EXPECT_FALSE(lists.InsuredChoices("111112").has_value());
}

// Read early, in a thread of its own, while the surveyor logs in.
TEST_F(KeptLists, ReadEarlyTheFirstUseTakesWhatWasRead) {
    NumberLists early{data};
    early.Prefetch();
    EXPECT_EQ(early.InsurerChoices(), QStringList({"111112", "222224"}));
    EXPECT_EQ(early.InsuredChoices("111112"), QStringList({"0000000003", "0000000001"}));
    EXPECT_EQ(early.scans(), 1);
    early.Prefetch(); // read already: nothing more
    EXPECT_EQ(early.InsurerChoices(), QStringList({"111112", "222224"}));
    EXPECT_EQ(early.scans(), 1);

    // A reading begun before the lists of the window existed is taken over,
    // not done again; one of another folder is not.
    NumberLists before{data};
    before.Prefetch();
    NumberLists taking{data};
    taking.TakePrefetch(before);
    taking.Prefetch(); // the reading taken over stands
    EXPECT_EQ(taking.InsurerChoices(), QStringList({"111112", "222224"}));
    EXPECT_EQ(taking.scans(), 1);
    NumberLists elsewhere{data + "gone/"};
    elsewhere.Prefetch();
    NumberLists other{data};
    other.TakePrefetch(elsewhere);
    EXPECT_EQ(other.InsurerChoices(), QStringList({"111112", "222224"}));

    // A file that comes while (or after) the thread reads is in the lists
    // all the same.
    NumberLists racing{data};
    racing.Prefetch();
    MakeFile(data, "333336_0000000004.txt", 1);
    EXPECT_EQ(racing.InsurerChoices(), QStringList({"333336", "111112", "222224"}));

    // Ended before its first use, and read early from a folder that is not
    // there: nothing hangs, nothing is offered.
    {
        NumberLists unused{data};
        unused.Prefetch();
    }
    NumberLists missing{data + "gone/"};
    missing.Prefetch();
    EXPECT_FALSE(missing.InsurerChoices().has_value());
}

TEST_F(KeptLists, AFieldOffersItsListOnlyWhenItChanged) {
    NumberField insurer(NumberField::Insurer, lists);
    NumberField insured(NumberField::Insured, lists);
    EXPECT_EQ(Offered(insurer.Enter()), QStringList({"111112", "222224"}));
    EXPECT_FALSE(Offered(insurer.Enter()).has_value()); // the same list: the field keeps its own
    EXPECT_EQ(Offered(insured.Enter("111112")), QStringList({"0000000003", "0000000001"}));
    EXPECT_EQ(Offered(insured.Enter("222224")), QStringList({"0000000002"}));
    MakeFile(data, "222224_0000000006.txt", 0);
    lists.NoteFile("222224_0000000006.txt");
    EXPECT_EQ(Offered(insurer.Enter()), QStringList({"222224", "111112"}));
    EXPECT_EQ(Offered(insured.Enter("222224")), QStringList({"0000000006", "0000000002"}));
}

// Whatever name a file has, its numbers are the characters at the places of
// the two numbers, cut by characters, not bytes; files changed in the same
// second come in the order of their names.
TEST(NumberListsNames, NumbersAreCutByCharactersWhateverTheName) {
    TempFolder folder;
    const QString data = folder.path();
    const QDateTime when = QDateTime::currentDateTime().addSecs(-3600);
    const struct {
        const char* name;
        int secondsLater;
    } files[] = {
        {"131011_0000000001.txt", 0},
        {"131011_0000000002.txt", 0}, // the same second: after ...01 by name
        {"保険者番号_被保険者番号です.txt", 1},
        {"abc", 2},             // shorter than an insurer number
        {"131011_ｘｙ.txt", 3}, // a wide insured number
        {"131011_0000000003.txt", 4},
    };
    for (const auto& f : files) {
        const QString path = data + QString::fromUtf8(f.name);
        WriteBytes(path, "x\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(when.addSecs(f.secondsLater), QFileDevice::FileModificationTime));
    }
    NumberLists lists(data);
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"131011", "abc", "保険者番号_"}));
    EXPECT_EQ(lists.InsuredChoices("131011"),
              QStringList({"0000000003", "ｘｙ.txt", "0000000002", "0000000001"}));
    EXPECT_EQ(lists.InsuredChoices("abc"), QStringList({""}));
    EXPECT_EQ(lists.InsuredChoices("保険者番号_"), QStringList({"保険者番号です.tx"}));

    // A file this program writes again takes its place at the top; its
    // name's place in the lists is found by its bytes.
    WriteBytes(data + "保険者番号_被保険者番号です.txt", "y\r\n");
    lists.NoteFile("保険者番号_被保険者番号です.txt");
    EXPECT_EQ(lists.InsurerChoices(), QStringList({"保険者番号_", "131011", "abc"}));
    EXPECT_EQ(lists.scans(), 1);
}

TEST(NumberFieldCommit, TheExitRulesBeforeAWorkflowButton) {
    TempFolder folder;
    NumberLists lists(folder.path());
    const NumberField insurer(NumberField::Insurer, lists);
    const NumberField insured(NumberField::Insured, lists);
    const struct {
        const NumberField& field;
        const char* typed;
        const char* text;
        bool refused;
    } cases[] = {
        // Nothing or the default number: the workflow refuses with its own message.
        {insurer, "", "", false},
        {insurer, "000000", "000000", false},
        {insurer, "999995", "999995", false},
        {insurer, " 999995 ", "999995", false},
        {insurer, "99999", "999995", true}, // completed, and explained first
        {insurer, "999999", "999999", true},
        {insurer, "9999", "9999", true},
        {insured, "123", "0000000123", false},
        {insured, "", "", false},
        {insured, "12345678901", "1234567890", false},
    };
    for (const auto& c : cases) {
        const NumberExit commit = c.field.Commit(QString::fromUtf8(c.typed));
        EXPECT_EQ(commit.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(commit.refocus, c.refused) << c.typed;
        EXPECT_EQ(commit.message.isEmpty(), !c.refused) << c.typed;
    }
    EXPECT_EQ(insurer.DefaultText(), "000000");
    EXPECT_EQ(insured.DefaultText(), "0000000000");
}

} // namespace
