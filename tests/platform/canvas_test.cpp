#include "platform/canvas.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

QImage Draw(const std::function<void(platform::Canvas&)>& paint) {
    QImage image(2000, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 600, 600);
        canvas.SetFont(QStringLiteral("ＭＳ Ｐ明朝"), 10);
        paint(canvas);
    }
    return image;
}

// The bounds of the dark pixels.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(PainterCanvasTest, DrawingALineAtOnceEqualsOneCallPerCharacter) {
    // The second text has a character the font lacks, drawn from a fallback font.
    for (const QString& text :
         {QStringLiteral("右上肢に麻痺、(1-1)Ｂｅｄ。"), QStringLiteral("杖を使用☃する")}) {
        std::vector<int> xs;
        for (qsizetype i = 0; i < text.size(); ++i)
            xs.push_back(20 + 100 * static_cast<int>(i));
        const QImage atOnce = Draw([&](platform::Canvas& c) { c.TextOutEach(text, xs, 50); });
        const QImage oneByOne = Draw([&](platform::Canvas& c) {
            for (qsizetype i = 0; i < text.size(); ++i)
                c.TextOut(xs[static_cast<size_t>(i)], 50, QString(text[i]));
        });
        // The same glyphs at the same places; the rasteriser may shade edge
        // pixels a little differently.
        const QRect inkA = InkBounds(atOnce);
        const QRect inkB = InkBounds(oneByOne);
        ASSERT_FALSE(inkA.isEmpty());
        EXPECT_LE(std::abs(inkA.left() - inkB.left()), 2) << text.toStdString();
        EXPECT_LE(std::abs(inkA.right() - inkB.right()), 2) << text.toStdString();
        EXPECT_LE(std::abs(inkA.top() - inkB.top()), 2) << text.toStdString();
        EXPECT_LE(std::abs(inkA.bottom() - inkB.bottom()), 2) << text.toStdString();
        for (size_t i = 0; i < xs.size(); ++i) {
            const QRect cell(xs[i], 0, 100, atOnce.height());
            const QRect a = InkBounds(atOnce.copy(cell));
            const QRect b = InkBounds(oneByOne.copy(cell));
            EXPECT_LE(std::abs(a.left() - b.left()), 2) << text.toStdString() << " " << i;
            EXPECT_LE(std::abs(a.top() - b.top()), 2) << text.toStdString() << " " << i;
            EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2) << text.toStdString() << " " << i;
        }
    }
}

} // namespace
} // namespace tokki::test
