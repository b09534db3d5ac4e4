#pragma once
// The settings of the standard form in control.ini: the notes font [Bikou]
// (shared with other print programs) and the era switch [Reki]. The window
// position [PrintForm] is the shell's.

#include "platform/inifile.h"
#include "print/common/textbox.h"

namespace tokki::print::standard {

QString DefaultNotesFont(); // "ＭＳ Ｐ明朝"

// The notes font.
void LoadSettings(const platform::IniFile& ini, RBoxAry& notesBox);
void SaveSettings(platform::IniFile& ini, const RBoxAry& notesBox);

// "調査日を和暦で印刷".
bool ReadEraSwitch(const platform::IniFile& ini);
void WriteEraSwitch(platform::IniFile& ini, bool on);

} // namespace tokki::print::standard
