// Draws pages of the 星見市 form into PNG files to look at them: a long
// record with a general situation, on the preview's scale and on paper's.
//
//   tokki_hoshimigallery OUTPUT_FOLDER
#include "platform/textmeasurer.h"
#include "print/hoshimi/hoshimisheet.h"
#include "print/hoshimi/strokedigits.h"
#include "printfixtures.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>

using namespace tokki;

// Lays out one made-up record of sixty items and saves every page twice, at 96 dpi as the preview
// and at 200 dpi as a printer, then saves two images used by the form. The sheet is laid out once
// at 96 dpi, and only the draw target changes between the two scales. The output folder must exist
// already, since saving an image does not create it.
int main(int argc, char** argv) {
    // Set before QApplication, which chooses its platform when it is made; no display is needed
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tokki_hoshimigallery OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QStringList lines = test::RecordLines(
        60, QStringLiteral("居室内は伝い歩きで移動している。屋外は車いすを使用し、"
                           "家族が介助している。[改行]夜間は二回ほどトイレに起きる。"));
    lines[0] = test::HeaderLine(QStringLiteral("20200401"));
    platform::TextMeasurer measurer(96);
    print::hoshimi::HoshimiSheet layout(measurer, 96 / 25.4);
    // The boxes must exist before they are adjusted, and the adjustments must stand before
    // PrepareContents breaks the notes into lines.
    layout.SetupBoxes();
    layout.Settings.sw5 = true;
    layout.Boxes[2].Lines = 6;
    layout.Boxes[2].FontSize = 10;
    layout.Boxes[3].TabLength = 15;
    layout.PrepareContents(ParseSurveyFile(lines));
    layout.InsuredNumber = QStringLiteral("0012345678");
    layout.SetGeneralSituation({QStringLiteral("長男夫婦と同居。日中は独居となる。"),
                                QStringLiteral("住宅は二階建てで、居室は一階。玄関に段差がある。"),
                                QStringLiteral("電動ベッド、ポータブルトイレを使用。")});
    for (const double dpi : {96.0, 200.0}) {
        for (int page = 1; page <= layout.CountPages(); ++page) {
            print::DrawTarget target;
            if (dpi != 96.0)
                target.kind = print::DrawTarget::Kind::Printer;
            target.pxPerMmX = target.pxPerMmY = dpi / 25.4;
            // A4 in pixels: 794 by 1123 at 96 dpi, 1654 by 2339 at 200 dpi.
            QImage image(qRound(210 * target.pxPerMmX), qRound(297 * target.pxPerMmY),
                         QImage::Format_RGB32);
            // A new QImage has undefined pixels.
            image.fill(Qt::white);
            QPainter painter(&image);
            platform::PainterCanvas canvas(painter, dpi, dpi);
            layout.DrawPage(page, canvas, target);
            painter.end();
            image.save(out + QStringLiteral("hoshimi-%1dpi-page%2.png").arg(dpi).arg(page));
        }
    }
    print::hoshimi::HoshimiImage(QStringLiteral("imgRei")).save(out + QStringLiteral("imgRei.png"));
    print::hoshimi::EntryExampleImage(QSize(1654, 106))
        .save(out + QStringLiteral("strip-300dpi.png"));
    return 0;
}
