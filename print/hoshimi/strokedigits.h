#pragma once
// Digits written in straight strokes, the way the machine-read 星見市 form
// wants them in its digit boxes: each digit a few lines between the corners
// and the middles of its cell. The entry example strip at the foot of the
// form shows the same strokes.

#include "platform/canvas.h"
#include "print/common/devicecoords.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <vector>

namespace tokki::print::hoshimi {

// The points a stroke passes, in mm from the cell's top-left corner: left
// and right edges 1.8 and 5.3, top, middle and bottom 1.4, 4.7 and 7.9.
inline constexpr double kStrokeLeft = 1.8;
inline constexpr double kStrokeRight = 5.3;
inline constexpr double kStrokeTop = 1.4;
inline constexpr double kStrokeMiddle = 4.7;
inline constexpr double kStrokeBottom = 7.9;

// A digit's strokes: each stroke is a polyline of points in mm from the
// cell's corner. The plain form of each digit is what the form prints; the
// entry example also shows a 1 on the left of its box and a second way of
// writing 6 and 9.
enum class StrokeForm { Plain, Alternative };
using Stroke = std::vector<QPointF>;
const std::vector<Stroke>& DigitStrokes(int digit, StrokeForm form = StrokeForm::Plain);

// Draws the digit's strokes with the canvas's pen in the cell whose top-left
// corner is (x0, y0) mm. A digit outside 0 to 9 draws nothing.
void DrawStrokeDigit(platform::Canvas& canvas, const DeviceCoords& coords, int digit, double x0,
                     double y0, StrokeForm form = StrokeForm::Plain);

// The entry example strip ("imgRei"): the label 記入例, thirteen digit boxes
// with guide dots showing 0 1 1 2 3 4 5 6 6 7 8 9 9 in strokes, then a
// crossed box and a ticked box. It covers 140 × 9 mm of the sheet; drawn at
// any pixel size, white ground, black ink.
QImage EntryExampleImage(QSize size);
inline constexpr double kEntryExampleWidthMm = 140.0;
inline constexpr double kEntryExampleHeightMm = 9.0;

// The strip as drawn into a strip of 140 × 9 mm at the given coordinates'
// scale, its top-left corner at (x, y) mm: what EntryExampleImage paints.
void DrawEntryExample(platform::Canvas& canvas, const DeviceCoords& coords, double x, double y);

} // namespace tokki::print::hoshimi
