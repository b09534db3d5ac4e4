/*
 * Carries the settings between control.ini and the sheet. Loading fills the boxes' font through
 * SetNotesFont and the other values directly; saving writes the same keys back, so section and key
 * names must agree in both functions.
 */
#include "print/form0404/form0404settings.h"

#include "print/common/rangedsettings.h"

namespace tokki::print::form0404 {

namespace {

// The keys of control.ini that this form reads as numbers.
constexpr IntegerKey kNotesSize{"Tokki", "Size", kLeastFontSize, kLargestFontSize,
                                kDefaultNotesFontSize0404};
constexpr IntegerKey kFrameWidth{"Waku", "Width", 1, 15, kDefaultFrameWidth0404};

} // namespace

void LoadSettings0404(const platform::IniFile& ini, Form0404Sheet& layout) {
    const int size = ReadRanged(ini, kNotesSize);
    const QString font =
        ini.ReadString(QStringLiteral("Tokki"), QStringLiteral("Font"), DefaultNotesFont0404());
    // The name is cut to 31 bytes on its way into the boxes, so a longer one in the file is saved
    // back shortened.
    layout.SetNotesFont(font, size);
    layout.PageNumberSwitch = ini.ReadBool(QStringLiteral("Page"), QStringLiteral("SW"), true);
    layout.NoLeadingZeros =
        ini.ReadBool(QStringLiteral("UserNumber"), QStringLiteral("NonZero"), false);
    layout.FrameWidth = ReadRanged(ini, kFrameWidth);
}

void SaveSettings0404(platform::IniFile& ini, const Form0404Sheet& layout) {
    // SetNotesFont gives all seven boxes the same font, so the first can stand for the rest.
    const RBoxAry& box = layout.Boxes[1];
    ini.WriteInteger(QStringLiteral("Tokki"), QStringLiteral("Size"), box.FontSize);
    ini.WriteString(QStringLiteral("Tokki"), QStringLiteral("Font"), box.FontName);
    ini.WriteBool(QStringLiteral("Page"), QStringLiteral("SW"), layout.PageNumberSwitch);
    ini.WriteBool(QStringLiteral("UserNumber"), QStringLiteral("NonZero"), layout.NoLeadingZeros);
    ini.WriteInteger(QStringLiteral("Waku"), QStringLiteral("Width"), layout.FrameWidth);
}

} // namespace tokki::print::form0404
