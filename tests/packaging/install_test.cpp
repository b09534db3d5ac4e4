// The installed system: the build installed with `cmake --install` into a
// prefix of the test's own, its program folder made read-only, and the
// programs started as a user starts them, with HOME and XDG_DATA_HOME in
// the test's folder. Whatever they write must land in the user's own
// folder, and the print programs must share noteentry's control.ini there.
//
// Root passes the system's access check of a read-only folder, so the
// programs also honour a folder without any write permission and the
// marker the install rules put beside them (base/workfolder.h); the
// portable copy made read-only below shows the first without the second.
#include "base/deployment.h"
#include "base/workfolder.h"
#include "entry/startupfixture.h"
#include "platform/inifile.h"
#include "printfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QStringList kPrograms = {"noteentry",      "stdprint",          "formprint-0404",
                               "formprint-0408", "formprint-hoshimi", "formprint-tsukikage"};

// Sets the write permissions of a whole tree, folders last when taking
// them away and first when giving them back.
void SetTreeWritable(const QString& root, bool writable) {
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.prepend(root);
    if (!writable)
        std::reverse(paths.begin(), paths.end());
    for (const QString& path : paths) {
        QFile::Permissions p = QFile::permissions(path);
        const QFile::Permissions write =
            QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(path,
                              writable ? (p | QFile::WriteOwner | QFile::WriteUser) : (p & ~write));
    }
}

// A prefix with the installed system, made once for every test here.
class Installation {
  public:
    static Installation& Get() {
        static Installation installation;
        return installation;
    }
    QString error;
    QString prefix() const { return folder_.path() + "prefix/"; }
    QString programFolder() const { return prefix() + "lib/tokki/"; }
    QString launcher() const { return prefix() + "bin/tokki-noteentry"; }
    QString dataFolder() const { return prefix() + "share/tokki/"; }
    QString desktopEntry() const { return prefix() + "share/applications/tokki-noteentry.desktop"; }

  private:
    Installation() {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(TOKKI_TEST_CMAKE),
                      {"--install", QStringLiteral(TOKKI_TEST_BUILD_DIR), "--prefix", prefix()});
        if (!install.waitForFinished(TimeBoundMs(120000)) || install.exitCode() != 0)
            error = QString::fromLocal8Bit(install.readAll());
        else
            SetTreeWritable(programFolder(), false);
    }
    ~Installation() { SetTreeWritable(folder_.path(), true); }
    TempFolder folder_;
};

