// noteentry as processes on one program folder: a second one on the same
// data folder is refused and changes nothing; a killed one blocks nothing,
// and what was typed into it before the kill comes back at the next start.

#include "base/deployment.h"
#include "entry/recoveryfile.h"
#include "startupfixture.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>

using namespace tokki;
using tokki::test::TempFolder;

namespace {

const QString kChild = QStringLiteral(TOKKI_ENTRYCHILD);

// A running child and what it has said so far.
class Child {
  public:
    Child(const QString& folder, const QString& answers, const QStringList& steps) {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(kChild, QStringList{folder.chopped(1), answers} + steps);
    }
    ~Child() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Waits for a line of output; false when the child ended or took too long.
    bool WaitFor(const QString& line) {
        const qint64 bound = test::TimeBoundMs(60000);
        QElapsedTimer timer;
        timer.start();
        while (!lines_.contains(line)) {
            if (timer.elapsed() > bound)
                return false;
            if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) {
                Take();
                return lines_.contains(line);
            }
            Take();
        }
        return true;
    }
    bool Finish() {
        const bool ended = process_.waitForFinished(static_cast<int>(test::TimeBoundMs(60000)));
        Take();
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    void Kill() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished();
    }
    const QStringList& lines() const { return lines_; }
    QString Said() const { return lines_.join('\n'); }

  private:
    void Take() {
        buffer_ += process_.readAllStandardOutput();
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            lines_ << QString::fromUtf8(buffer_.left(end));
            buffer_.remove(0, end + 1);
        }
    }
    QProcess process_;
    QByteArray buffer_;
    QStringList lines_;
};

QStringList Questions(const QStringList& lines) {
    return lines.filter(QRegularExpression("^ASK "));
}

} // namespace

