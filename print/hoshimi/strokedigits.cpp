/*
 * Turns digits into straight lines between six points of a cell and paints the entry example strip
 * with them. Two tables hold the polylines in millimetres; DigitStrokes picks one, and
 * DrawStrokeDigit converts its points to device positions and draws them with whatever pen is set.
 * DrawEntryExample places label, cells and marked boxes, giving each cell shrunken coordinates so
 * that the full-size strokes fit unchanged. EntryExampleImage runs the same drawing on an image,
 * with the scale taken from the image's size.
 */
#include "print/hoshimi/strokedigits.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tokki::print::hoshimi {

namespace {

// The first letter is the side, left or right, and the second the height: top, middle or bottom. y
// grows downwards, so the top is 1.4 and the bottom 7.9.
constexpr QPointF LT{kStrokeLeft, kStrokeTop};
constexpr QPointF LM{kStrokeLeft, kStrokeMiddle};
constexpr QPointF LB{kStrokeLeft, kStrokeBottom};
constexpr QPointF RT{kStrokeRight, kStrokeTop};
constexpr QPointF RM{kStrokeRight, kStrokeMiddle};
constexpr QPointF RB{kStrokeRight, kStrokeBottom};

// The index is the digit, so the order of the rows matters. The inner braces are strokes, and the
// pen lifts between them: 4 is LT-LM-RM and then RT-RB. The table is built on the first call and
// lives until the program ends, which lets callers hold references into it.
const std::array<std::vector<Stroke>, 10>& PlainStrokes() {
    static const std::array<std::vector<Stroke>, 10> strokes{{
        {{LT, LB, RB, RT, LT}},
        {{RT, RB}},
        {{LT, RT, RM, LM, LB, RB}},
        {{LT, RT, RB, LB}, {LM, RM}},
        {{LT, LM, RM}, {RT, RB}},
        {{RT, LT, LM, RM, RB, LB}},
        {{LT, LB, RB, RM, LM}},
        {{LT, RT, RB}},
        {{LT, LB, RB, RT, LT}, {LM, RM}},
        {{RM, LM, LT, RT, RB}},
    }};
    return strokes;
}

// The second way of writing the digits that have one: 1 on the left of its
// box, 6 with a roof, 9 with a foot. The others are written one way only.
const std::array<std::vector<Stroke>, 10>& AlternativeStrokes() {
    // Starts as a copy of the plain table, so a digit without a second way gives its plain strokes
    // here too, and callers need not ask which digits have one.
    static const std::array<std::vector<Stroke>, 10> strokes = [] {
        std::array<std::vector<Stroke>, 10> s = PlainStrokes();
        s[1] = {{LT, LB}};
        s[6] = {{RT, LT, LB, RB, RM, LM}};
        s[9] = {{RM, LM, LT, RT, RB, LB}};
        return s;
    }();
    return strokes;
}

// The form's digit box, which the strip shows smaller.
constexpr double kCellWidth = 7.2;
constexpr double kCellHeight = 9.3;

// The strip's parts, in mm from its top-left corner.
constexpr double kCellScale = 0.78;
// Thirteen cells fit between the label and the crossed box: the last starts at 14 + 12 × 7.4 =
// 102.8 and, 7.2 × 0.78 = 5.6 wide, ends near 108.4. A fourteenth would end near 115.8 and run
// into the box at 114.
constexpr double kFirstCellX = 14.0;
constexpr double kCellPitch = 7.4;
constexpr double kTickBoxSide = 5.0;
constexpr double kCrossedBoxX = 114.0;
constexpr double kTickedBoxX = 124.0;

struct ExampleDigit {
    int digit;
    StrokeForm form;
};
constexpr ExampleDigit kExampleDigits[] = {
    {0, StrokeForm::Plain},       {1, StrokeForm::Alternative}, {1, StrokeForm::Plain},
    {2, StrokeForm::Plain},       {3, StrokeForm::Plain},       {4, StrokeForm::Plain},
    {5, StrokeForm::Plain},       {6, StrokeForm::Plain},       {6, StrokeForm::Alternative},
    {7, StrokeForm::Plain},       {8, StrokeForm::Plain},       {9, StrokeForm::Plain},
    {9, StrokeForm::Alternative},
};

// At least one pixel, so that thin lines survive a coarse scale: 0.2 mm at 2 pixels per mm rounds
// to 0 and is raised to 1.
int PenPixels(double mm, double pxPerMm) {
    return std::max(1, static_cast<int>(std::lround(mm * pxPerMm)));
}

// Coordinates that draw a full-size cell, given in mm from its own corner,
// shrunk by `scale` with its corner at (x, y) mm of the outer coordinates.
DeviceCoords CellCoords(const DeviceCoords& outer, double x, double y, double scale) {
    DeviceCoords c = outer;
    c.magnificationX = outer.magnificationX * scale;
    c.magnificationY = outer.magnificationY * scale;
    // The corner is a place in the outer coordinates, so it takes the outer magnification and not
    // `scale`. With magnification 1.01 and offset 2, x = 14 gives 14 × 1.01 + 2 = 16.14.
    c.offsetX = x * outer.magnificationX + outer.offsetX;
    c.offsetY = y * outer.magnificationY + outer.offsetY;
    return c;
}

} // namespace

