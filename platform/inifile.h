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

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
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
    QStringList Lines(TextEncoding* encoding) const;
    bool Find(const QString& section, const QString& key, QString* value) const;

    QString path_;
};

// A whole number as the initialisation-file class reads one: decimal with an
// optional sign, or hexadecimal after "0x" or "$".
bool ParseIniInteger(const QString& text, int* value);

} // namespace tokki::platform
