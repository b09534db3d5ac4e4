/*
 * Checks how the text file that goes with a survey record is found, read and written back. Reading
 * gives a GeneralSituationText that carries the path, the encoding, the lines and whether the file
 * exists; the store functions take that same object, so a read comes before a store.
 * StoreGeneralSituation writes without asking, while StoreChangedGeneralSituation leaves equal
 * lines alone and asks before a character is lost. Messages go to a RecordingMessageSink, which
 * has to be alive before the call that may show one.
 */
#include "platform/generalsituationfile.h"

#include "base/cp932.h"
#include "base/surveydata.h"
#include "platform/messages.h"
#include "testing/recordingmessages.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

using platform::GeneralSituationText;

// The folder Gaikyo goes between the data file's folder and its name, and the name stays the same.
// None of these folders is created here, so the answer has to come from the text of the path: a
// relative path stays relative, and spaces and Japanese characters pass through.
TEST(GeneralSituationFile, PrintProgramsFindItBesideTheDataFile) {
    const struct {
        const char* dataFile;
        const char* general;
    } cases[] = {
        {"/home/u/app/NinteiData/999995_0000000123.txt",
         "/home/u/app/NinteiData/Gaikyo/999995_0000000123.txt"},
        {"/mnt/共有 フォルダ/NinteiData/131011_0000012345.txt",
         "/mnt/共有 フォルダ/NinteiData/Gaikyo/131011_0000012345.txt"},
        {"NinteiData/999995_1.txt", "NinteiData/Gaikyo/999995_1.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::GeneralSituationPathOf(QString::fromUtf8(c.dataFile)),
                  QString::fromUtf8(c.general));
    }
    // The folder comes back with its closing slash, so a file name can be appended as it is.
    EXPECT_EQ(platform::GeneralSituationFolderOf("/home/u/app/NinteiData/999995_0000000123.txt"),
              "/home/u/app/NinteiData/Gaikyo/");
    // The same file as noteentry's for the record.
    const QString folder = QStringLiteral("/home/u/app/");
    EXPECT_EQ(platform::GeneralSituationPathOf(SurveyFilePath(folder, "999995", "0000000123").path),
              GeneralSituationFilePath(folder, "999995", "0000000123").path);
}

TEST(GeneralSituationFile, NewFileIsWrittenInCp932WithCrLf) {
    TempFolder folder;
    // The folder is made beforehand because storing does not create it, as missing/g.txt shows in
    // the failure test below.
    ASSERT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo")));
    const QString path = platform::GeneralSituationPathOf(folder.file("NinteiData/999995_1.txt"));
    // No file yet is a normal state: ok() holds and there are no lines. The object still knows its
    // path, which is how the store below can create the file without being given one.
    const GeneralSituationText text = platform::ReadGeneralSituation(path);
    EXPECT_TRUE(text.ok());
    EXPECT_FALSE(text.exists);
    EXPECT_TRUE(text.lines.isEmpty());
    platform::RecordingMessageSink sink;
    ASSERT_TRUE(platform::StoreGeneralSituation(text, {"独居。", "", "屋内は伝い歩き。"}));
    // Every line gets a CRLF, the last one too, and the empty second line becomes a bare CRLF.
    // Read back, the closing CRLF ends the third line and does not start a fourth.
    EXPECT_EQ(ReadBytes(path), ToAnsi(QStringLiteral("独居。\r\n\r\n屋内は伝い歩き。\r\n")).bytes);
    EXPECT_TRUE(sink.texts.isEmpty());

    const GeneralSituationText again = platform::ReadGeneralSituation(path);
    EXPECT_TRUE(again.exists);
    EXPECT_EQ(again.lines, (QStringList{"独居。", "", "屋内は伝い歩き。"}));
    EXPECT_EQ(again.encoding, platform::TextEncoding::Ansi);
}

