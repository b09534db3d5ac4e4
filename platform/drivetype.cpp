/*
 * Finds the mount a folder lies on by matching its path against the text of mountinfo, and marks
 * iso9660 and udf as optical. DriveOfFolder resolves the path and hands the text to DriveOfPath,
 * which works on strings alone. If no mount comes back, statfs decides by the magic number.
 */
#include "platform/drivetype.h"

#include <QFile>
#include <QFileInfo>

#include <sys/statfs.h>

namespace tokki::platform {
namespace {

// mountinfo writes space, tab, newline and backslash of a path as "\ooo".
QString Unescape(const QString& field) {
    QByteArray out;
    const QByteArray in = field.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Three characters must follow the backslash and read as octal: "\040" gives 32, a space.
        // Otherwise the backslash is copied as it stands.
        if (in[i] == '\\' && i + 3 < in.size()) {
            const QByteArray oct = in.mid(i + 1, 3);
            bool ok = false;
            const int code = oct.toInt(&ok, 8);
            if (ok && oct.size() == 3) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += in[i];
    }
    return QString::fromUtf8(out);
}

bool Contains(const QString& mountPoint, const QString& path) {
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps "/mnt/cd" from holding "/mnt/cdrom"; for the root it would give "//",
    // hence the case above.
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool IsOpticalFileSystem(const QString& fileSystem) {
    return fileSystem == QLatin1String("iso9660") || fileSystem == QLatin1String("udf");
}

DriveInfo DriveOfPath(const QString& mountInfoText, const QString& path) {
    QString clean = path;
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    DriveInfo best;
    qsizetype bestLength = -1;
    for (const QString& line : mountInfoText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // id parent major:minor root mountpoint options [optional...] - fstype source super
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The optional fields vary in number, so the separator is searched for after the six fixed
        // ones. In "36 35 98:0 / /mnt/cd ro shared:1 - iso9660 /dev/sr0 ro" it is field 7 and the
        // type is field 8.
        const qsizetype dash = f.indexOf(QStringLiteral("-"), 6);
        if (f.size() < 7 || dash < 0 || dash + 1 >= f.size())
            continue;
        const QString mountPoint = Unescape(f[4]);
        // An equal length passes, so a later mount on the same point replaces the earlier one.
        if (!Contains(mountPoint, clean) || mountPoint.size() < bestLength)
            continue;
        bestLength = mountPoint.size();
        best.mountPoint = WithSlash(mountPoint);
        best.fileSystem = f[dash + 1];
        best.optical = IsOpticalFileSystem(best.fileSystem);
    }
    return best;
}

DriveInfo DriveOfFolder(const QString& folder) {
    QString path = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist.
    if (path.isEmpty())
        path = QFileInfo(folder).absoluteFilePath();
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (mountInfo.open(QIODevice::ReadOnly)) {
        const DriveInfo info = DriveOfPath(QString::fromUtf8(mountInfo.readAll()), path);
        if (info.known())
            return info;
    }
    // Without /proc: the file system's magic number tells the optical ones.
    DriveInfo info;
    struct statfs fs {};
    if (statfs(QFile::encodeName(path).constData(), &fs) == 0) {
        constexpr long kIso9660Magic = 0x9660;
        constexpr long kUdfMagic = 0x15013346;
        // statfs gives no mount point, so the folder itself is entered, which makes known() true.
        // Other file systems leave fileSystem empty and so are not optical.
        info.mountPoint = WithSlash(path);
        if (static_cast<long>(fs.f_type) == kIso9660Magic)
            info.fileSystem = QStringLiteral("iso9660");
        else if (static_cast<long>(fs.f_type) == kUdfMagic)
            info.fileSystem = QStringLiteral("udf");
        info.optical = IsOpticalFileSystem(info.fileSystem);
    }
    return info;
}

} // namespace tokki::platform
