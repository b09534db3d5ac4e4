// Hostile input files: each gives a clear message or reads what it can, with
// no crash, no hang and no file lost.

#include "base/deployment.h"
#include "base/itemlabels.h"
#include "entry/surveystore.h"
#include "hostiledata.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tokki;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

// The reference is bound before main() runs. That works because the header is a static inside the
// function, built at the first call, and so does not depend on the order in which source files are
// initialised.
const QByteArray& kHeader = test::HostileHeader();

} // namespace

TEST(HostileFiles, SurveyDataFiles) {
    struct Case {
        const char* name;
        // A function rather than the bytes themselves, so that the 50 MB file is built only when
        // its row runs and is released at the end of that round.
        std::function<QByteArray()> bytes;
        // Part of the message the reader gives; empty when the file reads whole.
        const char* message;
        // The file with the overlong line holds no other note, so 0 there means that the line was
        // left out, not cut short.
        int notesRead;
    };
    const Case cases[] = {
        {"50 MB data file", test::FiftyMegabyteFile, "大きすぎるため読み込めません（4MBまで）", 0},
        {"line of 1,000,000 characters", test::MillionCharacterLineFile,
         "2行目の文章が長すぎます（9999文字まで）", 0},
        // Its first line names no record: refused before anything is read.
        {"binary garbage", [] { return test::GarbageFile(100000, 7); }, "には別の番号のデータ", 0},
        {"header of 10 characters", test::TenCharacterHeaderFile,
         "調査日「」は正しい日付ではありません", 0},
        {"UTF-16 with an odd byte count", test::OddUtf16File, "", 1},
        {"empty file", [] { return QByteArray(); }, "見出し行がありません", 0},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString path = dir.file("data.txt");
        const QByteArray bytes = c.bytes();
        WriteBytes(path, bytes);
        // Taken after the file has been made and written, so that only the reading counts. It is
        // CPU time, which other work on the machine does not add to.
        const qint64 cpu = test::ThreadCpuMs();
        const entry::ReadResult r = entry::ReadSurveyData(path, "999995", "0000000123", MemoKey());
        EXPECT_LT(test::ThreadCpuMs() - cpu, test::TimeBoundMs(20000)) << c.name;
        // A message can come from two places: r.error when the file is refused outright,
        // r.data.error when reading began and met a problem. The rows do not say which, so the
        // text is looked for in whichever applies.
        if (!r.ok()) {
            // Refused before reading.
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message)))
                << c.name << ": " << r.error.toStdString();
        } else if (*c.message) {
            // If the file unexpectedly reads without a problem, the error is empty and this check
            // fails, as it should.
            EXPECT_TRUE(r.data.error.contains(QString::fromUtf8(c.message)))
                << c.name << ": " << r.data.error.toStdString();
        } else {
            EXPECT_TRUE(r.data.ok()) << c.name << ": " << r.data.error.toStdString();
        }
        // Refused files are counted too: their result must not carry any notes.
        int notes = 0;
        for (const QStringList& g : r.data.groups)
            notes += static_cast<int>(g.size());
        EXPECT_EQ(notes, c.notesRead) << c.name;
        EXPECT_EQ(ReadBytes(path), bytes) << c.name << ": reading changed the file";
    }
}

TEST(HostileFiles, DataFileThatVanishesBeforeTheReading) {
    TempFolder dir;
    const QString path = dir.file("data.txt");
    WriteBytes(path, kHeader);
    ASSERT_TRUE(QFile::exists(path));
    // The file existed a moment ago, as it would for a user who picked it from a list. The reader
    // must refuse with a message and not hand back an empty record.
    QFile::remove(path);
    const entry::ReadResult r = entry::ReadSurveyData(path, "999995", "0000000123", MemoKey());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("開けません"))) << r.error.toStdString();
}

TEST(HostileFiles, ControlIniWithEveryValueUnreadable) {
    TempFolder dir;
    const QString path = dir.file("control.ini");
    // Each line is broken in its own way: letters for a number, nothing after the sign, a number
    // too large for a 32-bit int, a fraction, a section without keys, a key without "=", a section
    // name left open and bytes that are not valid UTF-8.
    const QByteArray bytes =
        "[MainForm]\r\nTop=abc\r\nLeft=\r\nWidth=9999999999999\r\nHeight=1.5\r\n"
        "[OSCheck]\r\noff=yes\r\n[Login]\r\n[Data]\r\nCity\r\n[Print\r\nForm=\xFF\xFE\r\n";
    WriteBytes(path, bytes);
    platform::IniFile ini(path);
    // The defaults differ from each other, so each result shows that its own default came back.
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 13), 13);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", 14), 14);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 900), 900);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 668), 668);
    EXPECT_FALSE(ini.ReadBool("OSCheck", "off", false));
    EXPECT_EQ(ini.ReadString("Login", "Pass", "default"), QStringLiteral("default"));
    EXPECT_EQ(ini.ReadString("Data", "City", "000000"), QStringLiteral("000000"));
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(HostileFiles, ItemTableWithUnbalancedQuotes) {
    // A quote that is never closed takes in the rest of its line, commas included, so the comma in
    // the heading does not split it. The second line leaves its heading empty and must not replace
    // the first one's.
    const ItemTable table(QStringList{QStringLiteral("1,1,1,\"見出し,ない"),
                                      QStringLiteral("1,1,2,,\"左上肢"),
                                      QStringLiteral("\"\"\"\"\","), QStringLiteral("\"")});
    const ItemChoices c = table.ListItemChoices(QStringLiteral("(1-1)"));
    EXPECT_EQ(c.heading, QStringLiteral("見出し,ない"));
    // The first line's quote runs to its end, so that line has no choice text.
    EXPECT_EQ(c.choices, (QStringList{QString(), QStringLiteral("左上肢")}));
    // Asks for the same item by its numbers instead of its label. The count stays at two because
    // the last two lines, which are only quotes and a comma, add no choice to it.
    EXPECT_EQ(table.ChoicesOf(1, 1).choices.size(), 2);
}
