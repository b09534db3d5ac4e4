#pragma once
// The settings of the 星見市 form in control.ini: the general-situation box
// [Gaikyou], the notes box [Bikou], whether the general situation is kept
// [Hozon], the frame pen [Waku] and the magnification, offsets and group
// spacing [Print]. The window position [PrintForm] is the shell's.

#include "platform/inifile.h"
#include "print/common/calibration.h"
#include "print/common/textbox.h"

#include <QString>

namespace tokki::print::hoshimi {

QString HoshimiDefaultFont(); // "ＭＳ Ｐゴシック"

// With the calibration (x_Bai, y_Bai, x_offset, y_offset) of the shared
// [Print] keys.
struct HoshimiSettings : Calibration {
    bool saveGeneralSituation = true; // [Hozon] option, 概況を保存する in the preview
    int FrameWidth = 10;              // pen of the digit boxes and digits on paper
    bool sw5 = false;                 // an empty line after each group of notes
};

// Box 2 (general situation): font, size and lines; box 3 (notes): font,
// size and label column; the rest into `settings`. A value the file lacks or
// that cannot be read gives its default; values are taken without a range
// check, except that a box always has at least one line.
void LoadHoshimiSettings(const platform::IniFile& ini, BoxAry& boxes, HoshimiSettings& settings);
// Writes every key; the first error text, or empty.
QString SaveHoshimiSettings(platform::IniFile& ini, const BoxAry& boxes,
                            const HoshimiSettings& settings);

} // namespace tokki::print::hoshimi
