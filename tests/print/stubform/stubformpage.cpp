/*
 * Draws a frame and an image at millimetre positions converted for the target.
 */
#include "stubformpage.h"

#include "print/common/devicecoords.h"

#include <QImage>

namespace tokki::print::stubform {

void DrawPage(platform::Canvas& canvas, const DrawTarget& target) {
    const DeviceCoords mm = MakeDeviceCoords(target);
    canvas.SetPen(Qt::black, target.onPrinter() ? 5 : 1, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::white, true);
    canvas.Rectangle(mm.ToDeviceRect(10, 20, 60, 40));
    // The last two numbers are the far corner, so the image fills 10 by 10 mm.
    canvas.StretchDraw(mm.ToDeviceRect(70, 20, 80, 30),
                       QImage(QStringLiteral(":/stubform/mark.pbm")));
}

} // namespace tokki::print::stubform
