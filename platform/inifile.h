#pragma once
// control.ini: sections in brackets and key=value lines, read and written as
// the Windows initialisation-file functions do. A missing or unreadable value
// gives the caller's default; writing one key keeps every other line.

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

namespace tokki::platform {

class IniFile {
  public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Each write stores the file at once; the result is an error text, empty
    // on success.
    QString WriteString(const QString& section, const QString& key, const QString& value);
    QString WriteInteger(const QString& section, const QString& key, int value);
    QString WriteBool(const QString& section, const QString& key, bool value);

  private:
    // The file's lines, as found now; an unreadable or missing file has none.
    // Parsed again only when the file changed since the last look, so that
    // reading many keys costs one read of the file, while a write by another
    // program in between is still seen.
    const QStringList& Lines(TextEncoding* encoding) const;
    bool Find(const QString& section, const QString& key, QString* value) const;
    QString Store(const QStringList& lines, TextEncoding encoding);

    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 inode = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);

    QString path_;
    mutable bool cached_ = false;
    mutable Stamp stamp_;
    mutable QStringList lines_;
    mutable TextEncoding encoding_ = TextEncoding::Ansi;
};

// A whole number as the initialisation-file class reads one: decimal with an
// optional sign, or hexadecimal after "0x" or "$".
bool ParseIniInteger(const QString& text, int* value);

} // namespace tokki::platform
