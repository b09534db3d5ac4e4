/*
 * Follows the login password through hashing, verifying, logging in and changing, and checks the
 * result both in EntryProgram and in the control.ini that stores it. Where a password is already
 * stored, ProgramWithPassword usually writes it to a temporary control.ini and gives the program
 * the same value, so that memory and file agree before LogIn or ChangeLoginPassword runs. That
 * value is an Argon2id hash or older cipher text, which a successful login or change replaces with
 * a hash. A program without a stored password is marked by loginPasswordIsDefault and starts with
 * no control.ini.
 */
#include "base/deployment.h"
#include "base/textcipher.h"
#include "entry/password.h"
#include "entry/startup.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "startupfixture.h"
#include "testing/recordingmessages.h"

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::RecordingMessageSink;
using tokki::test::ReadBytes;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

// Encodes with the deployment's own cipher key, since VerifyPassword can only match cipher text
// made with the key it uses itself.
QString Legacy(const QString& password) {
    return EncodeText(password, Deployment().cipherKeyText).text;
}

// Opens the file anew on each call, so it tells what is on disk, independent of loginPassword in
// memory. A missing entry reads as an empty string.
QString StoredPass(const EntryProgram& p) {
    return platform::IniFile(p.ControlIniPath()).ReadString("Login", "Pass", {});
}

// A program whose control.ini holds `stored` as [Login] Pass.
struct ProgramWithPassword {
    explicit ProgramWithPassword(const QString& stored) {
        program.programFolder = folder.path();
        program.loginPassword = stored;
        // EXPECT and not ASSERT, because a failed ASSERT returns from the function and a
        // constructor does not allow that. An empty result means the save succeeded.
        EXPECT_TRUE(SaveLoginPassword(program.ControlIniPath(), stored).isEmpty());
    }
    // Declared before the program and so destroyed after it: control.ini lies in this folder.
    TempFolder folder;
    EntryProgram program;
};

// One hash of "current1" for every case: hashing is meant to be slow.
const QString& CurrentHash() {
    // Computed at the first call and then shared by all callers in the run.
    static const QString hash = HashPassword("current1");
    return hash;
}

} // namespace

TEST(PasswordHash, IsMarkedSaltedAndFastEnough) {
    const qint64 start = test::ThreadCpuMs();
    const QString a = HashPassword("tokki");
    const qint64 ms = test::ThreadCpuMs() - start;
    const QString b = HashPassword("tokki");
    // The cost is readable in the hash itself: m is in KiB, so 40960 is 40 MiB, with three passes
    // and one lane. Changing the cost means changing this prefix here and in the login test below.
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$m=40960,t=3,p=1$")) << a.toStdString();
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains("tokki"));
    // About 0.15 s of CPU here; the bound still catches a cost that would
    // make every login slow, and CPU time does not grow with the machine's load.
    EXPECT_LT(ms, test::TimeBoundMs(5000));
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_TRUE(VerifyPassword("tokki", a));
    EXPECT_TRUE(VerifyPassword("tokki", b));
    // Verifying does not trim, so a single trailing space makes another password.
    // ChangeLoginPassword, in contrast, ignores spaces around what is typed.
    EXPECT_FALSE(VerifyPassword("tokki ", a));
    EXPECT_FALSE(VerifyPassword("", a));
    // A hash at today's cost must not ask to be replaced, or every login would store a new one.
    EXPECT_FALSE(NeedsNewHash(a));
    // Japanese passwords work too.
    EXPECT_TRUE(VerifyPassword("かいご１２", HashPassword("かいご１２")));
}

