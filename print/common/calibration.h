#pragma once
// The calibration for paper on which a form is already printed: a point at
// (x, y) mm lands at (x × x_Bai + x_offset, y × y_Bai + y_offset), in the
// preview as on paper. The forms that have one share its keys in [Print] of
// control.ini, so one program's calibration is the next one's starting
// value; each key is read within the range of the dialog's control.

#include "platform/inifile.h"

#include <QString>

namespace tokki::print {

struct Calibration {
    double x_Bai = 1.0;
    double y_Bai = 1.0;
    double x_offset = 0.0; // mm, positive to the right
    double y_offset = 0.0; // mm, positive downwards

    bool operator==(const Calibration&) const = default;
};

// The ranges of the dialog's controls: the magnifications in thousandths,
// the offsets in tenths of a millimetre.
struct CalibrationRange {
    double min;
    double max;
};
inline constexpr CalibrationRange kXBaiRange{0.970, 1.030};
inline constexpr CalibrationRange kYBaiRange{0.980, 1.020};
inline constexpr CalibrationRange kOffsetRange{-10.0, 10.0};

void LoadCalibration(const platform::IniFile& ini, Calibration& calibration);
// Writes the four keys; the first error text, or empty.
QString SaveCalibration(platform::IniFile& ini, const Calibration& calibration);

} // namespace tokki::print