TEST(GeneralSituationFile, KeepsTheEncodingItWasFoundIn) {
    TempFolder folder;
    const struct {
        const char* name;
        // The UTF-16LE row gives its length of 8, because a QByteArray built from a plain C string
        // would stop at the first zero byte, right after the two bytes of the mark.
        QByteArray bytes;
        platform::TextEncoding encoding;
    } cases[] = {
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF一行目\r\n"), platform::TextEncoding::Utf8},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE\x00\x4E\r\x00\n\x00", 8),
         platform::TextEncoding::Utf16LE},
        {"CP932", ToAnsi(QStringLiteral("一行目\r\n")).bytes, platform::TextEncoding::Ansi},
    };
    for (const auto& c : cases) {
        const QString path = folder.file("g.txt");
        WriteBytes(path, c.bytes);
        const GeneralSituationText text = platform::ReadGeneralSituation(path);
        ASSERT_TRUE(text.ok()) << c.name;
        // The store is told about the encoding only through text, so what is detected here decides
        // the bytes written below. The mark has to be put back as well, since the comparison is
        // byte for byte.
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
        // Written back unchanged, the bytes are the same.
        ASSERT_TRUE(platform::StoreGeneralSituation(text, text.lines)) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    }
}

TEST(GeneralSituationFile, FailuresAndLostCharactersAreReported) {
    TempFolder folder;
    platform::RecordingMessageSink sink;
    // A character CP932 lacks is stored as "?" and named.
    GeneralSituationText text = platform::ReadGeneralSituation(folder.file("g.txt"));
    // Losing a character is no failure for this function: it returns true and leaves one message.
    // The ℃ shows that a symbol which CP932 does have comes through.
    ASSERT_TRUE(platform::StoreGeneralSituation(text, {QStringLiteral("体温38℃、€")}));
    EXPECT_EQ(ReadBytes(folder.file("g.txt")), ToAnsi(QStringLiteral("体温38℃、?\r\n")).bytes);
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("€")));

    // A folder that is not there: the write fails with its message.
    text.path = folder.file("missing/g.txt");
    // Only the path was changed in text, and the store follows it. The sink serves the whole test,
    // so its count goes on from the message above.
    EXPECT_FALSE(platform::StoreGeneralSituation(text, {"x"}));
    ASSERT_EQ(sink.texts.size(), 2);
    EXPECT_TRUE(sink.texts[1].startsWith(QStringLiteral("概況のファイルを保存できませんでした。")));

    // Something there that cannot be read is an error, not an empty text.
    ASSERT_TRUE(QDir().mkpath(folder.file("NinteiData/Gaikyo/999995_0000000123.txt")));
    // mkpath made a folder under the file's own name, so something exists at the path but cannot
    // be read as a file. ReadGeneralSituation only records that state; OpenGeneralSituation
    // returns false and shows the message, so the count rises by one, from 2 to 3.
    const GeneralSituationText unreadable =
        platform::ReadGeneralSituation(folder.file("NinteiData/Gaikyo/999995_0000000123.txt"));
    EXPECT_TRUE(unreadable.exists);
    EXPECT_FALSE(unreadable.ok());
    EXPECT_FALSE(platform::OpenGeneralSituation(folder.path(), "999995", "0000000123", &text));
    ASSERT_EQ(sink.texts.size(), 3);
    EXPECT_TRUE(sink.texts[2].startsWith(QStringLiteral("概況のファイルを読み込めませんでした。")));
}

