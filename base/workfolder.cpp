/*
 * Works out the folders for reading delivered files and for writing the user's own. The choice of
 * working folder runs from the write check on the program folder, through the environment, to a
 * result kept for the whole run. The installed marker steers both sides: it rules out writing
 * beside the programs and redirects the delivered data. Paths are only computed here; no folder is
 * created.
 */
#include "base/workfolder.h"

#include "base/basehelpers.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace tokki {
namespace {

// Leaves an existing slash alone, so it may be applied twice; an empty folder becomes "/".
QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

bool ProgramFolderWritable(const QString& programFolder) {
    const QByteArray path = QFile::encodeName(programFolder);
    if (::access(path.constData(), W_OK) != 0)
        return false;
    struct stat st {};
    // Mode 0555 has none of the three write bits and is refused here, even if the access check
    // passed.
    if (::stat(path.constData(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return !QFile::exists(WithSlash(programFolder) + QLatin1String(kInstalledMarker));
}

QString DeliveredDataFolder(const QString& programFolder) {
    const QString folder = WithSlash(programFolder);
    // Installed, the Data files are architecture-independent and live with
    // the system's shared data; the relative path keeps any install prefix.
    if (QFile::exists(folder + QLatin1String(kInstalledMarker)))
        return WithSlash(QDir::cleanPath(folder + QStringLiteral(TOKKI_DATA_FROM_PROGRAM_FOLDER)));
    return folder + QStringLiteral("Data/");
}

QString FontConfigurationFile(const QString& programFolder) {
    return DeliveredDataFolder(programFolder) + QStringLiteral("fonts.conf");
}

QString ExecutableFolderBeforeStart() {
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // The canonical path is empty when the link cannot be resolved; without this return the result
    // would be a misleading folder.
    if (executable.isEmpty())
        return {};
    return WithSlash(QFileInfo(executable).absolutePath());
}

QString UserWorkFolder(const QString& xdgDataHome, const QString& home) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the desktop's
    // base-directory rules say.
    const QString base = QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : WithSlash(home) + QStringLiteral(".local/share");
    // An unset variable arrives empty, which is not absolute, so home "/home/u" gives
    // "/home/u/.local/share/tokki/".
    return WithSlash(QDir::cleanPath(base)) + QStringLiteral("tokki/");
}

QString ChooseWorkFolder(const QString& programFolder, bool programFolderWritable,
                         const QString& xdgDataHome, const QString& home) {
    if (programFolderWritable)
        return WithSlash(programFolder);
    return UserWorkFolder(xdgDataHome, home);
}

QString WorkFolderFor(const QString& programFolder) {
    return ChooseWorkFolder(programFolder, ProgramFolderWritable(programFolder),
                            qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

QString WorkFolder() {
    static const QString folder = WorkFolderFor(ProgramFolder());
    return folder;
}

bool WorksInUserFolder() {
    // A plain text comparison, which relies on both paths ending in a slash.
    return WorkFolder() != ProgramFolder();
}

} // namespace tokki
