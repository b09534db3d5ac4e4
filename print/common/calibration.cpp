/*
 * Carries four calibration values between the "Print" section of an ini file and a Calibration.
 * Loading passes each key's bounds to ReadRanged, while saving writes the values as they are
 * given, without checking them against those bounds.
 */
#include "print/common/calibration.h"

#include "base/basehelpers.h"
#include "print/common/rangedsettings.h"

namespace tokki::print {

namespace {

// SaveCalibration spells the section and key names again as literals, so a name changed here must
// change there too, or saved values are not read back.
constexpr RealKey kXBai{"Print", "x_Bai", kXBaiRange.min, kXBaiRange.max, 1.0};
constexpr RealKey kYBai{"Print", "y_Bai", kYBaiRange.min, kYBaiRange.max, 1.0};
constexpr RealKey kXOffset{"Print", "x_offset", kOffsetRange.min, kOffsetRange.max, 0.0};
constexpr RealKey kYOffset{"Print", "y_offset", kOffsetRange.min, kOffsetRange.max, 0.0};

} // namespace

void LoadCalibration(const platform::IniFile& ini, Calibration& calibration) {
    calibration.x_Bai = ReadRanged(ini, kXBai);
    calibration.y_Bai = ReadRanged(ini, kYBai);
    calibration.x_offset = ReadRanged(ini, kXOffset);
    calibration.y_offset = ReadRanged(ini, kYOffset);
}

QString SaveCalibration(platform::IniFile& ini, const Calibration& calibration) {
    const QString print = QStringLiteral("Print");
    QString firstError;
    // A failed write does not stop the later ones; if the second and fourth fail, the second's
    // message is returned.
    const auto keep = [&firstError](const QString& error) {
        if (firstError.isEmpty())
            firstError = error;
    };
    // Fifteen significant digits hide the binary noise of 1003 / 1000.
    keep(ini.WriteString(print, QStringLiteral("x_Bai"), FormatGeneral15(calibration.x_Bai)));
    keep(ini.WriteString(print, QStringLiteral("y_Bai"), FormatGeneral15(calibration.y_Bai)));
    keep(ini.WriteString(print, QStringLiteral("x_offset"), FormatGeneral15(calibration.x_offset)));
    keep(ini.WriteString(print, QStringLiteral("y_offset"), FormatGeneral15(calibration.y_offset)));
    return firstError;
}

} // namespace tokki::print