namespace {

const QString kInsurer = QStringLiteral("999995");
const QString kInsured = QStringLiteral("0000000123");
const QString kRecord = QStringLiteral("NinteiData/999995_0000000123.txt");

// A program folder whose record holds one note, saved by noteentry.
void MakeRecordFolder(const TempFolder& folder) {
    test::InstallDataFiles(folder.path());
    Child seed(
        folder.path(), "-",
        {"new:" + kInsurer + ":" + kInsured, "line:1:(1-1)右上肢に麻痺がある。", "save", "quit"});
    ASSERT_TRUE(seed.Finish()) << seed.Said().toStdString();
    ASSERT_TRUE(QFile::exists(folder.file(kRecord)));
}

// What the surveyor types after reading the record; the record's numbers
// in the fields are then changed to others, which the recovery must not take.
QStringList Typing() {
    return {"read:" + kInsurer + ":" + kInsured, "line:1:(1-7)杖を使用している。",
            "line:4:(4-12)物を置いた場所を忘れる。", "line:7:(7-2)外出は月に一度。",
            "memo:午後に訪問"};
}

// Waits until the recovery file holds the last of Typing(); false when it
// never does.
bool WaitForTheTyping(const TempFolder& folder) {
    entry::RecoveryFile file(folder.file("NinteiData"), MemoKey());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < test::TimeBoundMs(20000)) {
        const auto read = file.Read();
        if (read.status == entry::RecoveryFile::Status::Read &&
            read.state.memo == QStringLiteral("午後に訪問"))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Types, waits until the recovery file holds the last of it, then kills.
void TypeAndKill(const TempFolder& folder) {
    Child child(folder.path(), "-", Typing() << "wait");
    ASSERT_TRUE(child.WaitFor("WAITING")) << child.Said().toStdString();
    WaitForTheTyping(folder);
    child.Kill();
    entry::RecoveryFile file(folder.file("NinteiData"), MemoKey());
    ASSERT_EQ(file.Read().status, entry::RecoveryFile::Status::Read);
}

const QString kRecoveryQuestion =
    QStringLiteral("ASK 前回、保存されずに終了した入力があります。復元しますか？");

} // namespace

// A second program on the folder of one that is editing a record is refused
// before it asks or writes anything: the first one's backup and recovery
// file stay as they are. Once the first is killed, the next start is not
// refused and offers what was typed, without asking about that record's
// backup.
TEST(EntryProcess, OneNoteentryPerDataFolder) {
    TempFolder folder;
    MakeRecordFolder(folder);
    Child a(folder.path(), "-", Typing() << "wait");
    ASSERT_TRUE(a.WaitFor("WAITING")) << a.Said().toStdString();
    ASSERT_TRUE(WaitForTheTyping(folder));
    ASSERT_TRUE(QFile::exists(folder.file("NinteiData/.noteentry-backups/temp.txt")));
    const auto before = test::Snapshot(folder.path());

    Child b(folder.path(), "-", {"quit"});
    ASSERT_TRUE(b.Finish());
    EXPECT_EQ(b.lines(), (QStringList{"MSG 既に起動しています。", "REFUSED"}));
    EXPECT_EQ(test::Snapshot(folder.path()), before);

    a.Kill();
    Child c(folder.path(), "yes", {"quit"});
    ASSERT_TRUE(c.Finish()) << c.Said().toStdString();
    EXPECT_TRUE(c.lines().contains("STARTED")) << c.Said().toStdString();
    EXPECT_EQ(Questions(c.lines()), QStringList{kRecoveryQuestion}) << c.Said().toStdString();
    EXPECT_TRUE(c.lines().contains("EDITING 1"));
}

// Killed while typing, started again: "はい" brings the typed text back
// into the editing state, and saving it writes the file an uninterrupted
// session writes.
TEST(EntryProcess, RecoveryAfterAKillSavesWhatWasTyped) {
    TempFolder reference;
    MakeRecordFolder(reference);
    {
        Child child(reference.path(), "-",
                    Typing() << "save"
                             << "quit");
        ASSERT_TRUE(child.Finish()) << child.Said().toStdString();
    }
    const QByteArray expected = test::ReadBytes(reference.file(kRecord));

    TempFolder work;
    MakeRecordFolder(work);
    const QByteArray old = test::ReadBytes(work.file(kRecord));
    TypeAndKill(work);
    EXPECT_EQ(test::ReadBytes(work.file(kRecord)), old) << "nothing saved before the kill";

    Child again(work.path(), "yes", {"save", "quit"});
    ASSERT_TRUE(again.Finish()) << again.Said().toStdString();
    EXPECT_EQ(Questions(again.lines()), QStringList{kRecoveryQuestion});
    EXPECT_TRUE(again.lines().contains("EDITING 1"));
    EXPECT_EQ(test::ReadBytes(work.file(kRecord)), expected);
    EXPECT_FALSE(QFile::exists(work.file("NinteiData/.noteentry-recovery")));
    EXPECT_FALSE(QFile::exists(work.file("NinteiData/.noteentry-backups/temp.txt")));
}

// "いいえ", then "はい" to dropping it: the record as it was, no recovery file;
// the question of the backup left over follows.
TEST(EntryProcess, DecliningTheRecoveryLeavesTheRecordUntouched) {
    TempFolder work;
    MakeRecordFolder(work);
    const QByteArray old = test::ReadBytes(work.file(kRecord));
    TypeAndKill(work);

    Child again(work.path(), "no,yes,yes", {"quit"});
    ASSERT_TRUE(again.Finish()) << again.Said().toStdString();
    const QStringList asked = Questions(again.lines());
    ASSERT_EQ(asked.size(), 3) << again.Said().toStdString();
    EXPECT_TRUE(asked[1].contains("破棄"));
    EXPECT_TRUE(asked[2].contains("編集前の内容に戻しますか？"));
    EXPECT_TRUE(again.lines().contains("EDITING 0"));
    EXPECT_EQ(test::ReadBytes(work.file(kRecord)), old);
    EXPECT_FALSE(QFile::exists(work.file("NinteiData/.noteentry-recovery")));
    EXPECT_FALSE(QFile::exists(work.file("NinteiData/.noteentry-backups/temp.txt")));
}

// A recovery file that cannot be read is kept aside with a message, and
// the start goes on.
TEST(EntryProcess, AnUnreadableRecoveryFileIsKeptAside) {
    TempFolder work;
    MakeRecordFolder(work);
    test::WriteBytes(work.file("NinteiData/.noteentry-recovery"), "tokki-recovery 1\nrec");
    Child again(work.path(), "-", {"quit"});
    ASSERT_TRUE(again.Finish()) << again.Said().toStdString();
    EXPECT_TRUE(again.Said().contains("MSG 前回、保存されずに終了した入力を読み込めませんでした。"))
        << again.Said().toStdString();
    const QStringList aside = QDir(work.file("NinteiData"))
                                  .entryList({".noteentry-recovery-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::ReadBytes(work.file("NinteiData/") + aside[0]), "tokki-recovery 1\nrec");
    EXPECT_FALSE(QFile::exists(work.file("NinteiData/.noteentry-recovery")));
}

namespace {

// The files and folders under the folder that the programs wrote (all but
// the Data folder the test made and the delivered files in it), each with
// its mode.
QMap<QString, mode_t> WrittenByTheSystem(const QString& root) {
    QMap<QString, mode_t> found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(root.size());
        if (name == "Data" ||
            (name.startsWith("Data/") && test::DeliveredDataFiles().contains(name.mid(5))))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            found.insert(name, st.st_mode);
    }
    return found;
}

// Those of them that anyone but their owner may read, write or enter.
QStringList OpenToOthers(const QMap<QString, mode_t>& written) {
    QStringList open;
    for (auto it = written.begin(); it != written.end(); ++it)
        if (it.value() & 077)
            open << it.key() + QStringLiteral(" %1").arg(it.value() & 07777, 4, 8, QChar('0'));
    return open;
}

// A second local user, where the tests run as root and one can be had.
std::optional<uid_t> SecondUser() {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || QStandardPaths::findExecutable("setpriv").isEmpty())
        return std::nullopt;
    return nobody->pw_uid;
}

// The paths among them that the user can read (a folder: list).
QStringList ReadableBy(uid_t user, const QString& root, const QStringList& names) {
    QStringList readable;
    for (const QString& name : names) {
        QProcess p;
        const QString path = root + name;
        const bool folder = QFileInfo(path).isDir();
        p.start("setpriv",
                {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(user),
                 "--clear-groups", folder ? "ls" : "cat", path});
        p.waitForFinished();
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            readable << name;
    }
    return readable;
}

} // namespace

// With the usual umask 022: after a first start, an edit, a kill and a
// recovery, nothing the programs wrote (folders, record, backups, recovery
// file, lock, control.ini, the user's example file) is open to anyone but
// its owner, and a second local user reads none of it.
TEST(EntryProcess, WhatTheSystemWritesIsItsUsersAlone) {
    const mode_t oldMask = ::umask(022);
    TempFolder work;
    MakeRecordFolder(work); // the first start, a new record saved
    TypeAndKill(work);      // an edit, then a kill: backups and recovery file left
    const QMap<QString, mode_t> afterKill = WrittenByTheSystem(work.path());
    for (const QString name :
         {"control.ini", "Data/Reibun.txt", "NinteiData/", "NinteiData/999995_0000000123.txt",
          "NinteiData/.noteentry-recovery", "NinteiData/.noteentry-backups/",
          "NinteiData/.noteentry-backups/temp.txt", "NinteiData/.noteentry-backups/temp_owner.txt"})
        EXPECT_TRUE(afterKill.contains(name.endsWith('/') ? name.chopped(1) : name))
            << name.toStdString();
    EXPECT_EQ(OpenToOthers(afterKill), QStringList{}) << "after the kill";

    // What a writer killed halfway left long ago, open to all: the next
    // start removes it.
    const QStringList leftOver = {".control.ini.AbC123",
                                  "NinteiData/.999995_0000000123.txt.Zz9Yy8"};
    for (const QString& name : leftOver) {
        test::WriteBytes(work.file(name), "half");
        ASSERT_EQ(::chmod(QFile::encodeName(work.file(name)).constData(), 0644), 0);
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                     QFileDevice::FileModificationTime));
    }
    Child again(work.path(), "yes", {"save", "quit"});
    ASSERT_TRUE(again.Finish()) << again.Said().toStdString();
    ASSERT_TRUE(again.lines().contains("EDITING 1")) << again.Said().toStdString();
    for (const QString& name : leftOver)
        EXPECT_FALSE(QFileInfo::exists(work.file(name))) << name.toStdString();
    const QMap<QString, mode_t> afterRecovery = WrittenByTheSystem(work.path());
    EXPECT_EQ(OpenToOthers(afterRecovery), QStringList{}) << "after the recovery";
    ::umask(oldMask);

    if (const auto user = SecondUser()) {
        // Only the files' own modes stand in the way: the folder above them
        // is opened to everyone for the check.
        ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0711), 0);
        QStringList names = afterKill.keys() + afterRecovery.keys();
        names.removeDuplicates();
        names.removeIf([&](const QString& n) { return !QFileInfo::exists(work.path() + n); });
        ASSERT_FALSE(ReadableBy(*user, work.path(), {"Data"}).isEmpty())
            << "the second user reaches the folder";
        EXPECT_EQ(ReadableBy(*user, work.path(), names), QStringList{});
    }
}
