/*
 * Carries the notes font between the ini file and the notes box, and the era switch between the
 * ini file and the caller.
 */
#include "print/standard/standardsettings.h"

#include "print/common/rangedsettings.h"

namespace tokki::print::standard {

namespace {

// The keys of control.ini that this form reads as numbers.
constexpr IntegerKey kNotesSize{"Bikou", "Size", kLeastFontSize, kLargestFontSize, 10};

} // namespace

QString DefaultNotesFont() {
    return QStringLiteral("ＭＳ Ｐ明朝");
}

void LoadSettings(const platform::IniFile& ini, RBoxAry& notesBox) {
    // The size is read within the bounds held in kNotesSize, while SaveSettings writes the box's
    // value as it stands.
    notesBox.FontSize = ReadRanged(ini, kNotesSize);
    notesBox.FontName = CutFontName(
        ini.ReadString(QStringLiteral("Bikou"), QStringLiteral("Font"), DefaultNotesFont()));
}

void SaveSettings(platform::IniFile& ini, const RBoxAry& notesBox) {
    ini.WriteInteger(QStringLiteral("Bikou"), QStringLiteral("Size"), notesBox.FontSize);
    ini.WriteString(QStringLiteral("Bikou"), QStringLiteral("Font"), notesBox.FontName);
}

// The fallback is false, so the date keeps its plain form until the switch has been stored.
bool ReadEraSwitch(const platform::IniFile& ini) {
    return ini.ReadBool(QStringLiteral("Reki"), QStringLiteral("SW"), false);
}

void WriteEraSwitch(platform::IniFile& ini, bool on) {
    ini.WriteBool(QStringLiteral("Reki"), QStringLiteral("SW"), on);
}

} // namespace tokki::print::standard
