#pragma once
// The settings of the standard form in control.ini: the window position
// [PrintForm], the notes font [Bikou] (shared with other print programs) and
// the era switch [Reki].

#include "platform/inifile.h"
#include "print/common/textbox.h"

#include <QPoint>

namespace tokki::print {

QString DefaultNotesFont(); // "ＭＳ Ｐ明朝"

// Window position (the defaults as given) and the notes font.
void LoadSettings(const platform::IniFile& ini, QPoint& windowPos, RBoxAry& notesBox);
void SaveSettings(platform::IniFile& ini, QPoint windowPos, const RBoxAry& notesBox);

// "調査日を和暦で印刷".
bool ReadEraSwitch(const platform::IniFile& ini);
void WriteEraSwitch(platform::IniFile& ini, bool on);

} // namespace tokki::print
