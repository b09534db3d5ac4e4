#pragma once
// The digit images of the machine-read forms: "img0" to "img9", one black
// upright digit on white each (136 × 165 pixels), and the form numbers
// "img0404" and "img0408" in the same style (497 × 165 pixels). They are
// drawn by this program from the Gothic face's glyphs, once, and stretched
// into their cells on every drawing.

#include "platform/canvas.h"
#include "print/common/devicecoords.h"

#include <QImage>
#include <QString>

namespace tokki::print {

// The image of one digit, 0 to 9.
const QImage& DigitImage(int digit);
// The image of a form number such as "0404" or "0408".
const QImage& FormNumberImage(const QString& number);
// Images by their resource names: "img0" to "img9", "img0404", "img0408";
// a null image for any other name.
QImage NamedImage(const QString& name);

// Where the digits of a row go: the k-th digit (from 0) fills the square
// from (x + dx + k × pitch, y + dy) with sides of `size`, in mm.
struct DigitCells {
    double pitch;
    double size;
    double dx;
    double dy;
};
inline constexpr DigitCells kDigitCells0404{6.65, 4.3, 0.5, 1.0};
inline constexpr DigitCells kDigitCells0408{6.722, 4.5, 0.5, 1.2};

// Draws the digits of the text (without blanks at both ends), each in its
// own square. With blankLeadingZeros, the zeros before the first other
// character leave their places empty. A character that is not a digit 0 to
// 9 leaves its place empty too.
void DrawDigitImages(platform::Canvas& canvas, const DeviceCoords& coords, const QString& text,
                     double x, double y, bool blankLeadingZeros, const DigitCells& cells);

} // namespace tokki::print
