/*
 * Saves and reads survey files in a temporary folder and compares them byte for byte.
 * WorkedExample is the common input: it is saved as it stands, compared with what is read back, or
 * altered in one place to provoke a refusal or a report. The failure cases check both the result
 * returned and what is left on disk. The last test sends a file through reading and saving to
 * follow the lines that no editor shows.
 */
#include "base/deployment.h"
#include "entry/surveystore.h"
#include "testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::test::DataPath;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

// Must agree with worked-example.cp932.txt, which two tests compare it with, so a change here
// needs the same change there. The index into groups is one less than the group in the label:
// "(4-12)" belongs in groups[3].
SurveyRecord WorkedExample() {
    SurveyRecord r;
    r.insurerNumber = QStringLiteral("999995");
    r.insuredNumber = QStringLiteral("0000000123");
    r.surveyDate = QDate(2024, 4, 1);
    r.groups[0] = {QStringLiteral("(1-1)右上肢に麻痺がある。"),
                   QStringLiteral("(1-7)杖を使用している。")};
    r.groups[3] = {QStringLiteral("(4-12)物を置いた場所を忘れる。")};
    return r;
}

class SurveyStore : public ::testing::Test {
  protected:
    // NinteiData is made beforehand, so the test of unsafe numbers can expect it to be there and
    // empty.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder.path() + "NinteiData")); }
    QString DataFile() const { return folder.path() + "NinteiData/999995_0000000123.txt"; }
    TempFolder folder;
};

} // namespace

TEST_F(SurveyStore, WorkedExampleIsWrittenByteForByte) {
    const SaveResult r = SaveSurveyData(folder.path(), WorkedExample(), MemoKey());
    ASSERT_TRUE(r.written()) << r.error.toStdString();
    EXPECT_FALSE(r.saveHadErrors);
    EXPECT_EQ(ReadBytes(DataFile()), ReadBytes(DataPath("worked-example.cp932.txt")));
}

TEST_F(SurveyStore, WorkedExampleIsReadBack) {
    // Reads the delivered file and not one saved by the test, so a mistake shared by writer and
    // reader cannot cancel itself out.
    const ReadResult r =
        ReadSurveyData(DataPath("worked-example.cp932.txt"), "999995", "0000000123", MemoKey());
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.data.ok());
    EXPECT_EQ(r.data.surveyDate, QDate(2024, 4, 1));
    EXPECT_EQ(r.data.groups, WorkedExample().groups);
}

TEST_F(SurveyStore, FailedSaveLeavesTheOldFileAndSaysSo) {
    WriteBytes(DataFile(), "old content\r\n");
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Twenty bytes are fewer than the header line alone needs. Only the soft limit is lowered,
    // which allows raising it again afterwards.
    small.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult r = SaveSurveyData(folder.path(), WorkedExample(), MemoKey());
    // The limit holds for the whole process, so it is lifted before any check that might write
    // output.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(r.written());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(ReadBytes(DataFile()), QByteArray("old content\r\n"));
}

TEST_F(SurveyStore, UnsafeNumbersNeverReachTheFileSystem) {
    SurveyRecord r = WorkedExample();
    r.insuredNumber = QStringLiteral("../../evil");
    const SaveResult s = SaveSurveyData(folder.path(), r, MemoKey());
    EXPECT_FALSE(s.written());
    EXPECT_TRUE(s.error.startsWith(QStringLiteral("被保険者番号")));
    // Hidden entries are listed too, so a leftover temporary file would also show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"NinteiData"});
    EXPECT_TRUE(QDir(folder.path() + "NinteiData").isEmpty());
}

TEST_F(SurveyStore, ReportsCharactersTheFileCannotHold) {
    SurveyRecord r = WorkedExample();
    r.groups[1] = {QStringLiteral("(2-1)費用は€で")};
    const SaveResult s = SaveSurveyData(folder.path(), r, MemoKey());
    // A character without a code in CP932 does not stop the save; the file is written and the
    // caller gets the character to name in a message.
    ASSERT_TRUE(s.written());
    EXPECT_EQ(s.unencodable, QStringLiteral("€"));
    EXPECT_TRUE(UnencodableMessage(s.unencodable).contains(QStringLiteral("€")));
}

// A line whose item the catalogue does not know never reaches an editor
// (it could not be saved from there) and is written back as it was read, in
// its place among its group's lines: a record saved unchanged is the file
// it was read from. Where the editor lost lines, it follows what is left.
TEST_F(SurveyStore, LinesOfUnknownItemsAreKeptThroughReadingAndSaving) {
    const QByteArray header = "999995_0000000123-0000  0020240401<@_*>000000\r\n";
    // The four digits are group and item, so 0101 is read as "(1-1)". The items 0199, 0100 and
    // 0716 are the unknown ones, placed before, between and after known lines.
    const QByteArray file = header + "999995_0000000123-0199  00kept first\r\n"
                                     "999995_0000000123-0101  00a\r\n"
                                     "999995_0000000123-0100  00kept between\r\n"
                                     "999995_0000000123-0102  00b\r\n"
                                     "999995_0000000123-0201  00c\r\n"
                                     "999995_0000000123-0716  00kept last\r\n";
    WriteBytes(DataFile(), file);
    const ReadResult read = ReadSurveyData(DataFile(), "999995", "0000000123", MemoKey());
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read.data.ok()) << read.data.error.toStdString();
    EXPECT_EQ(read.data.groups[0], (QStringList{"(1-1)a", "(1-2)b"}));
    EXPECT_EQ(read.data.groups[6], QStringList{});
    // The last number counts the known lines of the same group that come before the kept one: 0
    // for 0199, 1 for 0100, which follows "(1-1)a", and 0 for 0716, whose group has no known line.
    EXPECT_EQ(read.data.keptLines,
              (QList<KeptLine>{{"999995_0000000123-0199  00kept first", 1, 0},
                               {"999995_0000000123-0100  00kept between", 1, 1},
                               {"999995_0000000123-0716  00kept last", 7, 0}}));
    EXPECT_EQ(KeptLineCodes(read.data.keptLines), (QStringList{"0199", "0100", "0716"}));

    // Supplies the numbers and the survey date that the header above carries; without the same
    // date the bytes could not match.
    SurveyRecord record = WorkedExample();
    record.groups = read.data.groups;
    record.keptLines = read.data.keptLines;
    const SaveResult saved = SaveSurveyData(folder.path(), record, MemoKey());
    ASSERT_TRUE(saved.written());
    EXPECT_FALSE(saved.saveHadErrors);
    EXPECT_EQ(ReadBytes(DataFile()), file);

    // With "(1-1)a" gone, 0199 still goes before the first line, and 0100, due after one line, now
    // follows "(1-2)b". The other groups are unaffected.
    record.groups[0] = {"(1-2)b"};
    ASSERT_TRUE(SaveSurveyData(folder.path(), record, MemoKey()).written());
    EXPECT_EQ(ReadBytes(DataFile()), header + "999995_0000000123-0199  00kept first\r\n"
                                              "999995_0000000123-0102  00b\r\n"
                                              "999995_0000000123-0100  00kept between\r\n"
                                              "999995_0000000123-0201  00c\r\n"
                                              "999995_0000000123-0716  00kept last\r\n");
}
