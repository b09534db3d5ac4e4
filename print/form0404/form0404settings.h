#pragma once
// The settings of form 0404 in control.ini, beside the window position that
// the shell keeps in [PrintForm]: the notes font [Tokki], the page label
// [Page], the blanking of leading zeros [UserNumber] and the pen width of
// the printed frames [Waku].

#include "platform/inifile.h"
#include "print/form0404/form0404sheet.h"

namespace tokki::print::form0404 {

inline constexpr int kDefaultNotesFontSize0404 = 11;
inline constexpr int kDefaultFrameWidth0404 = 5;

void LoadSettings0404(const platform::IniFile& ini, Form0404Sheet& layout);
void SaveSettings0404(platform::IniFile& ini, const Form0404Sheet& layout);

} // namespace tokki::print::form0404
