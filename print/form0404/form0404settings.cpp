#include "print/form0404/form0404settings.h"

namespace tokki::print::form0404 {

void LoadSettings0404(const platform::IniFile& ini, Form0404Layout& layout) {
    const int size =
        ini.ReadInteger(QStringLiteral("Tokki"), QStringLiteral("Size"), kDefaultNotesFontSize0404);
    const QString font =
        ini.ReadString(QStringLiteral("Tokki"), QStringLiteral("Font"), DefaultNotesFont0404());
    layout.SetNotesFont(font, size);
    layout.PageNumberSwitch = ini.ReadBool(QStringLiteral("Page"), QStringLiteral("SW"), true);
    layout.NoLeadingZeros =
        ini.ReadBool(QStringLiteral("UserNumber"), QStringLiteral("NonZero"), false);
    layout.FrameWidth =
        ini.ReadInteger(QStringLiteral("Waku"), QStringLiteral("Width"), kDefaultFrameWidth0404);
}

void SaveSettings0404(platform::IniFile& ini, const Form0404Layout& layout) {
    const RBoxAry& box = layout.BoxAry_[1];
    ini.WriteInteger(QStringLiteral("Tokki"), QStringLiteral("Size"), box.FontSize);
    ini.WriteString(QStringLiteral("Tokki"), QStringLiteral("Font"), box.FontName);
    ini.WriteBool(QStringLiteral("Page"), QStringLiteral("SW"), layout.PageNumberSwitch);
    ini.WriteBool(QStringLiteral("UserNumber"), QStringLiteral("NonZero"), layout.NoLeadingZeros);
    ini.WriteInteger(QStringLiteral("Waku"), QStringLiteral("Width"), layout.FrameWidth);
}

} // namespace tokki::print::form0404