// A user's home, and the environment a program gets when that user starts it.
struct User {
    explicit User(bool withXdgDataHome) {
        env.insert("HOME", home.path());
        if (withXdgDataHome)
            env.insert("XDG_DATA_HOME", home.file("xdg-data"));
        else
            env.remove("XDG_DATA_HOME");
        env.insert("XDG_RUNTIME_DIR", PrivateRuntimeFolder(home.path()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    QString UserFolder() const {
        return env.contains("XDG_DATA_HOME") ? home.file("xdg-data/tokki/")
                                             : home.file(".local/share/tokki/");
    }
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// Starts noteentry with its messages on standard error and waits until its
// start has made what it makes: it then waits at the login, and is ended.
struct FirstStart {
    bool reachedLogin = false;
    QString messages;
};
FirstStart StartNoteentry(const QString& program, const User& user, const QString& workFolder) {
    QProcess process;
    QProcessEnvironment env = user.env;
    env.insert("TOKKI_MESSAGES", "stderr");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(user.home.path()); // not the program folder
    process.start(program, {});
    FirstStart result;
    if (!process.waitForStarted())
        return result;
    const QString ini = workFolder + "control.ini";
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < TimeBoundMs(60000) && process.state() == QProcess::Running &&
           !platform::IniFile(ini).ValueExists("Login", "Pass"))
        process.waitForFinished(100);
    // The login is a window that waits for the user: still running is right.
    process.waitForFinished(500);
    result.reachedLogin = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    result.messages = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(Installation, PutsTheProgramsTheDataFilesTheLauncherTheMenuEntryAndTheIcon) {
    const Installation& installed = Installation::Get();
    ASSERT_TRUE(installed.error.isEmpty()) << installed.error.toStdString();
    for (const QString& name : kPrograms)
        EXPECT_TRUE(QFileInfo(installed.programFolder() + name).isExecutable())
            << name.toStdString();
    // The Data files with the system's shared data, and nothing of them in
    // the program folder.
    for (const QString& name : DeliveredDataFiles())
        EXPECT_EQ(ReadBytes(installed.dataFolder() + name),
                  ReadBytes(QStringLiteral(TOKKI_APP_DIR "/Data/") + name))
            << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed.programFolder() + "Data"));
    // Never a user's file from the build's app folder.
    EXPECT_FALSE(QFileInfo::exists(installed.dataFolder() + "Reibun.txt"));
    EXPECT_FALSE(QFileInfo::exists(installed.programFolder() + "control.ini"));
    EXPECT_FALSE(QFileInfo::exists(installed.programFolder() + "NinteiData"));
    EXPECT_TRUE(QFileInfo::exists(installed.programFolder() + kInstalledMarker));
    EXPECT_TRUE(QFileInfo(installed.launcher()).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(installed.prefix() +
                                  "share/icons/hicolor/scalable/apps/tokki-noteentry.svg"));
    // The icon theme's sizes, each a PNG of its size.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png = installed.prefix() + QStringLiteral("share/icons/hicolor/%1x%1/apps/"
                                                                "tokki-noteentry.png")
                                                     .arg(size);
        EXPECT_EQ(QImage(png).size(), QSize(size, size)) << png.toStdString();
    }
    for (const char* page : {"tokki-noteentry.1.gz", "tokki-print.1.gz"})
        EXPECT_TRUE(QFileInfo::exists(installed.prefix() + "share/man/man1/" + page)) << page;
    for (const char* doc : {"copyright", "changelog.gz"})
        EXPECT_TRUE(QFileInfo::exists(installed.prefix() + "share/doc/tokki/" + doc)) << doc;
    EXPECT_TRUE(
        QFileInfo::exists(installed.prefix() + "share/metainfo/jp.tokki.noteentry.metainfo.xml"));

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validate, {installed.desktopEntry()});
    ASSERT_TRUE(check.waitForFinished(30000));
    const QString report = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.toStdString(); // not even a hint
}

