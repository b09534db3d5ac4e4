/*
 * Drives the text file functions against real files in a temporary folder and checks what they
 * leave on disk. Input is laid down with WriteBytes or WriteTextFile, then compared as decoded
 * lines or, through ReadBytes, as raw bytes. The raw comparison matters because writing and
 * reading back alone would hide a mistake made the same way in both directions. Two tests change
 * settings of the whole process, the file size limit and the umask, so code running beside them
 * would feel it.
 */
#include "platform/textfile.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tokki::platform;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

// WriteBom makes the encoder put the byte order mark before the text: "B" becomes FF FE 42 00 in
// little endian and FE FF 00 42 in big endian.
QByteArray Utf16(const QString& text, bool little) {
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    return encoder(text);
}

} // namespace

// Only the cp932 bytes end in a line break, yet all four cases must give the same two lines.
TEST(TextFile, ReadsEveryEncodingByItsMark) {
    TempFolder dir;
    const QString expected = QStringLiteral("特記事項");
    const struct {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {"cp932", QByteArray("\x93\xC1\x8B\x4C\x8E\x96\x8D\x80\r\nB\r\n"), TextEncoding::Ansi},
        {"utf8 bom", QByteArray("\xEF\xBB\xBF") + QStringLiteral("特記事項\r\nB").toUtf8(),
         TextEncoding::Utf8},
        {"utf16le bom", Utf16(QStringLiteral("特記事項\r\nB"), true), TextEncoding::Utf16LE},
        {"utf16be bom", Utf16(QStringLiteral("特記事項\r\nB"), false), TextEncoding::Utf16BE},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        WriteBytes(path, c.bytes);
        const TextReadResult r = ReadTextFile(path);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.encoding, c.encoding) << c.name;
        // The count is asserted, not just expected, because the next lines index into the list.
        ASSERT_EQ(r.lines.size(), 2) << c.name;
        EXPECT_EQ(r.lines[0], expected) << c.name;
        EXPECT_EQ(r.lines[1], QStringLiteral("B")) << c.name;
    }
}

// CR LF counts as one break, and a break ends a line rather than opening another. So
// "a\r\n\r\nb\r\n" is three lines with an empty one in the middle, a lone break is one empty line,
// and an empty text has no lines at all.
TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines(QString()), QStringList{});
    EXPECT_EQ(SplitLines(QStringLiteral("\r\n")), QStringList{QString()});
}

TEST(TextFile, OddUtf16FileDropsItsLastByte) {
    TempFolder dir;
    // The length 7 must be given because the bytes contain zeros, where a plain C string would
    // end. They are the mark, 41 00, 42 00 and a lone 43 that has no second half. The literal is
    // split after \xFE since a hex escape would otherwise swallow the "A".
    WriteBytes(dir.file("odd"), QByteArray("\xFF\xFE"
                                           "A\0B\0C",
                                           7));
    const TextReadResult r = ReadTextFile(dir.file("odd"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("AB")});
}

// The wave dash U+301C is written as 81 60, which reads back as the full-width tilde U+FF5E. Text
// can therefore return with another character than was written, and this folding is not reported
// in unencodable.
TEST(TextFile, WritesCp932WithCrLfAndFoldsJisForms) {
    TempFolder dir;
    const QString path = dir.file("out.txt");
    const TextWriteResult w =
        WriteTextFile(path, {QStringLiteral("9時〜12時"), QStringLiteral("A")});
    ASSERT_TRUE(w.ok());
    EXPECT_TRUE(w.unencodable.isEmpty());
    EXPECT_EQ(ReadBytes(path), QByteArray("9\x8E\x9E\x81\x60"
                                          "12\x8E\x9E\r\nA\r\n"));
    EXPECT_EQ(ReadTextFile(path).lines[0], QStringLiteral("9時～12時"));
}

TEST(TextFile, ReportsCharactersItCannotStore) {
    TempFolder dir;
    const QString path = dir.file("out.txt");
    // A character outside cp932 is not a failure: the write succeeds, one "?" takes its place, and
    // the caller learns of the loss only from unencodable.
    const TextWriteResult w = WriteTextFile(path, {QStringLiteral("a€b")});
    EXPECT_TRUE(w.ok());
    EXPECT_EQ(w.unencodable, QStringLiteral("€"));
    EXPECT_EQ(ReadBytes(path), QByteArray("a?b\r\n"));
}

TEST(TextFile, WritesBackInTheEncodingRead) {
    TempFolder dir;
    for (TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Ansi}) {
        const QString path = dir.file(QStringLiteral("f%1").arg(static_cast<int>(e)));
        // The euro sign has no place in cp932, so for Ansi the text itself would not survive; only
        // the encoding and the copied bytes are compared.
        ASSERT_TRUE(WriteTextFile(path, {QStringLiteral("€ではない特記"), QString()}, e).ok());
        const TextReadResult r = ReadTextFile(path);
        EXPECT_EQ(r.encoding, e);
        ASSERT_TRUE(CopyTextFile(path, path + ".copy").isEmpty());
        EXPECT_EQ(ReadBytes(path + ".copy"), ReadBytes(path));
    }
}

