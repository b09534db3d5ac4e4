// The digit images read back by machine, as the municipality's reader does:
// drawn into their printed cells at 300 dpi, each cell's inside cut out and
// set side by side, then read by tesseract with only digits allowed.

#include "platform/canvas.h"
#include "print/common/devicecoords.h"
#include "print/common/digitimages.h"
#include "testing/recordingcanvas.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tokki::print {
namespace {

constexpr double kDpi = 300;

// Reads the digits of an image; empty when tesseract is missing.
QString ReadDigits(const QImage& image, const QString& folder) {
    // Each call overwrites the same file, so a folder must not serve two reads at once.
    const QString path = folder + QStringLiteral("/row.png");
    image.save(path);
    QProcess ocr;
    // The dash sends the result to standard output instead of a file, and page mode 7 takes the
    // picture as a single line of text.
    ocr.start(QStringLiteral("tesseract"),
              {path, QStringLiteral("-"), QStringLiteral("--psm"), QStringLiteral("7"),
               QStringLiteral("-c"), QStringLiteral("tessedit_char_whitelist=0123456789")});
    // If the program cannot start, this returns at once and the output read below is empty.
    ocr.waitForFinished(60000);
    // Line ends, page ends and blanks that the gaps between the cells may cause are removed, so
    // only the digits are compared.
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified().remove(u' ');
}

// A sheet strip with the digits drawn into cells as a form draws them.
QImage DrawRow(const QString& digits, const DigitCells& cells, bool blank, QRect* cellInside,
               DeviceCoords* used) {
    QImage page(1400, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    platform::PainterCanvas canvas(painter, kDpi, kDpi);
    DeviceCoords coords;
    coords.pxPerMmX = kDpi / 25.4;
    coords.pxPerMmY = kDpi / 25.4;
    canvas.SetPen(Qt::black, 3, platform::PenStyle::Solid);
    canvas.SetBrush(Qt::white, true);
    // The frames are filled white, so they must come before the digit images; drawn afterwards
    // they would cover them.
    for (int i = 0; i < digits.size(); ++i)
        canvas.Rectangle(
            coords.ToDeviceRect(2 + i * cells.pitch, 2, 2 + i * cells.pitch + 5.4, 2 + 6.7));
    DrawDigitImages(canvas, coords, digits, 2, 2, blank, cells);
    painter.end();
    *cellInside = coords.ToDeviceRect(2 + cells.dx, 2 + cells.dy, 2 + cells.dx + cells.size,
                                      2 + cells.dy + cells.size);
    *used = coords;
    return page;
}

// Each cell's inside, side by side with a white gap.
QImage CutCells(const QImage& page, const QRect& first, int count, double pitchPx) {
    // The gap stands before, between and after the cells and also above and below. Ten cells 51
    // pixels wide give a gap of 25 and a row of 10 × 76 + 25 = 785 pixels.
    const int gap = first.width() / 2;
    QImage row(count * (first.width() + gap) + gap, first.height() + 2 * gap, QImage::Format_RGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    for (int i = 0; i < count; ++i) {
        // The offset is rounded from the full distance and not summed from rounded steps. At a
        // pitch of 6.65 mm, 78.54 pixels, cell 9 starts 707 pixels on, where nine steps of 79
        // would give 711.
        const QRect cell = first.translated(qRound(i * pitchPx), 0);
        painter.drawImage(QPoint(gap + i * (first.width() + gap), gap), page.copy(cell));
    }
    return row;
}

TEST(DigitImages, ReadBackFromTheirCells) {
    // Stops here with a clear message, since a missing program would otherwise show up only as an
    // empty reading.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        << "tesseract-ocr is installed by scripts/setup.sh";
    QTemporaryDir dir;
    for (const DigitCells* cells : {&kDigitCells0404, &kDigitCells0408}) {
        QRect inside;
        DeviceCoords coords;
        const QImage page = DrawRow(QStringLiteral("0123456789"), *cells, false, &inside, &coords);
        const QImage row = CutCells(page, inside, 10, cells->pitch * coords.pxPerMmX);
        EXPECT_EQ(ReadDigits(row, dir.path()), QStringLiteral("0123456789"))
            << "pitch " << cells->pitch;
    }
}

TEST(DigitImages, FormNumbersReadBack) {
    QTemporaryDir dir;
    for (const QString& number : {QStringLiteral("0404"), QStringLiteral("0408")}) {
        const QImage& image = FormNumberImage(number);
        EXPECT_EQ(image.size(), QSize(497, 165));
        // Stretched to 13.7 × 4.2 mm at 300 dpi, on white with a margin.
        const QImage small = image.scaled(qRound(13.7 / 25.4 * kDpi), qRound(4.2 / 25.4 * kDpi),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The scaled image is 162 × 50 pixels, so the framed one is 222 × 110 with 30 pixels of
        // white on each side.
        QImage framed(small.width() + 60, small.height() + 60, QImage::Format_RGB32);
        framed.fill(Qt::white);
        // The temporary painter ends with this statement, before the image is saved for reading.
        QPainter(&framed).drawImage(30, 30, small);
        EXPECT_EQ(ReadDigits(framed, dir.path()), number);
    }
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(DigitImage(d).size(), QSize(136, 165));
}

TEST(DigitImages, BlankLeadingZerosAndNonDigits) {
    struct Case {
        QString text;
        bool blank;
        QList<int> drawnPlaces; // places (from 0) that get an image
    } const cases[] = {
        {QStringLiteral("0000123456"), false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {QStringLiteral("0000123456"), true, {4, 5, 6, 7, 8, 9}},
        {QStringLiteral("0000000000"), true, {}},
        {QStringLiteral("1020"), true, {0, 1, 2, 3}},
        {QStringLiteral(" 12 "), false, {0, 1}},
        {QStringLiteral("1a3"), false, {0, 2}},
        {QStringLiteral("0-5"), true, {2}},
        {QString(), false, {}},
    };
    // Surrounding spaces are dropped before places are counted, so " 12 " fills places 0 and 1. A
    // character inside the text that is no digit keeps its place empty, and zeros are blanked only
    // before the first other digit, so "1020" stays whole.
    for (const Case& c : cases) {
        platform::RecordingCanvas canvas(kDpi);
        DeviceCoords coords;
        coords.pxPerMmX = kDpi / 25.4;
        coords.pxPerMmY = kDpi / 25.4;
        DrawDigitImages(canvas, coords, c.text, 10, 20, c.blank, kDigitCells0404);
        QList<int> places;
        for (const auto& call : canvas.calls) {
            ASSERT_EQ(call.kind, platform::RecordingCanvas::Kind::Image);
            const double leftMm = call.rect.left() / coords.pxPerMmX;
            // Turns a left edge back into a place: the first image starts 0.5 mm inside the cell
            // at 10 mm and each next one 6.65 mm further, so 37.1 mm gives place 4. Rounding
            // absorbs the pixel grid.
            places.append(qRound((leftMm - 10.5) / 6.65));
            EXPECT_NEAR(call.rect.top() / coords.pxPerMmY, 21.0, 0.1);
            EXPECT_NEAR(call.rect.width() / coords.pxPerMmX, 4.3, 0.1);
        }
        EXPECT_EQ(places, c.drawnPlaces) << c.text.toStdString();
    }
}

} // namespace
} // namespace tokki::print
