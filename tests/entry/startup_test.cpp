/*
 * Runs the program's start-up in temporary folders and checks the messages shown, the files left
 * on disk and the state handed to the program. The Startup fixture installs the data files,
 * RunFormCreate then fills an EntryProgram and returns the settings with a go-on flag, and the
 * messages are read from a recording sink. A second EntryProgram plays the next run, so what it
 * knows must have come through the files of the first. StartupInUserFolder repeats this with a
 * separate working folder. The last tests call the settings, form name and system check functions
 * directly, without the fixture.
 */
#include "base/deployment.h"
#include "base/textcipher.h"
#include "entry/password.h"
#include "entry/startup.h"
#include "entry/ui/oscheck.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "startupfixture.h"
#include "testing/recordingmessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tokki;
using namespace tokki::entry;
using tokki::platform::DriveInfo;
using tokki::platform::RecordingMessageSink;
using tokki::test::InstallDataFiles;
using tokki::test::ReadBytes;
using tokki::test::Snapshot;
using tokki::test::TempFolder;
using tokki::test::WriteBytes;

namespace {

const QSize kWorkArea(1280, 1024);

// Used as the drive lookup in place of the machine's real one, so the outcome does not depend on
// where the temporary folder lies. The path is ignored.
DriveInfo FixedDrive(const QString&) {
    return {QStringLiteral("/"), QStringLiteral("ext4"), false};
}

// Differs from FixedDrive in the root, the file system and the flag; the root given here turns up
// again in the message the optical drive test expects.
DriveInfo OpticalDrive(const QString&) {
    return {QStringLiteral("/media/cdrom/"), QStringLiteral("iso9660"), true};
}

const QString kMissingData =
    QStringLiteral("必要なデータファイルが見つかりません。\r\nプログラムを終了します。");

// The test framework builds a new fixture for each test, so the folder, the recorded messages and
// the program start out fresh every time.
class Startup : public ::testing::Test {
  protected:
    // Installs the data files but no NinteiData folder, so Start() is a first start unless the
    // test makes that folder beforehand.
    void SetUp() override { InstallDataFiles(folder.path()); }
    // No working folder is passed, so the data folder, control.ini and Reibun.txt are made in the
    // program folder itself.
    StartupResult Start() { return RunFormCreate(program, folder.path(), kWorkArea, FixedDrive); }
    QString Ini() const { return folder.file("control.ini"); }

    TempFolder folder;
    // Not passed to RunFormCreate although the tests read its messages here, so it has to exist
    // before a start runs. Texts pile up over several starts; clear them before checking a later
    // one.
    RecordingMessageSink sink;
    EntryProgram program;
};

} // namespace

TEST_F(Startup, FirstStartMakesTheDataFolderTheInitialPasswordAndTheUserExamples) {
    const StartupResult r = Start();
    ASSERT_TRUE(r.goOn) << sink.texts.join("|").toStdString();
    // The whole list is compared, so the order counts and one extra message fails the test.
    EXPECT_EQ(
        sink.texts,
        (QStringList{QStringLiteral("データ保存用フォルダを作成します。"),
                     QStringLiteral("ユーザーの例文を登録する「Reibun.txt」を作成します。")}));
    EXPECT_TRUE(QFileInfo(folder.file("NinteiData")).isDir());
    EXPECT_EQ(ReadBytes(folder.file("Data/Reibun.txt")),
              ReadBytes(folder.file("Data/HPReibun.txt")));

    // The initial password is stored at once, as a hash, and only as one.
    const QString stored = platform::IniFile(Ini()).ReadString("Login", "Pass", {});
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    // Searches the raw bytes of the whole file, so the plain password would also be found under
    // another section or key.
    EXPECT_FALSE(ReadBytes(Ini()).contains(Deployment().initialLoginPassword.toUtf8()));
    EXPECT_EQ(program.loginPassword, stored);
    EXPECT_TRUE(VerifyPassword(Deployment().initialLoginPassword, stored));
    // The two deployment passwords are distinct: the initial one goes with a newly made data
    // folder, the default one with an existing folder and no stored password.
    EXPECT_FALSE(VerifyPassword(Deployment().defaultLoginPassword, stored));

    // The lists are loaded and the form names offered.
    EXPECT_EQ(program.programFolder, folder.path());
    EXPECT_FALSE(program.itemTable.isEmpty());
    EXPECT_FALSE(program.textExamples.isEmpty());
    EXPECT_EQ(program.userExamples, platform::ReadTextFile(folder.file("Data/HPReibun.txt")).lines);
    EXPECT_EQ(r.printFormNames.first(), QStringLiteral("標準様式"));
    // Equal sizes show that no installed form was dropped on the way to the offered names.
    EXPECT_EQ(r.printFormNames.size(), program.printForms.size());
}

