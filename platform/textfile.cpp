/*
 * Reads and writes text files as lists of lines, and carries out the file system steps that keep
 * saved data whole and private. Reading runs from ReadTextFile through DecodeText, which finds the
 * encoding, to SplitLines; writing runs from EncodeLines to WriteFileAtomically, which fills a
 * temporary file and renames it over the target. The encoding found on reading is handed back to
 * the caller, so that the same one can be used for writing. Temporary files left by an interrupted
 * write are recognised by name and removed by RemoveStaleTemporaryFiles.
 */
#include "platform/textfile.h"

#include "base/cp932.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tokki::platform {
namespace {

QString SystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("書き込みが許可されていません。");
    case ENOENT:
        return QStringLiteral("フォルダが見つかりません。");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// write may take fewer bytes than it was given, so the loop goes on from where it stopped: if 6 of
// 10 bytes are taken, the next call starts at data + 6 with size 4. On false, errno still holds
// the reason for the caller.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// True for bytes that hold at least one multi-byte UTF-8 sequence and
// nothing that is not well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool LooksLikeUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool multiByte = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned lowest = 0;
        unsigned code = 0;
        // C0 and C1 could only start overlong forms, and bytes from F5 up only codes beyond
        // U+10FFFF, so neither is accepted as a lead byte. For E3 81 82 the code starts as 3,
        // becomes 0xC1 and ends as 0x3042, which is above the lowest value of 0x800 for three
        // bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            lowest = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            lowest = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            lowest = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            // The bound is tested before the byte is read; a sequence cut off at the end of the
            // data makes the whole text count as not UTF-8.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        multiByte = true;
        i += follow + 1;
    }
    // Empty and plain ASCII data give false here, and DecodeText then treats them as Ansi.
    return multiByte;
}

} // namespace

// Accepts CR LF, a lone CR and a lone LF, even mixed: "a\r\nb\rc" gives a, b and c. A line end
// closes a line and does not open another, so "a\n" and "a" both give one line, while "\n\n" gives
// two empty ones.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// The marks are tested before the contents, since a mark settles the encoding. The mark itself is
// not part of the text returned. encoding is written on every path and must not be null.
QString DecodeText(const QByteArray& bytes, TextEncoding* encoding) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        *encoding = little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        // An odd last byte belongs to no character and is left out.
        const qsizetype units = (bytes.size() - 2) / 2;
        // The text starts uninitialised, so the loop must fill every unit. The bytes 42 30 give
        // 0x3042 in little-endian order and 0x4230 in big-endian order.
        QString text(units, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
        for (qsizetype k = 0; k < units; ++k) {
            const unsigned a = p[2 * k];
            const unsigned b = p[2 * k + 1];
            text[k] = QChar(char16_t(little ? (a | (b << 8)) : ((a << 8) | b)));
        }
        return text;
    }
    // Without a mark: text that is valid UTF-8 and not plain ASCII was
    // written as UTF-8. CP932 text with Japanese in it is never valid UTF-8
    // (its kana lead bytes are UTF-8 continuation bytes), so this reads
    // such a file right instead of as mojibake.
    if (LooksLikeUtf8(bytes)) {
        *encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    *encoding = TextEncoding::Ansi;
    return FromAnsi(bytes);
}

// Every line, the last included, ends in CR LF, which SplitLines takes off again. The Unicode
// encodings always get a mark, even if the file read had none. unencodable is set only for Ansi
// and is otherwise left as it was.
QByteArray EncodeLines(const QStringList& lines, TextEncoding encoding, QString* unencodable) {
    QString text;
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    text.reserve(total);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool little = encoding == TextEncoding::Utf16LE;
        QByteArray out;
        out.reserve(2 + text.size() * 2);
        out += little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        // Works on UTF-16 units, so a character beyond U+FFFF goes out as its two surrogates, each
        // in the chosen byte order.
        for (QChar c : text) {
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            const char hi = static_cast<char>(c.unicode() >> 8);
            out += little ? lo : hi;
            out += little ? hi : lo;
        }
        return out;
    }
    case TextEncoding::Ansi:
        break;
    }
    AnsiEncoded encoded = ToAnsi(text);
    if (unencodable)
        *unencodable = encoded.unencodable;
    return encoded.bytes;
}

TextReadResult ReadTextFile(const QString& path, qint64 maxBytes) {
    TextReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("ファイル「%1」を開けません。").arg(path);
        return result;
    }
    // The size is tested before reading, so that a file over the limit is never loaded. A negative
    // maxBytes means no limit.
    if (maxBytes >= 0 && file.size() > maxBytes) {
        result.error = QStringLiteral("ファイル「%1」は大きすぎるため読み込めません（%2MBまで）。")
                           .arg(path)
                           .arg(maxBytes / (1024 * 1024));
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when it fails midway; without this test a truncated text
    // would pass for the whole file, and saving it again would lose the rest.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("ファイル「%1」を読み込めません。").arg(path);
        return result;
    }
    result.lines = SplitLines(DecodeText(bytes, &result.encoding));
    return result;
}

