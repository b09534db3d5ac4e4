#pragma once
// Text files as the system keeps them: read whole as lines; a byte-order mark
// decides UTF-8 or UTF-16, otherwise CP932. Written back in the encoding they
// were read in, with CR LF after every line, through a temporary file and a
// rename so that a crash or a full disk never leaves half a file.

#include <QString>
#include <QStringList>

namespace tokki::platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct TextReadResult {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Ansi;
    QString error; // empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

struct TextWriteResult {
    QString error;       // empty when the file was written
    QString unencodable; // characters written as "?" because CP932 lacks them
    bool ok() const { return error.isEmpty(); }
};

// The text split into lines at CR LF, LF or CR; a final line break does not
// start another line.
QStringList SplitLines(const QString& text);
QString DecodeText(const QByteArray& bytes, TextEncoding* encoding);
// The bytes of the lines in the encoding, each followed by CR LF, with the
// encoding's byte-order mark.
QByteArray EncodeLines(const QStringList& lines, TextEncoding encoding, QString* unencodable);

// A file larger than maxBytes (when not negative) is not read: its reading
// would take the program's memory and time for nothing a person could use.
TextReadResult ReadTextFile(const QString& path, qint64 maxBytes = -1);
// The message shown when characters could not be stored.
QString UnencodableMessage(const QString& characters);
TextWriteResult WriteTextFile(const QString& path, const QStringList& lines,
                              TextEncoding encoding = TextEncoding::Ansi);
// The files and folders the programs make are their user's alone: they hold
// a person's health notes.
constexpr unsigned kPrivateFileMode = 0600;
constexpr unsigned kPrivateFolderMode = 0700;

// Writes bytes to a file as a whole: the old file stays until the new one is
// complete on disk. A new file is made 0600; a file that is there keeps its
// mode where that is stricter, and is narrowed to 0600 where it is wider.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Gives a folder or file a new name in the same folder tree, only when that
// name is free: whatever the folder holds appears under the new name at
// once, and nothing already there is ever replaced. 0 when it was moved,
// otherwise the system's error number (EEXIST: the name is taken).
int RenameWithoutReplacing(const QString& from, const QString& to);
// The text of a system error number, for a message.
QString SystemErrorText(int error);

// Whether a file name is one of the atomic writer's temporary files for a
// text file of the system: "." + the file's name + "." + six characters,
// for a name ending in ".txt" or ".ini" or the hidden recovery file.
bool IsTemporaryFileName(const QString& name);
// Removes the temporary files that a writer killed halfway left in the
// folder: only names IsTemporaryFileName gives, regular files of this user,
// untouched for at least minAgeSeconds (one still being written by a
// running program is left alone). The names removed.
QStringList RemoveStaleTemporaryFiles(const QString& folder, qint64 minAgeSeconds = 60);

// Makes a folder and any folder missing on the way to it, each 0700; true
// when the folder is there afterwards.
bool MakePrivateFolder(const QString& path);

// A line-by-line copy that keeps the encoding of the file copied; the copy
// is no more open than its source.
QString CopyTextFile(const QString& from, const QString& to);

} // namespace tokki::platform
