#include "print/form0408/form0408settings.h"

#include "base/basehelpers.h"

#include <algorithm>
#include <cmath>

namespace tokki::print::form0408 {

namespace {

const QString kBikou = QStringLiteral("Bikou");
const QString kWaku = QStringLiteral("Waku");
const QString kPrint = QStringLiteral("Print");

double ReadDecimal(const platform::IniFile& ini, const QString& key, double defaultValue,
                   Range range) {
    double value = defaultValue;
    if (!ParseDecimal(ini.ReadString(kPrint, key, QString()), &value))
        return defaultValue;
    return std::clamp(value, range.min, range.max);
}

} // namespace

QString DefaultNotesFont() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString FormatDecimal(double value) {
    // Fifteen significant digits hide the binary noise of 1003 / 1000.
    return FormatGeneral15(value);
}

bool ParseDecimal(const QString& text, double* value) {
    bool ok = false;
    const double parsed = TrimBlanks(text).toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

void LoadSettings(const platform::IniFile& ini, Settings& settings, RBoxAry& notesBox) {
    notesBox.FontSize = ini.ReadInteger(kBikou, QStringLiteral("Size"), kDefaultNotesFontSize);
    notesBox.FontName =
        CutFontName(ini.ReadString(kBikou, QStringLiteral("Font"), DefaultNotesFont()));
    const Settings defaults;
    settings.FrameWidth =
        std::clamp(ini.ReadInteger(kWaku, QStringLiteral("Width"), defaults.FrameWidth),
                   static_cast<int>(kFrameWidthRange.min), static_cast<int>(kFrameWidthRange.max));
    settings.x_Bai = ReadDecimal(ini, QStringLiteral("x_Bai"), defaults.x_Bai, kXBaiRange);
    settings.y_Bai = ReadDecimal(ini, QStringLiteral("y_Bai"), defaults.y_Bai, kYBaiRange);
    settings.x_offset =
        ReadDecimal(ini, QStringLiteral("x_offset"), defaults.x_offset, kOffsetRange);
    settings.y_offset =
        ReadDecimal(ini, QStringLiteral("y_offset"), defaults.y_offset, kOffsetRange);
    settings.sw1 = ini.ReadBool(kPrint, QStringLiteral("sw1"), defaults.sw1);
    settings.sw2 = ini.ReadBool(kPrint, QStringLiteral("sw2"), defaults.sw2);
    settings.sw3 = ini.ReadBool(kPrint, QStringLiteral("sw3"), defaults.sw3);
    settings.sw4 = ini.ReadBool(kPrint, QStringLiteral("sw4"), defaults.sw4);
    settings.sw5 = ini.ReadBool(kPrint, QStringLiteral("sw5"), defaults.sw5);
}

void SaveSettings(platform::IniFile& ini, const Settings& settings, const RBoxAry& notesBox) {
    ini.WriteInteger(kBikou, QStringLiteral("Size"), notesBox.FontSize);
    ini.WriteString(kBikou, QStringLiteral("Font"), notesBox.FontName);
    ini.WriteInteger(kWaku, QStringLiteral("Width"), settings.FrameWidth);
    ini.WriteString(kPrint, QStringLiteral("x_Bai"), FormatDecimal(settings.x_Bai));
    ini.WriteString(kPrint, QStringLiteral("y_Bai"), FormatDecimal(settings.y_Bai));
    ini.WriteString(kPrint, QStringLiteral("x_offset"), FormatDecimal(settings.x_offset));
    ini.WriteString(kPrint, QStringLiteral("y_offset"), FormatDecimal(settings.y_offset));
    ini.WriteBool(kPrint, QStringLiteral("sw1"), settings.sw1);
    ini.WriteBool(kPrint, QStringLiteral("sw2"), settings.sw2);
    ini.WriteBool(kPrint, QStringLiteral("sw3"), settings.sw3);
    ini.WriteBool(kPrint, QStringLiteral("sw4"), settings.sw4);
    ini.WriteBool(kPrint, QStringLiteral("sw5"), settings.sw5);
}

} // namespace tokki::print::form0408
