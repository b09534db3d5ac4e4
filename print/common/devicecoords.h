#pragma once
// Millimetres on the sheet to device pixels, for every form: magnification,
// the form's offsets, and the printer's physical offset, so that a position
// counts from the sheet's physical corner on paper and from the page's
// corner on the preview. Every rounding here is explicit.

#include <QRect>

namespace tokki::print {

struct DrawTarget;

// The nearest whole number, a half going to the even neighbour.
int RoundHalfEven(double value);
// The nearest whole number, a half going away from zero.
int RoundHalfAway(double value);

struct DeviceCoords {
    double pxPerMmX = 96 / 25.4;
    double pxPerMmY = 96 / 25.4;
    double magnificationX = 1.0; // x_Bai
    double magnificationY = 1.0; // y_Bai
    // The offsets in force for this drawing, in mm: the form's own shift,
    // less the printer's physical offset on paper.
    double offsetX = 0;
    double offsetY = 0;

    // (x × magnification + offset) × pixels per mm, halves to even.
    int ToDeviceX(double x) const;
    int ToDeviceY(double y) const;
    // A rectangle from (x1, y1) to (x2, y2), corner by corner; (x2, y2) is
    // the first pixel outside it.
    QRect ToDeviceRect(double x1, double y1, double x2, double y2) const;
};

// The coordinates of a target: on the printer the physical offset is taken
// off, so that x mm lands x mm from the sheet's edge; on the preview and in
// a PDF file there is none. shiftX/shiftY are the form's own offsets in mm.
DeviceCoords MakeDeviceCoords(const DrawTarget& target, double magnificationX = 1.0,
                              double magnificationY = 1.0, double shiftX = 0, double shiftY = 0);

} // namespace tokki::print
