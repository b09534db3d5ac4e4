#include "platform/inifile.h"

#include <QFileInfo>

#include <limits>

namespace tokki::platform {
namespace {

// "[Section]" gives "Section"; any other line gives a null text.
QString SectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool SplitEntry(const QString& line, QString* key, QString* value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (key->isEmpty() || key->startsWith(QLatin1Char(';')))
        return false;
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ParseIniInteger(const QString& text, int* value)
{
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
    if (base == 10 && (signedValue < std::numeric_limits<int>::min() ||
                       signedValue > std::numeric_limits<int>::max()))
        return false;
    if (base == 16 && v > 0xFFFFFFFFLL)
        return false;
    *value = static_cast<int>(static_cast<qint32>(signedValue));
    return true;
}

IniFile::IniFile(const QString& path) : path_(path) {}

QStringList IniFile::Lines(TextEncoding* encoding) const
{
    *encoding = TextEncoding::Ansi;
    if (!QFileInfo::exists(path_))
        return {};
    TextReadResult read = ReadTextFile(path_);
    if (!read.ok())
        return {};
    *encoding = read.encoding;
    return read.lines;
}

bool IniFile::Find(const QString& section, const QString& key, QString* value) const
{
    TextEncoding encoding;
    const QStringList lines = Lines(&encoding);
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
                            const QString& defaultValue) const
{
    QString value;
    return Find(section, key, &value) ? value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    QString text;
    int value = 0;
    if (Find(section, key, &text) && ParseIniInteger(text, &value))
        return value;
    return defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    QString value;
    return Find(section, key, &value);
}

QString IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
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
            return WriteTextFile(path_, lines, encoding).error;
        }
        if (!lines[i].trimmed().isEmpty())
            lastEntry = i;
    }
    if (sectionLine < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        lines.insert(lastEntry + 1, entry);
    }
    return WriteTextFile(path_, lines, encoding).error;
}

QString IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

QString IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tokki::platform
