#include "base/workfolder.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tokki;
using tokki::test::TempFolder;

TEST(WorkFolder, ChosenFromTheProgramFolderAndTheEnvironment) {
    struct Case {
        bool writable;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        // A folder that can be written keeps everything beside the programs.
        {true, "/home/u/.data", "/home/u", "/opt/app/"},
        {false, "/home/u/.data", "/home/u", "/home/u/.data/tokki/"},
        {false, "/home/u/.data/", "/home/u", "/home/u/.data/tokki/"},
        {false, "", "/home/u", "/home/u/.local/share/tokki/"},
        {false, "", "/home/u/", "/home/u/.local/share/tokki/"},
        // A relative XDG_DATA_HOME does not count.
        {false, "data", "/home/u", "/home/u/.local/share/tokki/"},
        {false, "/home/u/../v/share", "/home/u", "/home/v/share/tokki/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWorkFolder(QStringLiteral("/opt/app/"), c.writable,
                                   QString::fromUtf8(c.xdgDataHome), QString::fromUtf8(c.home)),
                  QString::fromUtf8(c.expected))
            << c.writable << " " << c.xdgDataHome << " " << c.home;
}

TEST(WorkFolder, ProgramFolderWritableHonoursPermissionsAndTheInstalledMarker) {
    TempFolder folder;
    const QString path = folder.path();
    EXPECT_TRUE(ProgramFolderWritable(path));

    // Made read-only: not writable, for root too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    EXPECT_FALSE(ProgramFolderWritable(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ProgramFolderWritable(path));

    // An installed program folder is never written, whoever runs it.
    test::WriteBytes(folder.file(QString::fromLatin1(kInstalledMarker)), "installed\n");
    EXPECT_FALSE(ProgramFolderWritable(path));

    EXPECT_FALSE(ProgramFolderWritable(folder.file(QStringLiteral("missing/"))));
}

// The delivered Data files: beside the programs in an app folder, with the
// system's shared data when installed, under any prefix.
TEST(WorkFolder, DeliveredDataFilesBesideTheProgramsOrInTheSharedDataFolder) {
    TempFolder prefix;
    const QString programs = prefix.file(QStringLiteral("lib/tokki/"));
    ASSERT_TRUE(QDir().mkpath(programs));
    EXPECT_EQ(DeliveredDataFolder(programs), programs + QStringLiteral("Data/"));
    // Without its trailing "/", as a caller may pass it.
    EXPECT_EQ(DeliveredDataFolder(prefix.file(QStringLiteral("lib/tokki"))),
              programs + QStringLiteral("Data/"));

    // The print programs' font configuration is one of them.
    EXPECT_EQ(FontConfigurationFile(programs), programs + QStringLiteral("Data/fonts.conf"));

    test::WriteBytes(programs + QString::fromLatin1(kInstalledMarker), "installed\n");
    EXPECT_EQ(DeliveredDataFolder(programs), prefix.file(QStringLiteral("share/tokki/")));
    EXPECT_EQ(FontConfigurationFile(programs),
              prefix.file(QStringLiteral("share/tokki/fonts.conf")));
}

TEST(WorkFolder, ExecutableFolderIsTheTestProgramsFolder) {
    // Read from the system, so it agrees with what Qt says once it runs.
    const QString folder = ExecutableFolderBeforeStart();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << folder.toStdString();
    EXPECT_EQ(QDir(folder).canonicalPath(),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}