TEST_F(Startup, RemovingTheDataFolderResetsThePassword) {
    ASSERT_TRUE(Start().goOn);
    program.loginPassword = HashPassword("changed1");
    ASSERT_TRUE(SaveLoginPassword(Ini(), program.loginPassword).isEmpty());
    // control.ini stays behind with the hash of "changed1", so the reset can come only from the
    // missing data folder, not from a missing password.
    ASSERT_TRUE(QDir(folder.file("NinteiData")).removeRecursively());

    EntryProgram again;
    ASSERT_TRUE(RunFormCreate(again, folder.path(), kWorkArea, FixedDrive).goOn);
    EXPECT_TRUE(VerifyPassword(Deployment().initialLoginPassword, again.loginPassword));
    EXPECT_FALSE(VerifyPassword("changed1", again.loginPassword));
}

TEST_F(Startup, WithoutStoredPasswordTheDefaultOneApplies) {
    // With the data folder already there this is no first start, so no initial password gets
    // stored.
    ASSERT_TRUE(QDir().mkdir(folder.file("NinteiData")));
    ASSERT_TRUE(Start().goOn);
    // Filtered by text because the message about Reibun.txt may still appear.
    EXPECT_TRUE(sink.texts.filter("データ保存用フォルダ").isEmpty());
    // Not hashed at the start: the login compares with the default and
    // hashes it once it was typed.
    EXPECT_TRUE(program.loginPassword.isEmpty());
    // The added space must make the login fail: typed input is not trimmed before it is compared.
    EXPECT_FALSE(LogIn(program, Deployment().defaultLoginPassword + " "));
    // A failed attempt must leave the password unset, or the default one would no longer apply to
    // the next try.
    EXPECT_TRUE(program.loginPassword.isEmpty());
    EXPECT_TRUE(LogIn(program, Deployment().defaultLoginPassword));
    EXPECT_TRUE(VerifyPassword(Deployment().defaultLoginPassword, program.loginPassword));
    // Nothing is stored before the program closes.
    EXPECT_FALSE(QFileInfo::exists(Ini()));
}

TEST_F(Startup, ClosingBeforeAnyLoginKeepsTheDefaultPasswordUnstored) {
    ASSERT_TRUE(QDir().mkdir(folder.file("NinteiData")));
    const StartupResult r = Start();
    ASSERT_TRUE(r.goOn);
    // Writes the settings just as the start returned them, as closing without a login would.
    ASSERT_TRUE(WriteSettings(Ini(), r.settings).isEmpty());
    // The key must be absent, not present with an empty value.
    EXPECT_FALSE(platform::IniFile(Ini()).ValueExists("Login", "Pass"));
    EntryProgram next;
    ASSERT_TRUE(RunFormCreate(next, folder.path(), kWorkArea, FixedDrive).goOn);
    EXPECT_TRUE(LogIn(next, Deployment().defaultLoginPassword));
}

