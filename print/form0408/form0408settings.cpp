/*
 * Moves form 0408's settings between control.ini and memory, and turns decimal numbers into text
 * and back. LoadSettings and SaveSettings are a pair over the same sections and keys, so a key
 * renamed in one has to be renamed in the other. The notes font lives in the notes box and the
 * rest in Settings, which is why both functions take the two objects.
 */
#include "print/form0408/form0408settings.h"

#include "base/basehelpers.h"
#include "print/common/rangedsettings.h"

#include <algorithm>
#include <cmath>

namespace tokki::print::form0408 {

namespace {

const QString kBikou = QStringLiteral("Bikou");
const QString kWaku = QStringLiteral("Waku");
const QString kPrint = QStringLiteral("Print");

// The keys of control.ini that this form reads as numbers; the ranges are
// those of the settings dialog's controls.
constexpr IntegerKey kNotesSize{"Bikou", "Size", kLeastFontSize, kLargestFontSize,
                                kDefaultNotesFontSize};
// The ends of kFrameWidthRange are doubles, hence the casts: 1 to 15. The default 5 repeats that
// of Settings::FrameWidth.
constexpr IntegerKey kFrameWidth{"Waku", "Width", static_cast<int>(kFrameWidthRange.min),
                                 static_cast<int>(kFrameWidthRange.max), 5};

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
    notesBox.FontSize = ReadRanged(ini, kNotesSize);
    notesBox.FontName =
        CutFontName(ini.ReadString(kBikou, QStringLiteral("Font"), DefaultNotesFont()));
    // A fresh Settings supplies the value of a switch whose key is absent, so the switch defaults
    // stand only in the header.
    const Settings defaults;
    settings.FrameWidth = ReadRanged(ini, kFrameWidth);
    LoadCalibration(ini, settings);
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
    SaveCalibration(ini, settings);
    ini.WriteBool(kPrint, QStringLiteral("sw1"), settings.sw1);
    ini.WriteBool(kPrint, QStringLiteral("sw2"), settings.sw2);
    ini.WriteBool(kPrint, QStringLiteral("sw3"), settings.sw3);
    ini.WriteBool(kPrint, QStringLiteral("sw4"), settings.sw4);
    ini.WriteBool(kPrint, QStringLiteral("sw5"), settings.sw5);
}

} // namespace tokki::print::form0408