TEST(PasswordHash, OldCipherTextStillMatchesButAsksForANewHash) {
    const QString old = Legacy("kaigo");
    // This marker opens cipher text. The login test below searches control.ini for it to show that
    // none is left.
    ASSERT_TRUE(old.startsWith("<@_*>"));
    EXPECT_FALSE(IsPasswordHash(old));
    EXPECT_TRUE(VerifyPassword("kaigo", old));
    EXPECT_FALSE(VerifyPassword("kaigo2", old));
    EXPECT_TRUE(NeedsNewHash(old));
    // Nothing else counts as a password: not a plain value, not an empty one.
    EXPECT_FALSE(VerifyPassword("kaigo", "kaigo"));
    // An empty stored value matches nothing, not even an empty typed password. The state without a
    // password is carried by loginPasswordIsDefault instead.
    EXPECT_FALSE(VerifyPassword("", ""));
    // The right beginning is not enough: an incomplete hash is refused like any other mismatch.
    EXPECT_FALSE(VerifyPassword("x", "$argon2id$broken"));
    // A hash of a lower cost is replaced at the next login.
    EXPECT_TRUE(NeedsNewHash("$argon2id$v=19$m=4096,t=1,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNo"));
}

TEST(Login, OldCipherTextLetsThePasswordInOnceThenAHashIsStored) {
    ProgramWithPassword p(Legacy("oldpass"));
    EXPECT_TRUE(LogIn(p.program, "oldpass"));
    const QString stored = StoredPass(p.program);
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    // Memory has to follow the file, as the second login below is checked against the new hash.
    EXPECT_EQ(p.program.loginPassword, stored);
    EXPECT_FALSE(ReadBytes(p.program.ControlIniPath()).contains("<@_*>"));
    // The same password goes on working through the hash.
    EXPECT_TRUE(LogIn(p.program, "oldpass"));
    // Hashing again would draw a new salt and give another text, so equal text shows that the
    // second login stored nothing new.
    EXPECT_EQ(StoredPass(p.program), stored);
}

// A password stored by an earlier version at its cost (64 MiB, two passes)
// still lets its user in; the login stores it anew at today's cost.
TEST(Login, AHashOfTheEarlierCostLetsThePasswordInAndIsMadeAnew) {
    const QString earlier = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$RKPvtZJDJQlx0k8M2CArIA$"
                                           "bYnNqsv09cR6n2mb9hrbz/3ffZJLta1SKYFZW8jH1kM");
    // The hash is checked at the cost written in it, not at today's.
    EXPECT_TRUE(VerifyPassword("kaigo", earlier));
    // 65536 is more memory than today's 40960, but two passes are fewer than three. More memory
    // alone does not spare a hash from being replaced.
    EXPECT_TRUE(NeedsNewHash(earlier));
    ProgramWithPassword p(earlier);
    // A refused login must leave the old hash alone, even though that hash is due for replacement.
    EXPECT_FALSE(LogIn(p.program, "kaigo2"));
    EXPECT_EQ(StoredPass(p.program), earlier);
    EXPECT_TRUE(LogIn(p.program, "kaigo"));
    const QString stored = StoredPass(p.program);
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$m=40960,t=3,p=1$")) << stored.toStdString();
    EXPECT_TRUE(LogIn(p.program, "kaigo"));
}

TEST(Login, WrongPasswordLeavesControlIniByteForByte) {
    // Both stored forms are tried, because a successful login would replace the first one and a
    // refused login must not.
    for (const QString& stored : {Legacy("oldpass"), HashPassword("newpass")}) {
        ProgramWithPassword p(stored);
        const QByteArray before = ReadBytes(p.program.ControlIniPath());
        // The last three differ from a stored password only by a space or by case, so they would
        // get in if LogIn trimmed or ignored case.
        for (const char* typed : {"wrong", "", " oldpass", "newpass ", "NEWPASS"})
            EXPECT_FALSE(LogIn(p.program, typed)) << typed;
        EXPECT_EQ(ReadBytes(p.program.ControlIniPath()), before);
        EXPECT_EQ(p.program.loginPassword, stored);
    }
}

