/*
 * Converts millimetres on the sheet into whole device pixels. MakeDeviceCoords gathers a target's
 * scale and a form's magnification and shift into a DeviceCoords, and the conversion methods then
 * read nothing else. A DeviceCoords therefore fits only the target it was made for.
 */
#include "print/common/devicecoords.h"

#include "print/common/drawtarget.h"

#include <cmath>

namespace tokki::print {

int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    // An odd floor moves up on an exact half and an even one stays: 2.5 gives 2, 3.5 gives 4, and
    // -2.5 (floor -3) gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        result = floor + 1;
    return static_cast<int>(result);
}

int RoundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

int DeviceCoords::ToDeviceX(double x) const {
    return RoundHalfEven((x * magnificationX + offsetX) * pxPerMmX);
}

int DeviceCoords::ToDeviceY(double y) const {
    return RoundHalfEven((y * magnificationY + offsetY) * pxPerMmY);
}

QRect DeviceCoords::ToDeviceRect(double x1, double y1, double x2, double y2) const {
    // The right and bottom edges are outside the rectangle, as the canvas
    // takes them: width and height are the differences of the corners.
    const int left = ToDeviceX(x1);
    const int top = ToDeviceY(y1);
    // Subtracting rounded corners, not rounding the width itself, lets rectangles that share an
    // edge meet without a gap.
    return QRect(left, top, ToDeviceX(x2) - left, ToDeviceY(y2) - top);
}

DeviceCoords MakeDeviceCoords(const DrawTarget& target, double magnificationX,
                              double magnificationY, double shiftX, double shiftY) {
    DeviceCoords coords;
    coords.pxPerMmX = target.pxPerMmX;
    coords.pxPerMmY = target.pxPerMmY;
    coords.magnificationX = magnificationX;
    coords.magnificationY = magnificationY;
    coords.offsetX = shiftX;
    coords.offsetY = shiftY;
    if (target.onPrinter()) {
        coords.offsetX -= target.physicalOffsetMm.x();
        coords.offsetY -= target.physicalOffsetMm.y();
    }
    return coords;
}

} // namespace tokki::print
