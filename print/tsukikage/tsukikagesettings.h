#pragma once
// The settings of the 月影市 form and their keys in control.ini. The window
// position ([PrintForm] Top and Left) belongs to the print shell.

#include "platform/inifile.h"

#include <QString>

namespace tokki::print::tsukikage {

struct TsukikageSettings {
    QString gaiFontName = QStringLiteral("ＭＳ Ｐゴシック"); // general situation
    int gaiFontSize = 10;
    QString bunFontName = QStringLiteral("ＭＳ Ｐゴシック"); // notes
    int bunFontSize = 10;
    double offsetXMm = 0; // PrintOffset: right and down, on the preview and on paper
    double offsetYMm = 0;
    int lineGai = 2; // pen widths in printer pixels, on paper only
    int lineBun = 1;
};

// Missing or unreadable values give the defaults above.
TsukikageSettings LoadTsukikageSettings(const platform::IniFile& ini);
// All eight keys of the form; an error text, empty when written.
QString SaveTsukikageSettings(platform::IniFile& ini, const TsukikageSettings& settings);

// A length typed by the user: a decimal number with "." or "," as the
// decimal separator, blanks around it allowed, at most 1000 mm either way.
// False for anything else.
bool ParseMillimetres(const QString& text, double* value);
// An offset brought within what leaves the whole page on the sheet (X from
// -11 to 13 mm, Y from -13 to 12.5 mm), as control.ini's values are.
double KeepOffsetXOnSheet(double mm);
double KeepOffsetYOnSheet(double mm);
// A length as it is shown and stored: "0", "-3", "1.5".
QString FormatMillimetres(double value);

} // namespace tokki::print::tsukikage
