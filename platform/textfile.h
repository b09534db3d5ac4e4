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
// Writes bytes to a file as a whole: the old file stays until the new one is
// complete on disk.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

// A line-by-line copy that keeps the encoding of the file copied.
QString CopyTextFile(const QString& from, const QString& to);

} // namespace tokki::platform
