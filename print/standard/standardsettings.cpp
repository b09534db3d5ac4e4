#include "print/standard/standardsettings.h"

namespace tokki::print::standard {

QString DefaultNotesFont() {
    return QStringLiteral("ＭＳ Ｐ明朝");
}

void LoadSettings(const platform::IniFile& ini, RBoxAry& notesBox) {
    notesBox.FontSize = ini.ReadInteger(QStringLiteral("Bikou"), QStringLiteral("Size"), 10);
    notesBox.FontName = CutFontName(
        ini.ReadString(QStringLiteral("Bikou"), QStringLiteral("Font"), DefaultNotesFont()));
}

void SaveSettings(platform::IniFile& ini, const RBoxAry& notesBox) {
    ini.WriteInteger(QStringLiteral("Bikou"), QStringLiteral("Size"), notesBox.FontSize);
    ini.WriteString(QStringLiteral("Bikou"), QStringLiteral("Font"), notesBox.FontName);
}

bool ReadEraSwitch(const platform::IniFile& ini) {
    return ini.ReadBool(QStringLiteral("Reki"), QStringLiteral("SW"), false);
}

void WriteEraSwitch(platform::IniFile& ini, bool on) {
    ini.WriteBool(QStringLiteral("Reki"), QStringLiteral("SW"), on);
}

} // namespace tokki::print::standard
