/*
 * Draws the digit and form number images and stretches them into the cells of a form. DrawGlyphs
 * makes each image, and DigitImage and FormNumberImage keep what it made for the life of the
 * process. NamedImage picks one of them by name, while DrawDigitImages places a row of digits
 * through DeviceCoords.
 */
#include "print/common/digitimages.h"

#include "base/basehelpers.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <map>

namespace tokki::print {

namespace {

constexpr int kDigitWidth = 136;
constexpr int kNumberWidth = 497;
constexpr int kImageHeight = 165;

// Black glyphs of the Gothic face on white, their ink filling most of the
// image's height and centred in it.
QImage DrawGlyphs(const QString& text, int width) {
    QImage image(width, kImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = platform::MakePixelFont(QStringLiteral("ＭＳ ゴシック"), 100);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    // Digits 80 % of the height, as wide as they come, at most the width.
    double scale = 0.8 * kImageHeight / ink.height();
    // The width decides when the text would pass 90 % of it: for a number image that is 447.3 of
    // 497 pixels.
    if (ink.width() * scale > 0.9 * width)
        scale = 0.9 * width / ink.width();
    painter.translate(width / 2.0, kImageHeight / 2.0);
    painter.scale(scale, scale);
    // The painter applies these steps last to first: the ink's centre goes to the origin, is
    // scaled there, then moves to the image's centre.
    painter.translate(-ink.center());
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPointF(0, 0), text);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace

const QImage& DigitImage(int digit) {
    static const std::array<QImage, 10> images = [] {
        std::array<QImage, 10> made;
        for (int d = 0; d < 10; ++d)
            made[static_cast<size_t>(d)] = DrawGlyphs(QString::number(d), kDigitWidth);
        return made;
    }();
    // A number outside 0 to 9 gets the nearest digit's image.
    return images.at(static_cast<size_t>(std::clamp(digit, 0, 9)));
}

const QImage& FormNumberImage(const QString& number) {
    // Entries are never removed and a map does not move them, so a returned reference stays valid
    // when more are added.
    static std::map<QString, QImage> images;
    auto found = images.find(number);
    if (found == images.end())
        found = images.emplace(number, DrawGlyphs(number, kNumberWidth)).first;
    return found->second;
}

QImage NamedImage(const QString& name) {
    if (!name.startsWith(QStringLiteral("img")))
        return QImage();
    const QString rest = name.mid(3);
    if (rest.size() == 1 && rest[0] >= u'0' && rest[0] <= u'9')
        return DigitImage(rest[0].unicode() - u'0');
    if (rest == QStringLiteral("0404") || rest == QStringLiteral("0408"))
        return FormNumberImage(rest);
    return QImage();
}

void DrawDigitImages(platform::Canvas& canvas, const DeviceCoords& coords, const QString& text,
                     double x, double y, bool blankLeadingZeros, const DigitCells& cells) {
    const QString digits = TrimBlanks(text);
    bool leading = blankLeadingZeros;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        const QChar c = digits[k];
        // "007" shows only the 7, and "000" shows nothing at all.
        if (leading && c == u'0')
            continue;
        leading = false;
        if (c < u'0' || c > u'9')
            continue;
        // k also counts the characters passed over, so later digits keep their columns: with
        // kDigitCells0404 the third starts at x + 0.5 + 13.3 mm.
        const double left = x + cells.dx + k * cells.pitch;
        const double top = y + cells.dy;
        canvas.StretchDraw(coords.ToDeviceRect(left, top, left + cells.size, top + cells.size),
                           DigitImage(c.unicode() - u'0'));
    }
}

} // namespace tokki::print
