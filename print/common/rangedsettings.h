#pragma once
// control.ini keys read within their ranges. Every key a print program reads
// has a range and a default in its form's table; a value outside the range
// becomes the nearest bound, a value that is not a finite number the
// default, so that a hand-edited or damaged control.ini never reaches the
// drawing. Each correction is kept, so that the program can say which keys
// it corrected.

#include "platform/inifile.h"

#include <QString>
#include <QStringList>

namespace tokki::print {

// Font sizes in points that the forms take from control.ini: small enough
// that a box still holds a line, large enough to be read.
inline constexpr int kLeastFontSize = 5;
inline constexpr int kLargestFontSize = 36;

struct IntegerKey {
    const char* section;
    const char* key;
    int min;
    int max;
    int defaultValue;
};

struct RealKey {
    const char* section;
    const char* key;
    double min;
    double max;
    double defaultValue;
};

// A missing or empty value gives the default without a word.
int ReadRanged(const platform::IniFile& ini, const IntegerKey& key);
double ReadRanged(const platform::IniFile& ini, const RealKey& key);

// The corrections made since the last call, each "[Section] Key=value → used",
// and none after it.
QStringList TakeSettingsCorrections();
// The message that names them; empty for none.
QString SettingsCorrectedMessage(const QStringList& corrections);

} // namespace tokki::print
