/*
 * Carries the form's adjustable values between control.ini and two places in memory: the fields of
 * boxes 2 and 3, and the settings struct. Loading goes through key descriptions that hold range
 * and default together, and saving writes the same keys back. The boxes must already be set up
 * before loading, since SetupBoxes would overwrite the loaded fonts, line count and tab length.
 */
#include "print/hoshimi/hoshimisettings.h"

#include "base/basehelpers.h"
#include "print/common/rangedsettings.h"

#include <algorithm>

namespace tokki::print::hoshimi {

namespace {

const QString kGaikyou = QStringLiteral("Gaikyou");
const QString kBikou = QStringLiteral("Bikou");
const QString kHozon = QStringLiteral("Hozon");
const QString kWaku = QStringLiteral("Waku");
const QString kPrint = QStringLiteral("Print");

// The keys of control.ini that this form reads as numbers; the ranges are
// those of the settings dialog's controls, the font dialog's for the sizes.
constexpr IntegerKey kGeneralSize{"Gaikyou", "Size", kLeastFontSize, kLargestFontSize, 10};
constexpr IntegerKey kGeneralLines{"Gaikyou", "Line", 5, 10, 6};
constexpr IntegerKey kNotesSize{"Bikou", "Size", kLeastFontSize, kLargestFontSize, 9};
// The default of 15.0 replaces the 14.0 that SetupBoxes gives box 3.
constexpr RealKey kTabLength{"Bikou", "TabLen", 10, 25, 15.0};
constexpr IntegerKey kFrameWidth{"Waku", "Width", 1, 15, 10};

} // namespace

QString HoshimiDefaultFont() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

// Only fields change here; text already in the boxes keeps its old line breaks until it is laid
// out again.
void LoadHoshimiSettings(const platform::IniFile& ini, BoxAry& boxes, HoshimiSettings& settings) {
    RBoxAry& general = boxes[2];
    general.FontSize = ReadRanged(ini, kGeneralSize);
    general.FontName =
        CutFontName(ini.ReadString(kGaikyou, QStringLiteral("Font"), HoshimiDefaultFont()));
    // The line count also sets the row pitch: 6 lines share 68.8 - 44.5 - 1 = 23.3 mm, about 3.88
    // mm each.
    general.Lines = ReadRanged(ini, kGeneralLines);
    RBoxAry& notes = boxes[3];
    notes.FontSize = ReadRanged(ini, kNotesSize);
    notes.FontName =
        CutFontName(ini.ReadString(kBikou, QStringLiteral("Font"), HoshimiDefaultFont()));
    notes.TabLength = ReadRanged(ini, kTabLength);
    settings.saveGeneralSituation = ini.ReadBool(kHozon, QStringLiteral("option"), true);
    settings.FrameWidth = ReadRanged(ini, kFrameWidth);
    LoadCalibration(ini, settings);
    settings.sw5 = ini.ReadBool(kPrint, QStringLiteral("sw5"), false);
}

QString SaveHoshimiSettings(platform::IniFile& ini, const BoxAry& boxes,
                            const HoshimiSettings& settings) {
    QString firstError;
    // The argument is evaluated before the call, so a failed write does not stop the later ones.
    const auto keep = [&firstError](const QString& error) {
        if (firstError.isEmpty())
            firstError = error;
    };
    const RBoxAry& general = boxes[2];
    const RBoxAry& notes = boxes[3];
    // This is the size chosen, not the smaller one DrawnFontSize may draw with, so shrinking to
    // fit never reaches the file.
    keep(ini.WriteInteger(kGaikyou, QStringLiteral("Size"), general.FontSize));
    keep(ini.WriteString(kGaikyou, QStringLiteral("Font"), general.FontName));
    keep(ini.WriteInteger(kGaikyou, QStringLiteral("Line"), general.Lines));
    keep(ini.WriteInteger(kBikou, QStringLiteral("Size"), notes.FontSize));
    keep(ini.WriteString(kBikou, QStringLiteral("Font"), notes.FontName));
    keep(ini.WriteBool(kHozon, QStringLiteral("option"), settings.saveGeneralSituation));
    keep(ini.WriteInteger(kWaku, QStringLiteral("Width"), settings.FrameWidth));
    keep(SaveCalibration(ini, settings));
    keep(ini.WriteBool(kPrint, QStringLiteral("sw5"), settings.sw5));
    keep(ini.WriteString(kBikou, QStringLiteral("TabLen"), FormatGeneral15(notes.TabLength)));
    return firstError;
}

} // namespace tokki::print::hoshimi
