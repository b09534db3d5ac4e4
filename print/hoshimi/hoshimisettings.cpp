#include "print/hoshimi/hoshimisettings.h"

#include "base/basehelpers.h"

#include <algorithm>

namespace tokki::print::hoshimi {

namespace {

const QString kGaikyou = QStringLiteral("Gaikyou");
const QString kBikou = QStringLiteral("Bikou");
const QString kHozon = QStringLiteral("Hozon");
const QString kWaku = QStringLiteral("Waku");
const QString kPrint = QStringLiteral("Print");

double ReadReal(const platform::IniFile& ini, const QString& section, const QString& key,
                double defaultValue) {
    bool ok = false;
    const double value = ini.ReadString(section, key, QString()).trimmed().toDouble(&ok);
    return ok ? value : defaultValue;
}

} // namespace

QString HoshimiDefaultFont() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

void LoadHoshimiSettings(const platform::IniFile& ini, BoxAry& boxes, HoshimiSettings& settings) {
    RBoxAry& general = boxes[2];
    general.FontSize = ini.ReadInteger(kGaikyou, QStringLiteral("Size"), 10);
    general.FontName =
        CutFontName(ini.ReadString(kGaikyou, QStringLiteral("Font"), HoshimiDefaultFont()));
    // Pages are counted by dividing by the lines of a box: a hand-edited
    // zero or negative value would leave the general situation nowhere.
    general.Lines = std::max(1, ini.ReadInteger(kGaikyou, QStringLiteral("Line"), 6));

    RBoxAry& notes = boxes[3];
    notes.FontSize = ini.ReadInteger(kBikou, QStringLiteral("Size"), 9);
    notes.FontName =
        CutFontName(ini.ReadString(kBikou, QStringLiteral("Font"), HoshimiDefaultFont()));
    notes.TabLength = ReadReal(ini, kBikou, QStringLiteral("TabLen"), 15.0);

    settings.saveGeneralSituation = ini.ReadBool(kHozon, QStringLiteral("option"), true);
    settings.FrameWidth = ini.ReadInteger(kWaku, QStringLiteral("Width"), 10);
    settings.x_Bai = ReadReal(ini, kPrint, QStringLiteral("x_Bai"), 1.0);
    settings.y_Bai = ReadReal(ini, kPrint, QStringLiteral("y_Bai"), 1.0);
    settings.x_offset = ReadReal(ini, kPrint, QStringLiteral("x_offset"), 0);
    settings.y_offset = ReadReal(ini, kPrint, QStringLiteral("y_offset"), 0);
    settings.sw5 = ini.ReadBool(kPrint, QStringLiteral("sw5"), false);
}

QString SaveHoshimiSettings(platform::IniFile& ini, const BoxAry& boxes,
                            const HoshimiSettings& settings) {
    QString firstError;
    const auto keep = [&firstError](const QString& error) {
        if (firstError.isEmpty())
            firstError = error;
    };
    const RBoxAry& general = boxes[2];
    const RBoxAry& notes = boxes[3];
    keep(ini.WriteInteger(kGaikyou, QStringLiteral("Size"), general.FontSize));
    keep(ini.WriteString(kGaikyou, QStringLiteral("Font"), general.FontName));
    keep(ini.WriteInteger(kGaikyou, QStringLiteral("Line"), general.Lines));
    keep(ini.WriteInteger(kBikou, QStringLiteral("Size"), notes.FontSize));
    keep(ini.WriteString(kBikou, QStringLiteral("Font"), notes.FontName));
    keep(ini.WriteBool(kHozon, QStringLiteral("option"), settings.saveGeneralSituation));
    keep(ini.WriteInteger(kWaku, QStringLiteral("Width"), settings.FrameWidth));
    keep(ini.WriteString(kPrint, QStringLiteral("x_Bai"), FormatGeneral15(settings.x_Bai)));
    keep(ini.WriteString(kPrint, QStringLiteral("y_Bai"), FormatGeneral15(settings.y_Bai)));
    keep(ini.WriteString(kPrint, QStringLiteral("x_offset"), FormatGeneral15(settings.x_offset)));
    keep(ini.WriteString(kPrint, QStringLiteral("y_offset"), FormatGeneral15(settings.y_offset)));
    keep(ini.WriteBool(kPrint, QStringLiteral("sw5"), settings.sw5));
    keep(ini.WriteString(kBikou, QStringLiteral("TabLen"), FormatGeneral15(notes.TabLength)));
    return firstError;
}

} // namespace tokki::print::hoshimi
