/*
 * Turns the text of control.ini keys into numbers within each key's range and records every value
 * it had to replace. Both ReadRanged functions add to one process-wide list through Note, and
 * TakeSettingsCorrections empties it. A caller that wants only its own corrections therefore takes
 * the list once before reading and once after.
 */
#include "print/common/rangedsettings.h"

#include "base/basehelpers.h"

#include <algorithm>
#include <cmath>

namespace tokki::print {
namespace {

QStringList& Corrections() {
    static QStringList corrections;
    return corrections;
}

// Only the first 20 characters of the value are quoted, which keeps a damaged, very long line from
// filling the message.
void Note(const char* section, const char* key, const QString& value, const QString& used) {
    Corrections() << QStringLiteral("[%1] %2=%3 → %4")
                         .arg(QString::fromLatin1(section), QString::fromLatin1(key),
                              value.left(20), used);
}

// The number of a value: decimal, with a point or a comma as the decimal
// sign and an exponent allowed. False for anything else and for values
// that are not finite.
bool ParseNumber(const QString& text, double* value) {
    QString t = TrimBlanks(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = t.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

} // namespace

int ReadRanged(const platform::IniFile& ini, const IntegerKey& key) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.key);
    const QString text = ini.ReadString(section, name, QString());
    if (TrimBlanks(text).isEmpty())
        return key.defaultValue;
    int value = 0;
    if (platform::ParseIniInteger(text, &value)) {
        if (value >= key.min && value <= key.max)
            return value;
    } else {
        double number = 0;
        if (!ParseNumber(text, &number)) {
            Note(key.section, key.key, text, QString::number(key.defaultValue));
            return key.defaultValue;
        }
        // A whole number too large for an integer, or a fraction.
        number = std::clamp(std::round(number), static_cast<double>(key.min),
                            static_cast<double>(key.max));
        // With a range of 5 to 36, 10.5 becomes 11 and 99999999999 becomes 36. Clamping comes
        // before the cast, because converting a double that does not fit an int is undefined.
        value = static_cast<int>(number);
        Note(key.section, key.key, text, QString::number(value));
        return value;
    }
    // An integer outside the range: 50 in a range of 5 to 36 is used as 36 and noted.
    const int used = std::clamp(value, key.min, key.max);
    Note(key.section, key.key, text, QString::number(used));
    return used;
}

double ReadRanged(const platform::IniFile& ini, const RealKey& key) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.key);
    const QString text = ini.ReadString(section, name, QString());
    if (TrimBlanks(text).isEmpty())
        return key.defaultValue;
    double value = 0;
    if (!ParseNumber(text, &value)) {
        Note(key.section, key.key, text, FormatGeneral15(key.defaultValue));
        return key.defaultValue;
    }
    if (value >= key.min && value <= key.max)
        return value;
    const double used = std::clamp(value, key.min, key.max);
    Note(key.section, key.key, text, FormatGeneral15(used));
    return used;
}

QStringList TakeSettingsCorrections() {
    QStringList taken;
    // The swap hands the entries over and leaves the shared list empty in one step.
    taken.swap(Corrections());
    return taken;
}

QString SettingsCorrectedMessage(const QStringList& corrections) {
    if (corrections.isEmpty())
        return QString();
    return QStringLiteral("control.ini の次の設定は使えない値のため、直した値で印刷します。\r\n") +
           corrections.join(QStringLiteral("\r\n"));
}

} // namespace tokki::print
