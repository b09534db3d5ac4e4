#include "print/tsukikage/tsukikagesettings.h"

#include "base/basehelpers.h"
#include "print/common/rangedsettings.h"

#include <algorithm>
#include <cmath>

namespace tokki::print::tsukikage {
namespace {

const QString kGaiFont = QStringLiteral("GaiFont");
const QString kBunFont = QStringLiteral("BunFont");
const QString kOffset = QStringLiteral("PrintOffset");
const QString kLine = QStringLiteral("Line");
constexpr double kMaxOffsetMm = 1000;
const QString kName = QStringLiteral("Name");
const QString kSize = QStringLiteral("Size");

// The keys of control.ini that this form reads as numbers. The offsets are
// a margin's correction, kept to what leaves the whole page on the sheet:
// its ink lies from 11.2 to 196.1 mm across and from 13.7 to 284.0 mm down
// the 210 x 297 mm sheet.
constexpr IntegerKey kGaiSize{"GaiFont", "Size", kLeastFontSize, kLargestFontSize, 10};
constexpr IntegerKey kBunSize{"BunFont", "Size", kLeastFontSize, kLargestFontSize, 10};
constexpr RealKey kOffsetX{"PrintOffset", "X", -11.0, 13.0, 0.0};
constexpr RealKey kOffsetY{"PrintOffset", "Y", -13.0, 12.5, 0.0};
constexpr IntegerKey kLineGai{"Line", "Gai", 1, 15, 2};
constexpr IntegerKey kLineBun{"Line", "Bun", 1, 15, 1};

} // namespace

TsukikageSettings LoadTsukikageSettings(const platform::IniFile& ini) {
    TsukikageSettings s;
    s.gaiFontName = ini.ReadString(kGaiFont, kName, s.gaiFontName);
    s.gaiFontSize = ReadRanged(ini, kGaiSize);
    s.bunFontName = ini.ReadString(kBunFont, kName, s.bunFontName);
    s.bunFontSize = ReadRanged(ini, kBunSize);
    s.offsetXMm = ReadRanged(ini, kOffsetX);
    s.offsetYMm = ReadRanged(ini, kOffsetY);
    s.lineGai = ReadRanged(ini, kLineGai);
    s.lineBun = ReadRanged(ini, kLineBun);
    return s;
}

QString SaveTsukikageSettings(platform::IniFile& ini, const TsukikageSettings& s) {
    QString error;
    const auto keep = [&error](const QString& result) {
        if (error.isEmpty())
            error = result;
    };
    keep(ini.WriteString(kGaiFont, kName, s.gaiFontName));
    keep(ini.WriteInteger(kGaiFont, kSize, s.gaiFontSize));
    keep(ini.WriteString(kBunFont, kName, s.bunFontName));
    keep(ini.WriteInteger(kBunFont, kSize, s.bunFontSize));
    keep(ini.WriteString(kOffset, QStringLiteral("X"), FormatMillimetres(s.offsetXMm)));
    keep(ini.WriteString(kOffset, QStringLiteral("Y"), FormatMillimetres(s.offsetYMm)));
    keep(ini.WriteInteger(kLine, QStringLiteral("Gai"), s.lineGai));
    keep(ini.WriteInteger(kLine, QStringLiteral("Bun"), s.lineBun));
    return error;
}

bool ParseMillimetres(const QString& text, double* value) {
    QString t = TrimBlanks(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Plain decimal only: no exponent, no "inf" or "nan", at most one point.
    int points = 0;
    int digits = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    bool ok = false;
    const double parsed = t.toDouble(&ok);
    // An offset beyond a sheet's size is no margin (and would not fit the
    // device's pixel range).
    if (!ok || !std::isfinite(parsed) || std::fabs(parsed) > kMaxOffsetMm)
        return false;
    *value = parsed;
    return true;
}

double KeepOffsetXOnSheet(double mm) {
    return std::clamp(mm, kOffsetX.min, kOffsetX.max);
}

double KeepOffsetYOnSheet(double mm) {
    return std::clamp(mm, kOffsetY.min, kOffsetY.max);
}

QString FormatMillimetres(double value) {
    return FormatGeneral15(value);
}

} // namespace tokki::print::tsukikage
