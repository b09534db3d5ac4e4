/*
 * Checks how a folder is traced to the mount that holds it and whether that mount is an optical
 * disc, first against a mount table passed in as text, so that no disc is needed, then against the
 * running machine.
 */
#include "platform/drivetype.h"

#include <gtest/gtest.h>

using namespace tokki::platform;

TEST(DriveType, TheMountHoldingAFolderDecides) {
    // The count of optional fields before the lone "-" varies (one in row 22, none in row 32), so
    // the file system is found from the dash, not from a fixed column. A blank in a mount point is
    // written \040.
    const QString mountInfo =
        QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                       "30 22 0:27 / /media/cdrom ro,nosuid shared:7 - iso9660 /dev/sr0 ro\n"
                       "31 22 0:28 / /media/dvd\\040disc ro master:2 - udf /dev/sr1 ro\n"
                       "32 22 0:29 / /media/cdrom2 rw - iso9660 /dev/sr2 ro\n"
                       "33 32 0:30 / /media/cdrom2 rw - fuse.overlay overlay rw\n"
                       "34 22 0:31 / /home rw shared:9 - xfs /dev/sda2 rw\n"
                       "garbage line\n");
    // The expected mount point ends in a slash whether or not the path does.
    const struct {
        const char* path;
        const char* mount;
        const char* fs;
        bool optical;
    } cases[] = {
        {"/media/cdrom/tokki/", "/media/cdrom/", "iso9660", true},
        {"/media/cdrom", "/media/cdrom/", "iso9660", true},
        {"/media/dvd disc/app", "/media/dvd disc/", "udf", true},
        {"/media/cdromx/app", "/", "ext4", false}, // a longer name is another folder
        {"/media/cdrom2/app", "/media/cdrom2/", "fuse.overlay", false}, // the later mount is on top
        {"/home/user/tokki/", "/home/", "xfs", false},
        {"/opt/tokki/", "/", "ext4", false},
    };
    for (const auto& c : cases) {
        const DriveInfo d = DriveOfPath(mountInfo, QString::fromUtf8(c.path));
        EXPECT_EQ(d.mountPoint, QString::fromUtf8(c.mount)) << c.path;
        EXPECT_EQ(d.fileSystem, QString::fromUtf8(c.fs)) << c.path;
        EXPECT_EQ(d.optical, c.optical) << c.path;
    }
    // An empty table has not even a "/" row to fall back on, so the result is unknown.
    EXPECT_FALSE(DriveOfPath(QString(), "/opt").known());
}

TEST(DriveType, ThisMachinesTemporaryFolderIsNotOptical) {
    const DriveInfo d = DriveOfFolder(QStringLiteral("/tmp"));
    EXPECT_TRUE(d.known());
    EXPECT_FALSE(d.optical);
}
