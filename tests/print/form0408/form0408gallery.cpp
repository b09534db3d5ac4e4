// Draws the pages of a survey data file on form 0408 as the preview shows
// them and saves each as a PNG, to look at the sheet:
//   tokki_form0408gallery DATAFILE OUTPREFIX [DPI [x_Bai y_Bai x_offset y_offset [sw1..sw5]]]
// OUTPREFIX-1.png, OUTPREFIX-2.png, ... are written. With --windows instead
// of DPI, the preview window and the settings dialog, enlarged to show the
// calibration, are saved as OUTPREFIX-window.png and OUTPREFIX-dialog.png.
#include "base/deployment.h"
#include "platform/canvas.h"
#include "platform/textfile.h"
#include "platform/textmeasurer.h"
#include "print/common/previewwindow.h"
#include "print/form0408/form0408form.h"
#include "print/form0408/form0408sheet.h"
#include "print/form0408/settingsdialog.h"
#include "testing/recordingprinters.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

// Renders a survey file by one of two routes. With --windows, the form, shell and preview window
// are built on a recording printer, and the live widgets are grabbed. Otherwise the sheet is used
// alone: its settings are filled from the arguments first, PrepareContents then lays out the
// record with them, and DrawPage paints each page up to PageCount into its own image. The exit
// code is 2 when arguments are missing or the shell cannot be created.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATAFILE OUTPREFIX [DPI [xBai yBai xOff yOff [sw..]]]\n",
                     argv[0]);
        return 2;
    }
    using namespace tokki;
    // With only two arguments the program's own name is compared instead, so no argument that was
    // not given is read.
    if (QString::fromLatin1(argv[3 < argc ? 3 : 0]) == QStringLiteral("--windows")) {
        const QString prefix = QString::fromLocal8Bit(argv[2]);
        platform::RecordingPrinters printers;
        printers.names = {QStringLiteral("PDF")};
        printers.defaultName = QStringLiteral("PDF");
        print::form0408::Form0408 form;
        print::PrintShell shell(form, printers, prefix + QStringLiteral("-folder/"));
        if (!shell.Create(QString::fromLocal8Bit(argv[1]), LaunchToken(), QSize(1280, 1024)))
            return 2;
        print::PreviewWindow window(shell);
        window.show();
        // Lets the pending show, layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        window.grab().save(prefix + QStringLiteral("-window.png"));
        print::form0408::Form0408SettingsDialog& dialog = form.Dialog(&window, shell);
        dialog.ShowCurrentSettings();
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(prefix + QStringLiteral("-dialog.png"));
        // At 480 pixels the height takes in the calibration controls, which start below the first
        // size of 257.
        dialog.resize(392, 480);
        QApplication::processEvents();
        dialog.grab().save(prefix + QStringLiteral("-dialog-enlarged.png"));
        return 0;
    }
    const double dpi = argc > 3 ? std::atof(argv[3]) : 96;
    // Text is measured at 96 dpi whatever DPI was asked for; only the target and the image scale
    // with it, so the line breaks stay the same.
    platform::TextMeasurer measurer(96);
    print::form0408::Form0408Sheet sheet(measurer, 96 / 25.4);
    // The four calibration values count only together; with fewer, all keep their defaults.
    if (argc > 7) {
        sheet.settings.x_Bai = std::atof(argv[4]);
        sheet.settings.y_Bai = std::atof(argv[5]);
        sheet.settings.x_offset = std::atof(argv[6]);
        sheet.settings.y_offset = std::atof(argv[7]);
    }
    bool* switches[] = {&sheet.settings.sw1, &sheet.settings.sw2, &sheet.settings.sw3,
                        &sheet.settings.sw4, &sheet.settings.sw5};
    // Switches not given keep their defaults: with argc 10, only sw1 and sw2 are set.
    for (int i = 0; i < 5 && 8 + i < argc; ++i)
        *switches[i] = std::atoi(argv[8 + i]) != 0;
    const platform::TextReadResult read = platform::ReadTextFile(QString::fromLocal8Bit(argv[1]));
    ParsedSurveyFile record = ParseSurveyFile(read.lines);
    record.fileRead = read.ok();
    sheet.PrepareContents(record);
    print::DrawTarget target;
    target.pxPerMmX = target.pxPerMmY = dpi / 25.4;
    for (int page = 1; page <= sheet.PageCount; ++page) {
        // An A4 page in pixels: at 96 dpi 794 by 1123.
        QImage image(std::lround(210 * dpi / 25.4), std::lround(297 * dpi / 25.4),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, dpi, dpi);
        sheet.DrawPage(page, canvas, target);
        // The painter must let go of the image before it is saved.
        painter.end();
        image.save(QStringLiteral("%1-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(page));
    }
    std::printf("%d pages\n", sheet.PageCount);
    return 0;
}