TEST(TextFile, FailedWriteLeavesTheOldFileAndNoLeftovers) {
    TempFolder dir;
    const QString path = dir.file("data.txt");
    ASSERT_TRUE(WriteTextFile(path, {QStringLiteral("old")}).ok());

    // A file size limit makes the write fail as a full disk would, also for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process may
    // raise the soft one again.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 200 characters and CR LF make 202 bytes, well over the 64 allowed, while the old content
    // needs only 5.
    const TextWriteResult w = WriteTextFile(path, {QString(200, QLatin1Char('x'))});
    // Restored before any check, since the limit holds for every file this process writes, a
    // redirected test log included.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(w.ok());
    EXPECT_TRUE(w.error.contains(QStringLiteral("data.txt")));
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
    // Hidden is needed because temporary names begin with a dot; without it a leftover would go
    // unseen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.txt"});

    const TextWriteResult missing =
        WriteTextFile(dir.file("no/such/folder.txt"), {QStringLiteral("x")});
    EXPECT_FALSE(missing.ok());
}

// Keeps the permission bits and drops the file type. If stat fails it returns 07777, a mode no
// test expects, so a missing file fails the comparison.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// A person's notes are the user's alone whatever the umask: a new file is
// 0600, a wider one is narrowed, a stricter one stays as it is, and a copy
// is no more open than its source.
TEST(TextFile, FilesAreTheUsersAloneAndNeverWidened) {
    // With umask 022 a file created in the ordinary way would be 0644, so a result of 0600 must
    // come from the code under test.
    const mode_t oldUmask = ::umask(022);
    struct Case {
        const char* what;
        int before; // -1: no file yet
        mode_t after;
    };
    const Case cases[] = {
        {"new file", -1, 0600},
        {"every user may read", 0644, 0600},
        {"every user may write", 0666, 0600},
        {"already the user's", 0600, 0600},
        {"read-only for the user", 0400, 0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const QString path = dir.file("data.txt");
        // chmod sets the exact mode, which creating the file could not do because the umask takes
        // bits away.
        if (c.before >= 0) {
            WriteBytes(path, "old\r\n");
            ::chmod(QFile::encodeName(path).constData(), c.before);
        }
        // This must succeed for the 0400 file too, although an ordinary user could not open that
        // one for writing.
        ASSERT_TRUE(WriteTextFile(path, {QStringLiteral("new")}).ok());
        EXPECT_EQ(ModeOf(path), c.after);
        ASSERT_TRUE(CopyTextFile(path, dir.file("copy.txt")).isEmpty());
        EXPECT_EQ(ModeOf(dir.file("copy.txt")), c.after);
    }
    TempFolder dir;
    EXPECT_TRUE(MakePrivateFolder(dir.file("a/b/c")));
    // Each level created on the way is private, not just the last.
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(ModeOf(dir.file(folder)), 0700u) << folder;
    // A folder that already exists counts as success; a file standing in the path, as below, does
    // not.
    EXPECT_TRUE(MakePrivateFolder(dir.file("a/b/c")));
    WriteBytes(dir.file("file"), "x");
    EXPECT_FALSE(MakePrivateFolder(dir.file("file/d")));
    ::umask(oldUmask);
}

TEST(TextFile, MissingFileIsAnError) {
    TempFolder dir;
    const TextReadResult r = ReadTextFile(dir.file("none.txt"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.lines.isEmpty());
}

// What a writer killed halfway leaves is removed at start; nothing else is,
// and not one that a running program may still be writing.
TEST(TextFile, OnlyStaleTemporaryFilesOfOurOwnFilesAreRemoved) {
    TempFolder dir;
    const struct {
        const char* name;
        bool old;     // untouched for more than the minute
        bool removed; // what the clean-up does to it
    } cases[] = {
        {".control.ini.AbC123", true, true},
        {".control.ini.AbC124", false, false}, // perhaps being written now
        {".999995_0000000123.txt.x1Y2z3", true, true},
        {"..noteentry-recovery.Qw3rT5", true, true},
        {".noteentry.lock", true, false},
        {".noteentry-recovery", true, false},
        {"999995_0000000123.txt", true, false},
        {".999995_0000000123.txt", true, false},
        {".notes.txt.abc12", true, false},   // not six characters
        {".report.pdf.AbC123", true, false}, // not a file of ours
    };
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-120);
    for (const auto& c : cases) {
        WriteBytes(dir.file(c.name), "x");
        if (c.old) {
            QFile file(dir.file(c.name));
            // setFileTime needs an open file, and ReadWrite opens it without emptying it.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    }
    // A link of such a name is never followed or removed.
    ASSERT_TRUE(QFile::link(dir.file("999995_0000000123.txt"), dir.file(".link.txt.AbC123")));
    // The link itself is made old, so its age cannot be why it is kept. AT_SYMLINK_NOFOLLOW is
    // what dates the link and not its target.
    const timespec times[2] = {{longAgo.toSecsSinceEpoch(), 0}, {longAgo.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.file(".link.txt.AbC123")).constData(),
                          times, AT_SYMLINK_NOFOLLOW),
              0);
    QStringList expected;
    for (const auto& c : cases)
        if (c.removed)
            expected << c.name;
    QStringList removed = RemoveStaleTemporaryFiles(dir.path());
    // Both lists are sorted so that the order in which the folder is scanned does not matter.
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.file(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(dir.file(".link.txt.AbC123")).isSymLink());
}