// Without a mark the bytes themselves decide. The same sentence is given in both encodings and
// must come out as the same line. Plain ASCII would read the same either way and counts as Ansi.
TEST(GeneralSituationFile, Utf8WithoutItsMarkIsReadAsUtf8) {
    TempFolder folder;
    const QString path = folder.file("g.txt");
    const struct {
        const char* what;
        QByteArray bytes;
        platform::TextEncoding encoding;
        QStringList lines;
    } cases[] = {
        {"UTF-8 without a mark",
         QStringLiteral("長男と同居。\r\n").toUtf8(),
         platform::TextEncoding::Utf8,
         {"長男と同居。"}},
        {"CP932",
         ToAnsi(QStringLiteral("長男と同居。\r\n")).bytes,
         platform::TextEncoding::Ansi,
         {"長男と同居。"}},
        {"ASCII only", QByteArray("abc\r\n"), platform::TextEncoding::Ansi, {"abc"}},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        const GeneralSituationText text = platform::ReadGeneralSituation(path);
        EXPECT_TRUE(text.ok()) << c.what;
        EXPECT_EQ(text.encoding, c.encoding) << c.what;
        EXPECT_EQ(text.lines, c.lines) << c.what;
    }
}

// Unchanged leaves the file as it was without a question: equal lines, no lines where there is no
// file, or a read-only file even though the lines differ. Kept means that the user refused to lose
// a character, so the old bytes stay.
TEST(GeneralSituationFile, WrittenOnlyWhenChangedAndAgreed) {
    using platform::GeneralSituationStore;
    TempFolder folder;
    const QString path = folder.file("g.txt");
    const QByteArray old = ToAnsi(QStringLiteral("独居。\r\n")).bytes;
    const struct {
        const char* what;
        bool exists;
        bool readOnly;
        QStringList lines;
        QList<bool> answers;
        GeneralSituationStore result;
        QByteArray after; // empty: as before (no file when there was none)
        bool asked;
    } cases[] = {
        {"the same lines",
         true,
         false,
         {"独居。"},
         {},
         GeneralSituationStore::Unchanged,
         {},
         false},
        {"nothing and no file", false, false, {}, {}, GeneralSituationStore::Unchanged, {}, false},
        {"changed",
         true,
         false,
         {"独居。", "追記"},
         {},
         GeneralSituationStore::Written,
         ToAnsi(QStringLiteral("独居。\r\n追記\r\n")).bytes,
         false},
        {"emptied", true, false, {}, {}, GeneralSituationStore::Written, QByteArray(""), false},
        {"a lost character, refused",
         true,
         false,
         {"独居。€"},
         {false},
         GeneralSituationStore::Kept,
         {},
         true},
        {"a lost character, agreed",
         true,
         false,
         {"独居。€"},
         {true},
         GeneralSituationStore::Written,
         ToAnsi(QStringLiteral("独居。?\r\n")).bytes,
         true},
        {"a read-only file",
         true,
         true,
         {"書き換え"},
         {},
         GeneralSituationStore::Unchanged,
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts without a file, so a row with exists false does not meet the one left
        // by the row before.
        QFile::remove(path);
        if (c.exists) {
            WriteBytes(path, old);
            if (c.readOnly)
                QFile::setPermissions(path, QFile::ReadOwner);
        }
        const GeneralSituationText found = platform::ReadGeneralSituation(path);
        // A file that does not exist yet counts as writable; only the read-only row expects false.
        EXPECT_EQ(found.writable(), !c.readOnly);
        platform::RecordingMessageSink sink;
        // The answers are queued before the call because the question is asked inside it.
        for (const bool a : c.answers)
            sink.answers.push_back(a);
        EXPECT_EQ(platform::StoreChangedGeneralSituation(found, c.lines), c.result);
        EXPECT_EQ(sink.texts.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("€")));
        }
        // The test is for null, not for empty. A row with {} holds a null array and expects the
        // old state, while QByteArray("") in the "emptied" row is empty but not null and so
        // expects a file of zero bytes.
        if (c.after.isNull()) {
            EXPECT_EQ(QFileInfo::exists(path) ? ReadBytes(path) : QByteArray(),
                      c.exists ? old : QByteArray());
        } else {
            EXPECT_EQ(ReadBytes(path), c.after);
        }
        // Undoes the read-only row, so that later removals meet an ordinary file; some platforms
        // refuse to delete a read-only one.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace
} // namespace tokki::test