TEST_F(Startup, MissingDataFileEndsTheStartAndWritesNothing) {
    for (const QString& name : {QStringLiteral("GunKoumoku.txt"), QStringLiteral("TextReibun.txt"),
                                QStringLiteral("PrintForm.txt")}) {
        SCOPED_TRACE(name.toStdString());
        TempFolder other;
        InstallDataFiles(other.path());
        ASSERT_TRUE(QFile::remove(other.file("Data/" + name)));
        // Taken after the removal, so the deleted file itself does not count as a difference.
        const auto before = Snapshot(other.path());
        // The sink is shared by all passes of the loop; without this the last text could be left
        // from the previous file.
        sink.texts.clear();
        EntryProgram p;
        EXPECT_FALSE(RunFormCreate(p, other.path(), kWorkArea, FixedDrive).goOn);
        ASSERT_FALSE(sink.texts.isEmpty());
        EXPECT_EQ(sink.texts.last(), kMissingData);
        EXPECT_EQ(Snapshot(other.path()), before); // no control.ini, no data folder, no Reibun.txt
    }
}

TEST_F(Startup, UnreadableTemplateLeavesNoUserExamplesAndEnds) {
    ASSERT_TRUE(QFile::remove(folder.file("Data/HPReibun.txt")));
    EXPECT_FALSE(Start().goOn);
    EXPECT_EQ(sink.texts.last(), kMissingData);
    EXPECT_FALSE(QFileInfo::exists(folder.file("Data/Reibun.txt")));
}