// The range is checked before the cast, since a negative digit would turn into a huge index. The
// empty list is static because the function returns a reference.
const std::vector<Stroke>& DigitStrokes(int digit, StrokeForm form) {
    static const std::vector<Stroke> none;
    if (digit < 0 || digit > 9)
        return none;
    const auto& table = form == StrokeForm::Plain ? PlainStrokes() : AlternativeStrokes();
    return table[static_cast<size_t>(digit)];
}

// A stroke of n points gives n - 1 lines, so an 8 is drawn as four lines and one more. A shared
// point is computed the same way for both of its lines, which therefore meet exactly.
void DrawStrokeDigit(platform::Canvas& canvas, const DeviceCoords& coords, int digit, double x0,
                     double y0, StrokeForm form) {
    for (const Stroke& stroke : DigitStrokes(digit, form))
        for (size_t i = 1; i < stroke.size(); ++i)
            canvas.Line(coords.ToDeviceX(x0 + stroke[i - 1].x()),
                        coords.ToDeviceY(y0 + stroke[i - 1].y()),
                        coords.ToDeviceX(x0 + stroke[i].x()), coords.ToDeviceY(y0 + stroke[i].y()));
}

// Sets the canvas's pen, brush and font and does not put them back, so a caller must set its own
// again afterwards. Pen widths and dots follow the horizontal scale only.
void DrawEntryExample(platform::Canvas& canvas, const DeviceCoords& coords, double x, double y) {
    const double pxPerMm = coords.pxPerMmX * coords.magnificationX;
    canvas.SetBrush(Qt::white, true);
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);

    // The label, in the Gothic face, standing in the middle of the strip's
    // height.
    constexpr int kLabelPoints = 9;
    // A point is 1/72 inch, so 9 points are 3.175 mm and the label starts about 2.9 mm below the
    // strip's top.
    const double labelHeightMm = kLabelPoints * 25.4 / 72;
    canvas.SetFont(QStringLiteral("ＭＳ ゴシック"), kLabelPoints);
    canvas.TextOut(coords.ToDeviceX(x + 1.5),
                   coords.ToDeviceY(y + (kEntryExampleHeightMm - labelHeightMm) / 2),
                   QStringLiteral("記入例"));

    const double cellTop = y + (kEntryExampleHeightMm - kCellHeight * kCellScale) / 2;
    // As wide as the digit's pen set further down; the two should change together.
    const int dot = PenPixels(0.45 * kCellScale, pxPerMm);
    const QPointF guides[] = {LT, LM, LB, RT, RM, RB};
    int k = 0;
    for (const ExampleDigit& example : kExampleDigits) {
        const double cellX = x + kFirstCellX + k * kCellPitch;
        const DeviceCoords cell = CellCoords(coords, cellX, cellTop, kCellScale);
        // Pen and brush are set anew for each cell, because the pass before leaves the thicker
        // digit pen and the grey brush behind.
        canvas.SetPen(Qt::black, PenPixels(0.2, pxPerMm), platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, true);
        canvas.Rectangle(cell.ToDeviceRect(0, 0, kCellWidth, kCellHeight));
        canvas.SetBrush(Qt::darkGray, false);
        for (const QPointF& g : guides) {
            const int gx = cell.ToDeviceX(g.x());
            const int gy = cell.ToDeviceY(g.y());
            canvas.FillRect(QRect(gx - dot / 2, gy - dot / 2, dot, dot));
        }
        // The digit comes after the dots, so its ink lies over them. It is drawn at 0, 0 because
        // `cell` already contains the corner; passing cellX would move it twice.
        canvas.SetPen(Qt::black, PenPixels(0.45 * kCellScale, pxPerMm), platform::PenStyle::Solid);
        DrawStrokeDigit(canvas, cell, example.digit, 0, 0, example.form);
        ++k;
    }

    // A box crossed out and a box ticked, as the replacement box is marked.
    const double boxTop = y + (kEntryExampleHeightMm - kTickBoxSide) / 2;
    const double boxBottom = boxTop + kTickBoxSide;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        canvas.Line(coords.ToDeviceX(x1), coords.ToDeviceY(y1), coords.ToDeviceX(x2),
                    coords.ToDeviceY(y2));
    };
    // Leaves the thicker 0.35 mm pen set for the mark, so each box has to be drawn before its
    // lines.
    const auto box = [&](double boxX) {
        canvas.SetPen(Qt::black, PenPixels(0.2, pxPerMm), platform::PenStyle::Solid);
        canvas.SetBrush(Qt::white, true);
        canvas.Rectangle(coords.ToDeviceRect(boxX, boxTop, boxX + kTickBoxSide, boxBottom));
        canvas.SetPen(Qt::black, PenPixels(0.35, pxPerMm), platform::PenStyle::Solid);
    };
    const double cx = x + kCrossedBoxX;
    box(cx);
    line(cx + 0.8, boxTop + 0.8, cx + kTickBoxSide - 0.8, boxBottom - 0.8);
    line(cx + 0.8, boxBottom - 0.8, cx + kTickBoxSide - 0.8, boxTop + 0.8);
    const double tx = x + kTickedBoxX;
    box(tx);
    // The tick goes down to its bend at (2.1, 4.1) mm from the box's corner, then up to (4.3,
    // 0.7).
    line(tx + 0.9, boxTop + 2.6, tx + 2.1, boxBottom - 0.9);
    line(tx + 2.1, boxBottom - 0.9, tx + kTickBoxSide - 0.7, boxTop + 0.7);
}

// An empty size returns before any painter is opened, as there would be nothing to paint on.
QImage EntryExampleImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (size.isEmpty())
        return image;
    DeviceCoords coords;
    // Each direction has its own scale, so the strip fills the image whatever its proportions:
    // 1400 × 90 pixels give 10 per mm both ways, 1400 × 180 give 10 and 20.
    coords.pxPerMmX = size.width() / kEntryExampleWidthMm;
    coords.pxPerMmY = size.height() / kEntryExampleHeightMm;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::PainterCanvas canvas(painter, coords.pxPerMmX * 25.4, coords.pxPerMmY * 25.4);
    DrawEntryExample(canvas, coords, 0, 0);
    // The painter must let go of the image before the image is handed to the caller.
    painter.end();
    return image;
}

} // namespace tokki::print::hoshimi