TEST(Login, WithoutAStoredPasswordOnlyTheDefaultLetsIn) {
    const QString def = Deployment().defaultLoginPassword;
    // Near misses of the default: a space on either side, the last character missing, upper case.
    // The upper case row needs a default with a lower case letter in it, and the last row needs an
    // initialLoginPassword that differs from the default.
    const struct {
        QString typed;
        bool in;
    } cases[] = {
        {def, true},
        {def + " ", false},
        {" " + def, false},
        {def.left(def.size() - 1), false},
        {def.toUpper(), false},
        {QString(), false},
        {Deployment().initialLoginPassword, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TempFolder folder;
        EntryProgram program;
        program.programFolder = folder.path();
        program.loginPasswordIsDefault = true;
        EXPECT_EQ(LogIn(program, c.typed), c.in);
        // A login hashes the password once; nothing is written before closing.
        EXPECT_EQ(program.loginPasswordIsDefault, !c.in);
        // After a refused login loginPassword is still no hash; after a successful one it holds
        // the hash of the default.
        EXPECT_EQ(IsPasswordHash(program.loginPassword), c.in);
        if (c.in) {
            EXPECT_TRUE(VerifyPassword(def, program.loginPassword));
        }
        EXPECT_FALSE(QFileInfo::exists(program.ControlIniPath()));
    }
}

TEST(PasswordChange, TheDefaultPasswordIsTheCurrentOneUntilChanged) {
    TempFolder folder;
    EntryProgram program;
    program.programFolder = folder.path();
    program.loginPasswordIsDefault = true;
    EXPECT_EQ(ChangeLoginPassword(program, "wrong", "newpass", "newpass").outcome,
              PasswordChangeOutcome::WrongCurrent);
    EXPECT_EQ(ChangeLoginPassword(program, Deployment().defaultLoginPassword, "newpass", "newpass")
                  .outcome,
              PasswordChangeOutcome::Changed);
    EXPECT_FALSE(program.loginPasswordIsDefault);
    // The change writes control.ini itself, here creating it, while a login with the default
    // leaves no file behind.
    EXPECT_EQ(StoredPass(program), program.loginPassword);
    EXPECT_FALSE(LogIn(program, Deployment().defaultLoginPassword));
    EXPECT_TRUE(LogIn(program, "newpass"));
}

TEST(Login, OlderInstallationStartsAndLogsInWithItsPassword) {
    TempFolder folder;
    tokki::test::InstallDataFiles(folder.path());
    ASSERT_TRUE(QDir().mkdir(folder.file("NinteiData")));
    // Written by hand, not through SaveLoginPassword, so that startup has to read the old form
    // from the file. The Data entry is there to show that storing the hash keeps other sections.
    WriteBytes(folder.file("control.ini"), "[Login]\r\nPass=" + Legacy("surveyor1").toLatin1() +
                                               "\r\n[Data]\r\nCity=999995\r\n");
    RecordingMessageSink sink;
    EntryProgram program;
    // The drive lookup is replaced by one that returns an empty DriveInfo, so the result does not
    // depend on the machine's drives.
    ASSERT_TRUE(RunFormCreate(program, folder.path(), QSize(1280, 1024), [](const QString&) {
                    return platform::DriveInfo{};
                }).goOn);
    EXPECT_TRUE(LogIn(program, "surveyor1"));
    EXPECT_TRUE(IsPasswordHash(StoredPass(program)));
    EXPECT_EQ(platform::IniFile(program.ControlIniPath()).ReadString("Data", "City", {}),
              QStringLiteral("999995"));
}

TEST(PasswordChange, ChecksInTheirOrder) {
    const QString mismatch = QStringLiteral("新しいパスワードの１回目と２回目が一致しません。");
    const QString wrong = QStringLiteral("現在のログインパスワードを入力してください。");
    const QString shortPw = QStringLiteral("５文字以上の英数を入力してください。");
    const QString changed = QStringLiteral("新しいパスワードに変更されました。");
    // Trimming comes before the comparison and the length check: " 12345" and "12345  " agree and
    // have five characters, while "  abcd " shrinks to four and is too short. Length alone
    // decides, so symbols and full-width letters are accepted.
    const struct {
        const char* current;
        const char* newPassword;
        const char* repeated;
        PasswordChangeOutcome outcome;
        QString message;
        const char* nowValid; // the password that logs in afterwards
    } cases[] = {
        // The mismatch is reported first, even with a wrong current password.
        {"wrong", "abcde", "abcdf", PasswordChangeOutcome::Mismatch, mismatch, "current1"},
        {"current1", "abcde", "abcdf", PasswordChangeOutcome::Mismatch, mismatch, "current1"},
        {"wrong", "abcde", "abcde", PasswordChangeOutcome::WrongCurrent, wrong, "current1"},
        {"", "abcde", "abcde", PasswordChangeOutcome::WrongCurrent, wrong, "current1"},
        {"current1", "abcd", "abcd", PasswordChangeOutcome::TooShort, shortPw, "current1"},
        {"current1", "  abcd ", "abcd", PasswordChangeOutcome::TooShort, shortPw, "current1"},
        {"current1", "", "", PasswordChangeOutcome::TooShort, shortPw, "current1"},
        // Spaces around a typed password do not count here.
        {"  current1 ", "abcde", "abcde", PasswordChangeOutcome::Changed, changed, "abcde"},
        {"current1", " 12345", "12345  ", PasswordChangeOutcome::Changed, changed, "12345"},
        {"current1", "#$%&!", "#$%&!", PasswordChangeOutcome::Changed, changed, "#$%&!"},
        {"current1", "ａｂｃｄｅ", "ａｂｃｄｅ", PasswordChangeOutcome::Changed, changed,
         "ａｂｃｄｅ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + "|" + c.newPassword + "|" + c.repeated);
        // A new folder and file for each row, so that a successful change does not alter the
        // current password of the next one.
        ProgramWithPassword p(CurrentHash());
        const QByteArray before = ReadBytes(p.program.ControlIniPath());
        const PasswordChangeResult r =
            ChangeLoginPassword(p.program, QString::fromUtf8(c.current),
                                QString::fromUtf8(c.newPassword), QString::fromUtf8(c.repeated));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        const QString valid = QString::fromUtf8(c.nowValid);
        // control.ini holds the new password at once.
        EXPECT_EQ(p.program.loginPassword, StoredPass(p.program));
        // Unchanged bytes prove a refused change without another slow hash, since the file still
        // holds the hash of "current1".
        if (c.outcome != PasswordChangeOutcome::Changed) {
            EXPECT_EQ(ReadBytes(p.program.ControlIniPath()), before);
        } else {
            EXPECT_TRUE(VerifyPassword(valid, StoredPass(p.program)));
            EXPECT_FALSE(VerifyPassword("current1", StoredPass(p.program)));
        }
    }
}

TEST(PasswordChange, OldCipherTextIsTheCurrentPasswordToo) {
    ProgramWithPassword p(Legacy("kaigo"));
    // The leading space is ignored for cipher text as well, though LogIn would refuse it.
    EXPECT_EQ(ChangeLoginPassword(p.program, " kaigo", "newpass", "newpass").outcome,
              PasswordChangeOutcome::Changed);
    EXPECT_TRUE(IsPasswordHash(StoredPass(p.program)));
    EXPECT_FALSE(LogIn(p.program, "kaigo"));
    EXPECT_TRUE(LogIn(p.program, "newpass"));
}

TEST(PasswordChange, NewPasswordThatCannotBeStoredChangesNothing) {
    ProgramWithPassword p(CurrentHash());
    const QString before = p.program.loginPassword;
    // A folder at this path makes the save fail whatever the user's file permissions are. Both
    // steps are asserted, because a file left here would let the save succeed.
    ASSERT_TRUE(QFile::remove(p.program.ControlIniPath()));
    ASSERT_TRUE(QDir().mkdir(p.program.ControlIniPath())); // a folder in the file's place
    const PasswordChangeResult r = ChangeLoginPassword(p.program, "current1", "abcde", "abcde");
    EXPECT_EQ(r.outcome, PasswordChangeOutcome::NotSaved);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("新しいパスワードを保存できませんでした。")));
    // The old hash must stay in memory when the new one did not reach the disk, or the running
    // program would demand a password that was never stored.
    EXPECT_EQ(p.program.loginPassword, before);
}