// Returns an empty string on success. Until the rename the target keeps its old contents, so a
// failure in any earlier step leaves it as it was.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // A hidden name beside the target, so that a crash leaves nothing that
    // looks like a data file to the lists of the data folder.
    QByteArray temp = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const QString failed = QStringLiteral("ファイル「%1」を保存できませんでした。").arg(path);

    // The files hold a person's health notes: the user's alone, whatever
    // the umask. A file that is already stricter stays so; none gets wider.
    mode_t mode = kPrivateFileMode;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0)
        mode = st.st_mode & kPrivateFileMode;

    // mkostemp replaces the X's within temp itself, so from here on temp holds the real name for
    // the rename and unlink calls. The file lies in the target's folder because rename cannot
    // cross file systems.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failed + SystemError(errno);
    // The mode is set before the first byte is written. The data is synced before the rename, or a
    // crash could leave the target's name on incomplete contents. Evaluation stops at the first
    // step that fails, so errno belongs to that step.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return failed + SystemError(error);
    }
    // close can still report a write error; the rename is then skipped and the old file stays.
    if (::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return failed + SystemError(error);
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, as the new contents already stand under the target's name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Returns 0 or the errno value, which SystemErrorText turns into a message. The kernel tests for
// an existing target and renames in one step, so no other program can create the target in
// between; an existing one gives EEXIST.
int RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) !=
        0)
        return errno;
    // Make the new name durable.
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

QString SystemErrorText(int error) {
    return SystemError(error);
}

// Characters that cannot be encoded do not stop the write: they come back in unencodable, apart
// from error, so callers need to look at both.
TextWriteResult WriteTextFile(const QString& path, const QStringList& lines,
                              TextEncoding encoding) {
    TextWriteResult result;
    const QByteArray bytes = EncodeLines(lines, encoding, &result.unencodable);
    result.error = WriteFileAtomically(path, bytes);
    return result;
}

// The copy is decoded and encoded again, not made byte for byte: line ends become CR LF, and UTF-8
// without a mark gains one.
QString CopyTextFile(const QString& from, const QString& to) {
    const TextReadResult read = ReadTextFile(from);
    if (!read.ok())
        return read.error;
    QString error = WriteTextFile(to, read.lines, read.encoding).error;
    // A copy is no more open than its source.
    struct stat source {};
    // Needed because WriteFileAtomically looks only at the mode of an existing target and knows
    // nothing of the source.
    if (error.isEmpty() && ::stat(QFile::encodeName(from).constData(), &source) == 0)
        ::chmod(QFile::encodeName(to).constData(), source.st_mode & kPrivateFileMode);
    return error;
}

// Must match the names WriteFileAtomically makes: a dot, the file's name, a dot and six
// characters. For note.txt that is ".note.txt.a1B2c3"; a name that itself begins with a dot gets
// two.
bool IsTemporaryFileName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+\\.(txt|ini)|\\.noteentry-recovery)\\.[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QStringList RemoveStaleTemporaryFiles(const QString& folder, qint64 minAgeSeconds) {
    QStringList removed;
    // The data folder may hold a hundred thousand records: its entries are
    // walked by name alone, and only the hidden ones, as every temporary
    // file is, are looked at further.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return removed;
    // This descriptor belongs to dir and is closed with it. Names are looked up relative to it, so
    // the checks and the removal stay in the folder that was opened.
    const int fd = ::dirfd(dir);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!IsTemporaryFileName(name))
            continue;
        struct stat st {};
        // Links, folders and files of other users are left alone; a link is judged itself, not by
        // what it points to.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        // A recent file may belong to a write still under way in another process. With a minimum
        // of 3600, a file changed 600 seconds ago stays.
        if (now - static_cast<qint64>(st.st_mtime) < minAgeSeconds)
            continue;
        if (::unlinkat(fd, entry->d_name, 0) == 0)
            removed << name;
    }
    ::closedir(dir);
    return removed;
}

// Works upwards to the first folder that exists, then creates downwards: for /a/b/c with only /a
// there, b is made before c. Folders that already exist keep their mode.
bool MakePrivateFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // Every folder made on the way is the user's alone.
    const QString parent = QFileInfo(absolute).path();
    // At the root the parent equals the path itself, which ends the recursion.
    if (parent != absolute && !MakePrivateFolder(parent))
        return false;
    // EEXIST counts as success, since another process may have made the folder after the isDir
    // test.
    return ::mkdir(QFile::encodeName(absolute).constData(), kPrivateFolderMode) == 0 ||
           errno == EEXIST;
}

QString UnencodableMessage(const QString& characters) {
    return QStringLiteral("次の文字はファイルに保存できないため「?」に置き換えました。\r\n") +
           characters + QStringLiteral("\r\n別の文字に書き換えてから保存し直してください。");
}

} // namespace tokki::platform