TEST_F(Startup, OpticalDriveEndsBeforeAnythingElse) {
    const auto before = Snapshot(folder.path());
    EXPECT_FALSE(RunFormCreate(program, folder.path(), kWorkArea, OpticalDrive).goOn);
    // A single message, with no word of the data folder, shows that the drive is checked before
    // the first-start steps.
    EXPECT_EQ(sink.texts, QStringList{QStringLiteral(
                              "Drive /media/cdrom/\r\nこのプログラムはCD-ROMまたはCD-Rから起動"
                              "されています。\r\nこのままの使用はできません。終了します。")});
    EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST_F(Startup, DataFolderThatCannotBeMadeEndsTheStart) {
    // A plain file of that name makes creating the folder fail whatever rights the user has, which
    // a read-only folder would not do for root.
    WriteBytes(folder.file("NinteiData"), "a file in the way");
    const auto before = Snapshot(folder.path());
    EXPECT_FALSE(Start().goOn);
    EXPECT_EQ(sink.texts, (QStringList{QStringLiteral("データ保存用フォルダを作成します。"),
                                       QStringLiteral("データ保存用フォルダが作成できませんでした。"
                                                      "\r\nプログラムを終了します。")}));
    EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST_F(Startup, ChoicesOfTheLastRunComeBack) {
    ASSERT_TRUE(Start().goOn);
    MainWindowSettings s = DefaultSettings(kWorkArea);
    s.top = 12;
    // A negative position is a valid choice and must come back as it is, not moved to 0.
    s.left = -4;
    s.width = 1000;
    s.height = 700;
    s.osCheckOff = true;
    // Carried over by hand because the settings are written as a whole; the last check expects the
    // next start to read this same hash.
    s.loginPassword = program.loginPassword;
    s.city = QStringLiteral("999995");
    s.printForm = QStringLiteral("星見市様式");
    ASSERT_TRUE(WriteSettings(Ini(), s).isEmpty());

    EntryProgram next;
    const StartupResult r = RunFormCreate(next, folder.path(), kWorkArea, FixedDrive);
    ASSERT_TRUE(r.goOn);
    EXPECT_EQ(r.settings.top, 12);
    EXPECT_EQ(r.settings.left, -4);
    EXPECT_EQ(r.settings.width, 1000);
    EXPECT_EQ(r.settings.height, 700);
    EXPECT_EQ(r.settings.city, QStringLiteral("999995"));
    EXPECT_EQ(r.settings.printForm, QStringLiteral("星見市様式"));
    EXPECT_TRUE(next.osCheckOff);
    EXPECT_EQ(next.loginPassword, program.loginPassword);
}

// An installed program folder is never written: the data folder, control.ini
// and the user's example file are made in the user's own folder, and the
// first-start messages say where.
class StartupInUserFolder : public Startup {
  protected:
    StartupResult StartInUserFolder() {
        return RunFormCreate(program, folder.path(), kWorkArea, FixedDrive, Work());
    }
    // Ends in a slash because names are appended directly. None of its levels exist under the new
    // home folder, so the start has to make them all.
    QString Work() const { return home.file(".local/share/tokki/"); }
    TempFolder home;
};

TEST_F(StartupInUserFolder, FirstStartMakesEverythingThereAndNamesIt) {
    const auto before = Snapshot(folder.path());
    ASSERT_TRUE(StartInUserFolder().goOn) << sink.texts.join("|").toStdString();
    EXPECT_EQ(sink.texts,
              (QStringList{QStringLiteral("データ保存用フォルダを作成します。\r\n") + Work() +
                               "NinteiData",
                           QStringLiteral("ユーザーの例文を登録する「Reibun.txt」を作成します。"
                                          "\r\n") +
                               Work() + "Data/Reibun.txt"}));
    EXPECT_EQ(Snapshot(folder.path()), before);
    EXPECT_TRUE(QFileInfo(Work() + "NinteiData").isDir());
    EXPECT_EQ(ReadBytes(Work() + "Data/Reibun.txt"), ReadBytes(folder.file("Data/HPReibun.txt")));
    EXPECT_TRUE(
        IsPasswordHash(platform::IniFile(Work() + "control.ini").ReadString("Login", "Pass", {})));
    EXPECT_EQ(program.programFolder, folder.path());
    EXPECT_EQ(program.ControlIniPath(), Work() + "control.ini");
    // The installed lists are still read from the program folder; only what the program writes
    // moves to the user's folder.
    EXPECT_EQ(program.DataFilePath("PrintForm.txt"), folder.file("Data/PrintForm.txt"));
    EXPECT_EQ(program.userExamples, platform::ReadTextFile(folder.file("Data/HPReibun.txt")).lines);

    // The next start finds all of it and says nothing.
    sink.texts.clear();
    EntryProgram next;
    ASSERT_TRUE(RunFormCreate(next, folder.path(), kWorkArea, FixedDrive, Work()).goOn);
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();
    EXPECT_EQ(next.loginPassword, program.loginPassword);
}

// An older version left the user's folder open to every local user (0755,
// files 0644). The start closes the top folder, which shuts every file below
// it off from other users, and changes no byte of what is in it.
TEST_F(StartupInUserFolder, AFolderAnOlderVersionLeftOpenIsClosedToOtherUsers) {
    ASSERT_TRUE(StartInUserFolder().goOn);
    const QString record = Work() + "NinteiData/111112_0000000001.txt";
    WriteBytes(record, "a record\r\n");
    for (const QString& f : {Work(), Work() + "NinteiData"})
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0644), 0);
    const auto before = Snapshot(Work());

    EntryProgram next;
    ASSERT_TRUE(RunFormCreate(next, folder.path(), kWorkArea, FixedDrive, Work()).goOn);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Work()).constData(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: 0755 before the start, 0700
    // after it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Snapshot(Work()), before);
}

TEST_F(StartupInUserFolder, AFailedStartTakesBackTheFoldersItMade) {
    ASSERT_TRUE(QFile::remove(folder.file("Data/PrintForm.txt")));
    EXPECT_FALSE(StartInUserFolder().goOn);
    EXPECT_EQ(sink.texts.last(), kMissingData);
    // The home folder began empty, so an empty snapshot means that nothing made on the way down to
    // the working folder is left.
    EXPECT_EQ(Snapshot(home.path()), (QMap<QString, QByteArray>{}));
}

