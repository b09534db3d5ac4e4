// Draws pages of form 0404 from a survey data file into PNG pictures, to
// look at them beside the sheet's measurements:
//   tokki_form0404gallery DATAFILE OUTFOLDER [DPI]
// Page n goes to OUTFOLDER/page<n>.png at DPI pixels per inch (the screen's
// 96 by default), drawn as the preview draws it.
#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/printdata.h"
#include "print/form0404/form0404sheet.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "tokki_form0404gallery DATAFILE OUTFOLDER [DPI]\n");
        return 2;
    }
    const double dpi = argc > 3 ? std::atof(argv[3]) : 96.0;
    tokki::platform::TextMeasurer measurer(96);
    tokki::print::form0404::Form0404Sheet layout(measurer, 96 / 25.4);
    if (!layout.ReadRecord(tokki::print::ReadSurveyFile(QString::fromLocal8Bit(argv[1]))))
        std::fprintf(stderr, "reading failed\n");
    layout.LayOutBoxes();
    tokki::print::DrawTarget target;
    target.pxPerMmX = target.pxPerMmY = dpi / 25.4;
    for (int page = 1; page <= layout.PageCount; ++page) {
        QImage image(static_cast<int>(std::lround(210 * dpi / 25.4)),
                     static_cast<int>(std::lround(297 * dpi / 25.4)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        tokki::platform::PainterCanvas canvas(painter, dpi, dpi);
        layout.DrawPage(page, canvas, target);
        painter.end();
        image.save(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/page%1.png").arg(page));
    }
    std::printf("%d pages\n", layout.PageCount);
    return 0;
}