// Where a first start keeps its files, for the installed system and for a
// copy of the programs carried somewhere, read-only or not.
TEST(Installation, FirstStartKeepsTheDataWhereTheProgramFolderAllows) {
    const Installation& installed = Installation::Get();
    ASSERT_TRUE(installed.error.isEmpty()) << installed.error.toStdString();

    struct Case {
        const char* what;
        bool installed;       // else a copy of the program folder without the marker
        bool readOnly;        // the copy made read-only
        bool withXdgDataHome; // else the default under HOME
    };
    const Case cases[] = {
        {"installed, started by the launcher", true, true, true},
        {"installed, XDG_DATA_HOME not set", true, true, false},
        {"a copy made read-only", false, true, false},
        {"a writable copy keeps everything beside the programs", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User user(c.withXdgDataHome);
        TempFolder copy;
        QString programFolder = installed.programFolder();
        QString program = installed.launcher();
        if (!c.installed) {
            programFolder = copy.file("app/");
            ASSERT_TRUE(QDir().mkpath(programFolder + "Data"));
            for (const QString& name : kPrograms)
                ASSERT_TRUE(QFile::copy(installed.programFolder() + name, programFolder + name));
            for (const QString& name : DeliveredDataFiles())
                ASSERT_TRUE(
                    QFile::copy(installed.dataFolder() + name, programFolder + "Data/" + name));
            SetTreeWritable(programFolder, !c.readOnly);
            program = programFolder + "noteentry";
        }
        const QString work = c.readOnly ? user.UserFolder() : programFolder;
        const auto before = Snapshot(programFolder);

        const FirstStart start = StartNoteentry(program, user, work);
        EXPECT_TRUE(start.reachedLogin) << start.messages.toStdString();
        EXPECT_TRUE(QFileInfo(work + "NinteiData").isDir());
        // Made from the template of the installation's Data files.
        EXPECT_EQ(ReadBytes(work + "Data/Reibun.txt"),
                  ReadBytes(installed.dataFolder() + "HPReibun.txt"));
        EXPECT_TRUE(platform::IniFile(work + "control.ini").ValueExists("Login", "Pass"));
        if (c.readOnly) {
            EXPECT_EQ(Snapshot(programFolder), before);
            // The first-start messages say where the user's files are.
            EXPECT_TRUE(start.messages.contains(
                QStringLiteral("データ保存用フォルダを作成します。\r\n") + work + "NinteiData\n"))
                << start.messages.toStdString();
        } else {
            // Beside the programs the messages are the ones they always were.
            EXPECT_TRUE(start.messages.contains(
                QStringLiteral("データ保存用フォルダを作成します。\n"
                               "ユーザーの例文を登録する「Reibun.txt」を作成します。\n")))
                << start.messages.toStdString();
            EXPECT_FALSE(QFileInfo::exists(user.UserFolder()));
        }
        SetTreeWritable(programFolder, true);
    }
}

// The ids of the windows of a process on a display.
QStringList WindowsOf(const QString& display, qint64 pid) {
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString RunX(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Starts a program on the display and waits for its first visible window.
QString WaitForWindow(QProcess& process, const QString& display) {
    if (!process.waitForStarted())
        return {};
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < TimeBoundMs(60000) && process.state() == QProcess::Running) {
        const QStringList ids = WindowsOf(display, process.processId());
        if (!ids.isEmpty())
            return ids.first();
        process.waitForFinished(200);
    }
    return {};
}

// noteentry made the user's folder; a print program started as noteentry
// starts it (program folder, the record's file in the user's data folder,
// the token, the same environment) finds the record and keeps its settings
// in the same control.ini. On a display the window class of noteentry is
// the one the menu entry names, so the desktop puts its windows under it.
TEST(Installation, PrintProgramsShareTheUsersControlIni) {
    const Installation& installed = Installation::Get();
    ASSERT_TRUE(installed.error.isEmpty()) << installed.error.toStdString();
    User user(true);
    const QString work = user.UserFolder();
    ASSERT_TRUE(StartNoteentry(installed.launcher(), user, work).reachedLogin);
    const auto before = Snapshot(installed.programFolder());

    const QString data =
        WriteSurveyFile(work + "NinteiData/999995_0000000123.txt", RecordLines(3, "注記"));
    QProcess batch;
    batch.setProcessEnvironment(user.env);
    batch.start(installed.programFolder() + "stdprint",
                {data, LaunchToken(), "--pdf", user.home.file("out.pdf")});
    ASSERT_TRUE(batch.waitForFinished(TimeBoundMs(60000)));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    EXPECT_GT(QFileInfo(user.home.file("out.pdf")).size(), 0);

    for (const char* tool : {"xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay display;
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb display could be started";
    QProcessEnvironment env = user.env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name());

    QProcess print;
    print.setProcessEnvironment(env);
    print.start(installed.programFolder() + "stdprint", {data, LaunchToken()});
    const QString preview = WaitForWindow(print, display.name());
    ASSERT_FALSE(preview.isEmpty()) << print.readAllStandardError().toStdString();
    // "閉じる" at the right end of the tool bar: the window closes as the
    // user closes it, and keeps where it stood.
    RunX(display.name(), "xdotool",
         {"mousemove", "--sync", "--window", preview, "828", "20", "click", "1"});
    EXPECT_TRUE(print.waitForFinished(TimeBoundMs(30000)));
    const platform::IniFile ini(work + "control.ini");
    EXPECT_TRUE(ini.ValueExists("PrintForm", "Top"));
    EXPECT_TRUE(ini.ValueExists("PrintForm", "Left"));
    EXPECT_TRUE(ini.ValueExists("Login", "Pass"));
    EXPECT_EQ(Snapshot(installed.programFolder()), before);

    QProcess entry;
    entry.setProcessEnvironment(env);
    entry.start(installed.launcher(), {});
    const QString login = WaitForWindow(entry, display.name());
    ASSERT_FALSE(login.isEmpty());
    const QString wmClass = RunX(display.name(), "xprop", {"-id", login, "WM_CLASS"});
    entry.kill();
    entry.waitForFinished(5000);
    QString startupClass;
    for (const QString& line : QString::fromUtf8(ReadBytes(installed.desktopEntry())).split('\n'))
        if (line.startsWith("StartupWMClass="))
            startupClass = line.mid(15);
    ASSERT_FALSE(startupClass.isEmpty());
    // WM_CLASS(STRING) = "instance", "class"
    EXPECT_TRUE(wmClass.trimmed().endsWith(", \"" + startupClass + "\"")) << wmClass.toStdString();
}

} // namespace
} // namespace tokki::test
