// The drawing of a page of the 星見市 form: the boxes' lines, the frames,
// the insured number in stroke digits, the QR code and the entry example
// strip, on the preview, the printer or a PDF.

#include "print/hoshimi/hoshimisheet.h"

#include "base/basehelpers.h"
#include "print/hoshimi/strokedigits.h"

#include <algorithm>
#include <map>

namespace tokki::print::hoshimi {

namespace {

// The digit boxes of the insured number: ten cells from x = 70.0 mm.
constexpr double kDigitX = 70.0;
constexpr double kDigitPitch = 11.977;
constexpr double kDigitY = 21.2;
constexpr double kDigitBoxWidth = 7.2;
constexpr double kDigitBoxBottom = 30.5;

// The strip drawn at the size it takes on the device, so that its strokes
// are as sharp on paper as on the screen; one image per size, so that a
// document of many pages holds it once.
QImage EntryExampleFor(QSize size) {
    static std::map<std::pair<int, int>, QImage> images;
    // Far beyond any printer's resolution the strip gains nothing.
    const QSize limit(3400, 220);
    if (size.width() > limit.width() || size.height() > limit.height())
        size = size.scaled(limit, Qt::KeepAspectRatio);
    const auto key = std::make_pair(size.width(), size.height());
    auto found = images.find(key);
    if (found == images.end())
        found = images.emplace(key, EntryExampleImage(size)).first;
    return found->second;
}

} // namespace

void HoshimiSheet::DrawPage(int page, platform::Canvas& canvas, const DrawTarget& target) {
    const DeviceCoords coords = MakeDeviceCoords(target, Settings.x_Bai, Settings.y_Bai,
                                                 Settings.x_offset, Settings.y_offset);
    // Each character on a white cell that hides what lies beneath it.
    canvas.SetBrush(Qt::white, false);
    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
    for (int k = 1; k <= Boxes.Count(); ++k)
        DrawBox(k, page, canvas, target, coords);
    DrawFixed(canvas, target, coords);
}

void HoshimiSheet::DrawBox(int box, int page, platform::Canvas& canvas, const DrawTarget& target,
                           const DeviceCoords& coords) {
    RBoxAry b = Boxes[box];
    b.FontSize = DrawnFontSize(box);
    const int perPage = std::max(1, b.Lines);
    const int used = b.AllPrint ? 1 : page;
    const qsizetype first = static_cast<qsizetype>(perPage) * (used - 1);
    const qsizetype last =
        std::min<qsizetype>(static_cast<qsizetype>(perPage) * used - 1, b.LineData.size() - 1);
    if (first < 0 || first > last)
        return;
    canvas.SetFont(b.FontName, b.FontSize);
    BoxEngine engine(kEngineHoshimi, *measurer_, screenPxPerMmX_);
    engine.UseFont(b);
    const int heightPx = RoundHalfAway(b.FontSize * canvas.PixelsPerInchY() / 72.0);
    const double raise = BaselineRaise(b.FontSize, heightPx) / target.pxPerMmY;
    const double pitch = LinePitch(box);
    const double origin = b.Left + b.LeftMargin;
    const auto toDeviceX = [&coords](double x) { return coords.ToDeviceX(x); };
    for (qsizetype g = first; g <= last; ++g) {
        const MeasuredLine line =
            engine.MeasureLine(b.LineData[g], b.TabLength, b.AvailableWidth(), b.Kintou);
        const double y = b.Top + b.TopMargin + static_cast<double>(g - first) * pitch - raise;
        DrawMeasuredLine(canvas, line, origin, toDeviceX, coords.ToDeviceY(y));
    }
}

void HoshimiSheet::DrawFixed(platform::Canvas& canvas, const DrawTarget& target,
                             const DeviceCoords& coords) {
    const auto line = [&](double x1, double y1, double x2, double y2) {
        canvas.Line(coords.ToDeviceX(x1), coords.ToDeviceY(y1), coords.ToDeviceX(x2),
                    coords.ToDeviceY(y2));
    };
    // An outline of lines: the boxes' texts inside the frames stay visible.
    const auto outline = [&](double x1, double y1, double x2, double y2) {
        line(x1, y1, x2, y1);
        line(x2, y1, x2, y2);
        line(x2, y2, x1, y2);
        line(x1, y2, x1, y1);
    };

    canvas.StretchDraw(coords.ToDeviceRect(14.0, 17.5, 38.5, 42.0),
                       HoshimiImage(QStringLiteral("imgQRCord")));
    const QRect strip = coords.ToDeviceRect(25.5, 275.5, 165.5, 284.5);
    canvas.StretchDraw(strip, EntryExampleFor(strip.size()));

    line(25.0, 13.0, 60.0, 13.0);     // under the survey date
    outline(44.5, 14.5, 190.7, 31.8); // the number frame
    line(53.8, 14.5, 53.8, 31.8);     // the replacement cell
    outline(14.0, 44.5, 197.4, 68.8); // the general situation

    const RBoxAry& notes = Boxes[kNotesBox];
    const int rules = std::max(1, notes.Lines);
    const double pitch = (notes.Bottom - notes.Top) / rules;
    for (int j = 1; j <= rules; ++j)
        line(notes.Left, notes.Top + j * pitch, notes.Right, notes.Top + j * pitch);

    const bool paper = target.onPrinter();
    canvas.SetBrush(Qt::white, true);
    canvas.SetPen(Qt::black, paper ? 2 * Settings.FrameWidth : 2, platform::PenStyle::Solid);
    // A character that is not a digit leaves its cell empty.
    for (int j = 0; j < 10 && j < InsuredNumber.size(); ++j) {
        const QChar c = InsuredNumber[j];
        if (c >= u'0' && c <= u'9')
            DrawStrokeDigit(canvas, coords, c.unicode() - u'0', kDigitX + j * kDigitPitch, kDigitY);
    }
    canvas.SetPen(Qt::black, paper ? Settings.FrameWidth : 2, platform::PenStyle::Solid);
    for (int j = 0; j < 10; ++j)
        canvas.Rectangle(coords.ToDeviceRect(kDigitX + j * kDigitPitch, kDigitY,
                                             kDigitX + kDigitBoxWidth + j * kDigitPitch,
                                             kDigitBoxBottom));
    canvas.Rectangle(coords.ToDeviceRect(47.6, 21.0, 50.7, 24.1)); // the replacement tick

    canvas.SetPen(Qt::black, 1, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::black, false);
    canvas.FillRect(coords.ToDeviceRect(14.0, 278.3, 19.5, 283.8));
    canvas.FillRect(coords.ToDeviceRect(192.6, 278.3, 198.1, 283.8));
    canvas.FillRect(coords.ToDeviceRect(192.6, 19.0, 198.1, 24.5));
}

} // namespace tokki::print::hoshimi
