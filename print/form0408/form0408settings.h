#pragma once
// The settings of form 0408 kept in control.ini: the notes font (held in
// the notes box), the frame width on paper, the calibration for paper on
// which the form is already printed, and the five print switches. The
// window position belongs to the shell.

#include "platform/inifile.h"
#include "print/common/calibration.h"
#include "print/common/textbox.h"

#include <QString>

namespace tokki::print::form0408 {

// With the calibration (x_Bai, y_Bai, x_offset, y_offset) of the shared
// [Print] keys.
struct Settings : Calibration {
    int FrameWidth = 5; // pen width in printer pixels of frames and cells
    bool sw1 = true;    // the municipal code
    bool sw2 = true;    // the insured number
    bool sw3 = true;    // the survey date
    bool sw4 = true;    // the rest of the sheet: texts, form number, cells, frames, marks
    bool sw5 = true;    // an empty line between the notes of two groups

    bool operator==(const Settings&) const = default;
};

// The ranges of the settings dialog's controls. A value read from
// control.ini is kept within them, as the dialog would keep it.
struct Range {
    double min;
    double max;
};
inline constexpr Range kFrameWidthRange{1, 15};

QString DefaultNotesFont(); // "ＭＳ Ｐゴシック"
inline constexpr int kDefaultNotesFontSize = 11;

// [Bikou] Size and Font into the notes box, [Waku] Width and [Print].
void LoadSettings(const platform::IniFile& ini, Settings& settings, RBoxAry& notesBox);
void SaveSettings(platform::IniFile& ini, const Settings& settings, const RBoxAry& notesBox);

// A decimal number as control.ini holds one: "1", "1.003", "-1.5".
QString FormatDecimal(double value);
// False for a text that is not a finite decimal number.
bool ParseDecimal(const QString& text, double* value);

} // namespace tokki::print::form0408
