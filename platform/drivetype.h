#pragma once
// Which kind of medium a folder lies on. The entry program refuses to run
// from a CD or DVD: its data folder and control.ini could not be written
// there. On Linux that is a folder on an iso9660 or udf file system.

#include <QString>

namespace tokki::platform {

struct DriveInfo {
    QString mountPoint; // the mount point holding the folder, with a trailing "/"
    QString fileSystem; // as the kernel names it: "ext4", "iso9660", "udf", ...
    bool optical = false;
    bool known() const { return !mountPoint.isEmpty(); }
};

// The mount of `path` according to the text of a /proc/self/mountinfo: the
// longest mount point that contains it; of two mounts on one point the later
// (the one on top). `path` must be absolute and free of symbolic links.
DriveInfo DriveOfPath(const QString& mountInfoText, const QString& path);

// True for the file systems of optical media.
bool IsOpticalFileSystem(const QString& fileSystem);

// The drive of a folder of this machine, from /proc/self/mountinfo; when that
// cannot be read, from statfs. An unknown drive is not optical.
DriveInfo DriveOfFolder(const QString& folder);

} // namespace tokki::platform
