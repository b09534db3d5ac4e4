#pragma once
// The settings of form 0408 kept in control.ini: the notes font (held in
// the notes box), the frame width on paper, the calibration for paper on
// which the form is already printed, and the five print switches. The
// window position belongs to the shell.

#include "platform/inifile.h"
#include "print/common/textbox.h"

#include <QString>

namespace tokki::print::form0408 {

struct Settings {
    int FrameWidth = 5; // pen width in printer pixels of frames and cells
    // The calibration: a point at (x, y) mm lands at
    // (x × x_Bai + x_offset, y × y_Bai + y_offset), in the preview as on paper.
    double x_Bai = 1.0;
    double y_Bai = 1.0;
    double x_offset = 0.0;
    double y_offset = 0.0;
    bool sw1 = true; // the municipal code
    bool sw2 = true; // the insured number
    bool sw3 = true; // the survey date
    bool sw4 = true; // the rest of the sheet: texts, form number, cells, frames, marks
    bool sw5 = true; // an empty line between the notes of two groups

    bool operator==(const Settings&) const = default;
};

// The ranges of the settings dialog's controls. A value read from
// control.ini is kept within them, as the dialog would keep it.
struct Range {
    double min;
    double max;
};
inline constexpr Range kFrameWidthRange{1, 15};
inline constexpr Range kXBaiRange{0.970, 1.030};
inline constexpr Range kYBaiRange{0.980, 1.020};
inline constexpr Range kOffsetRange{-10.0, 10.0};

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
