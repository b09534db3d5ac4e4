/*
 * Looks up and changes single keys in a text file of sections and entries, working on its lines
 * and not on a parsed table. The reads end in Find, which takes the lines from Lines; that
 * compares the file's stamp with the stored one and loads the file again when they differ.
 * WriteString changes a copy of the lines and passes the whole list to Store, which writes the
 * file and drops the cache. Both sides share the same matching helpers, so a write replaces the
 * entry a read would find.
 */
#include "platform/inifile.h"

#include <QFile>

#include <sys/stat.h>

#include <limits>

namespace tokki::platform {
namespace {

// "[Section]" gives "Section"; any other line gives a null text.
QString SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    // The name ends at the first closing bracket and the rest of the line is ignored: "[Print]
    // old" gives "Print".
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c". A line with
// an empty key, or one starting with a semicolon, is no entry; key may be overwritten even then,
// value is not.
bool SplitEntry(const QString& line, QString* key, QString* value) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (key->isEmpty() || key->startsWith(QLatin1Char(';')))
        return false;
    // Trimming comes before the quotes are taken off, so blanks inside them survive. The length
    // test keeps a lone quotation mark from counting as both ends.
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ParseIniInteger(const QString& text, int* value) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return false;
    // The sign and prefix are already gone, but toLongLong would accept a further sign; this check
    // refuses texts such as "--5".
    for (QChar c : t) {
        const char16_t u = c.unicode();
        const bool digit = (u >= u'0' && u <= u'9') ||
                           (base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
        if (!digit)
            return false;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -v : v;
    // The limit is tested with the sign applied: "-2147483648" passes and "2147483648" does not.
    if (base == 10 && (signedValue < std::numeric_limits<int>::min() ||
                       signedValue > std::numeric_limits<int>::max()))
        return false;
    // Hexadecimal may fill 32 bits and is then taken as a signed pattern: "0xFFFFFFFF" is
    // 4294967295 here and comes out as -1.
    if (base == 16 && v > 0xFFFFFFFFLL)
        return false;
    *value = static_cast<int>(static_cast<qint32>(signedValue));
    return true;
}

IniFile::IniFile(const QString& path) : path_(path) {}

IniFile::Stamp IniFile::StampOf(const QString& path) {
    Stamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.inode = static_cast<qint64>(st.st_ino);
    stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

const QStringList& IniFile::Lines(TextEncoding* encoding) const {
    // Taken before the read: if the file changes in between, the older stamp is kept and the next
    // call loads the file again.
    const Stamp now = StampOf(path_);
    if (!cached_ || !(now == stamp_)) {
        lines_.clear();
        encoding_ = TextEncoding::Ansi;
        if (now.exists) {
            TextReadResult read = ReadTextFile(path_);
            if (read.ok()) {
                lines_ = std::move(read.lines);
                encoding_ = read.encoding;
            }
        }
        stamp_ = now;
        cached_ = true;
    }
    *encoding = encoding_;
    return lines_;
}

QString IniFile::Store(const QStringList& lines, TextEncoding encoding) {
    const QString error = WriteTextFile(path_, lines, encoding).error;
    // Dropped after a failed write too, so that the next look goes back to the disk.
    cached_ = false;
    return error;
}

bool IniFile::Find(const QString& section, const QString& key, QString* value) const {
    TextEncoding encoding;
    const QStringList& lines = Lines(&encoding);
    bool inSection = false;
    for (const QString& line : lines) {
        const QString name = SectionName(line);
        if (!name.isNull()) {
            if (inSection)
                return false; // only the first section of the name counts
            inSection = SameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && SplitEntry(line, &k, &v) && SameName(k, key)) {
            *value = v;
            return true;
        }
    }
    return false;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    QString value;
    return Find(section, key, &value) ? value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    QString text;
    int value = 0;
    // Text that is no whole number, such as "yes", gives the default just as a missing key does;
    // ReadBool inherits this.
    if (Find(section, key, &text) && ParseIniInteger(text, &value))
        return value;
    return defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    QString value;
    return Find(section, key, &value);
}

QString IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    TextEncoding encoding;
    QStringList lines = Lines(&encoding);
    const QString entry = key + QLatin1Char('=') + value;

    qsizetype sectionLine = -1;
    qsizetype lastEntry = -1;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString name = SectionName(lines[i]);
        if (!name.isNull()) {
            if (sectionLine >= 0)
                break;
            if (SameName(name, section)) {
                sectionLine = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        QString k, v;
        if (SplitEntry(lines[i], &k, &v) && SameName(k, key)) {
            lines[i] = entry;
            return Store(lines, encoding);
        }
        // Follows the section's last line that is not blank, comments included. With "[A]", "x=1",
        // a blank line and "[B]" it stops at 1, so a new key goes in at 2 and the blank line still
        // parts the sections.
        if (!lines[i].trimmed().isEmpty())
            lastEntry = i;
    }
    if (sectionLine < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        lines.insert(lastEntry + 1, entry);
    }
    return Store(lines, encoding);
}

QString IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

QString IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tokki::platform