TEST_F(StartupInUserFolder, AUserFolderThatCannotBeMadeEndsTheStart) {
    WriteBytes(home.file(".local"), "a file in the way");
    EXPECT_FALSE(StartInUserFolder().goOn);
    // With a separate working folder the failure message names the full path between its two
    // sentences; the program folder variant has no path.
    EXPECT_EQ(sink.texts.last(),
              QStringLiteral("データ保存用フォルダが作成できませんでした。\r\n") + Work() +
                  QStringLiteral("NinteiData\r\nプログラムを終了します。"));
}

TEST(Settings, MissingMainFormCentresTheDefaultWindow) {
    TempFolder folder;
    const MainWindowSettings s = ReadSettings(folder.file("control.ini"), QSize(1280, 984), "p");
    // Centring reckons with 904 by 694, slightly more than the 900 by 668 returned as the size:
    // left is 376 / 2 = 188 and top is 290 / 2 = 145.
    EXPECT_EQ(s.left, (1280 - 904) / 2);
    EXPECT_EQ(s.top, (984 - 694) / 2);
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, 668);
    EXPECT_FALSE(s.osCheckOff);
    // The third argument of ReadSettings comes back as the password when the file holds none.
    EXPECT_EQ(s.loginPassword, QStringLiteral("p"));
    EXPECT_EQ(s.city, QStringLiteral("000000"));
    EXPECT_EQ(s.printForm, QStringLiteral("標準様式"));
    // A work area smaller than the window still gives the centred values.
    EXPECT_EQ(DefaultSettings(QSize(800, 600)).left, -52);
    // (600 - 694) / 2 = -47; the result is not raised to 0, so the window's top edge lies above
    // the work area.
    EXPECT_EQ(DefaultSettings(QSize(800, 600)).top, -47);
}

TEST(Settings, WritingKeepsOtherSectionsAndTheOsSwitch) {
    TempFolder folder;
    const QString ini = folder.file("control.ini");
    WriteBytes(ini, "[ReibunForm]\r\nTop=5\r\n[OSCheck]\r\noff=1\r\n");
    MainWindowSettings s = ReadSettings(ini, QSize(1280, 1024), {});
    EXPECT_TRUE(s.osCheckOff);
    s.loginPassword = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    ASSERT_TRUE(WriteSettings(ini, s).isEmpty());
    const QByteArray bytes = ReadBytes(ini);
    // Only the beginning is compared, since the newly written settings may follow the sections
    // that were there.
    EXPECT_TRUE(bytes.startsWith("[ReibunForm]\r\nTop=5\r\n[OSCheck]\r\noff=1\r\n"))
        << bytes.toStdString();
    const MainWindowSettings back = ReadSettings(ini, QSize(1280, 1024), {});
    EXPECT_TRUE(back.osCheckOff);
    EXPECT_EQ(back.loginPassword, s.loginPassword); // "=" inside the value survives
}

TEST(Settings, PrintFormNamesAreTheTextsBeforeTheFirstComma) {
    // Lines without a comma, the empty one included, give no name at all rather than an empty one,
    // so six lines yield three names. "a,b,c" is cut at its first comma and gives "a".
    EXPECT_EQ(PrintFormNames({"標準様式,stdprint", "星見市様式,formprint-hoshimi概況", "",
                              "no comma", "a,b,c"}),
              (QStringList{"標準様式", "星見市様式", "a"}));
}

TEST(OsWarning, ShownOnlyOnUncheckedSystemsUnlessSwitchedOff) {
    const struct {
        const char* os;
        bool off;
        bool shown;
    } cases[] = {
        {"Win7", false, false},     {"Win10", false, false},  {"WinXP", false, false},
        {"WinVista", false, false}, {"Linux", false, false},  {"Win8", false, true},
        {"Win8.1", false, true},    {"Win2000", false, true}, {"Win8", true, false},
    };
    // The same "Win8" appears with the switch off and on: it warns in the first case and stays
    // silent in the second.
    for (const auto& c : cases)
        EXPECT_EQ(NeedsOsWarning(QString::fromLatin1(c.os), c.off), c.shown)
            << c.os << " " << c.off;
}
