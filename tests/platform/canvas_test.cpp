#include "platform/canvas.h"
#include "testing/recordingcanvas.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

// The images a PDF holds, as poppler's pdfimages lists and extracts them:
// the list's lines and the first image as stored.
struct StoredImage {
    QStringList list;
    QImage image;
};

StoredImage DrawIntoPdf(const QImage& image) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QPainter painter(&writer);
        platform::PainterCanvas canvas(painter, 600, 600);
        canvas.StretchDraw(QRect(100, 100, image.width() * 4, image.height() * 4), image);
    }
    StoredImage stored;
    QProcess list;
    list.start("pdfimages", {"-list", pdf});
    list.waitForFinished();
    stored.list = QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n');
    QProcess extract;
    extract.start("pdfimages", {"-png", pdf, dir.filePath("img")});
    extract.waitForFinished();
    stored.image = QImage(dir.filePath("img-000.png"));
    return stored;
}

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

TEST(PainterCanvasTest, TextDrawnAgainLooksAsTheFirstTime) {
    // A text drawn a second time in a font is drawn from its shaping of the
    // first time: the same pixels at the same place. Mixed widths, a
    // leading blank, a character from a fallback font, an underline.
    const struct {
        QString text;
        platform::FontStyles styles;
    } cases[] = {
        {QStringLiteral("認定調査票(特記事項)"), {}},
        {QStringLiteral(" 1-10 洗身、1-11 つめ切り、"), {}},
        {QStringLiteral("杖を使用☃する"), {}},
        {QStringLiteral("※ 本用紙に収まらない場合"), {.bold = true}},
        {QStringLiteral("下線の見出し"), {.underline = true}},
    };
    for (const auto& c : cases) {
        const auto draw = [&](int times) {
            return Draw([&](platform::Canvas& canvas) {
                canvas.SetFont(QStringLiteral("ＭＳ Ｐ明朝"), 10, c.styles);
                // The earlier drawings land off the image.
                for (int i = 1; i < times; ++i)
                    canvas.TextOut(20, -500, c.text);
                canvas.TextOut(20, 50, c.text);
            });
        };
        const QImage once = draw(1);
        ASSERT_FALSE(InkBounds(once).isEmpty()) << c.text.toStdString();
        EXPECT_EQ(draw(2), once) << c.text.toStdString();
        EXPECT_EQ(draw(3), once) << c.text.toStdString();
    }
}

// A 10-point text cell at (100, 40) on a grey ground of 600 dpi; the
// character "一" leaves the corners of its cell free.
QImage DrawOnGrey(const std::function<void(platform::Canvas&)>& paint) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    image.fill(QColor(160, 160, 160));
    {
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 600, 600);
        canvas.SetFont(QStringLiteral("ＭＳ 明朝"), 10);
        paint(canvas);
    }
    return image;
}

TEST(PainterCanvasTest, SolidBrushFillsEachTextCellAndClearBrushLeavesTheGround) {
    const QColor grey(160, 160, 160);
    struct Case {
        const char* name;
        std::function<void(platform::Canvas&)> text;
    };
    const Case cases[] = {
        {"TextOut", [](platform::Canvas& c) { c.TextOut(100, 40, QStringLiteral("一一")); }},
        {"TextOutEach",
         [](platform::Canvas& c) {
             c.TextOutEach(QStringLiteral("一一"), {100, 183}, 40);
         }},
    };
    for (const Case& k : cases) {
        const QImage solid = DrawOnGrey([&](platform::Canvas& c) {
            c.SetBrush(Qt::white, false);
            k.text(c);
        });
        const QImage clear = DrawOnGrey([&](platform::Canvas& c) {
            c.SetBrush(Qt::white, true);
            k.text(c);
        });
        // 10 points at 600 dpi: cells of about 83 pixels, two side by side.
        for (const QPoint inside : {QPoint(104, 44), QPoint(250, 44), QPoint(104, 118)}) {
            EXPECT_EQ(QColor(solid.pixel(inside)), QColor(Qt::white)) << k.name;
            EXPECT_EQ(QColor(clear.pixel(inside)), grey) << k.name;
        }
        for (const QPoint outside : {QPoint(96, 44), QPoint(104, 36), QPoint(275, 44)}) {
            EXPECT_EQ(QColor(solid.pixel(outside)), grey) << k.name;
        }
        // The character itself is drawn on both grounds.
        EXPECT_FALSE(InkBounds(solid).isEmpty()) << k.name;
        EXPECT_FALSE(InkBounds(clear).isEmpty()) << k.name;
    }
}

// On a blank page a white ground is painted only where something was drawn
// before; the page must come out exactly as when every ground is painted.
TEST(PainterCanvasTest, BlankPageGivesTheSamePixelsAsPaintingEveryGround) {
    struct Case {
        const char* name;
        std::function<void(platform::Canvas&)> draw;
    };
    const auto text = [](platform::Canvas& c, int x, int y) {
        c.SetBrush(Qt::white, false);
        c.TextOutEach(QStringLiteral("一二三"), {x, x + 83, x + 180}, y);
    };
    const Case cases[] = {
        {"text on nothing", [&](platform::Canvas& c) { text(c, 100, 40); }},
        {"text over a line drawn before",
         [&](platform::Canvas& c) {
             c.SetPen(Qt::black, 3, platform::PenStyle::Solid);
             c.Line(50, 80, 500, 80);
             text(c, 100, 40);
         }},
        {"text over a frame and a dotted rule",
         [&](platform::Canvas& c) {
             c.SetBrush(Qt::white, true);
             c.SetPen(Qt::black, 2, platform::PenStyle::Solid);
             c.Rectangle(QRect(90, 30, 300, 60));
             c.SetPen(Qt::black, 1, platform::PenStyle::Dot);
             c.Line(50, 120, 500, 120);
             text(c, 100, 40);
         }},
        {"text over a black box and text",
         [&](platform::Canvas& c) {
             c.SetBrush(Qt::black, false);
             c.FillRect(QRect(150, 60, 40, 40));
             c.SetBrush(Qt::white, true);
             c.TextOut(230, 50, QStringLiteral("下"));
             text(c, 100, 40);
         }},
        {"text over an image",
         [&](platform::Canvas& c) {
             QImage grey(10, 10, QImage::Format_RGB32);
             grey.fill(QColor(90, 90, 90));
             c.StretchDraw(QRect(260, 20, 60, 100), grey);
             text(c, 100, 40);
         }},
        {"a grey ground is painted on nothing too",
         [&](platform::Canvas& c) {
             c.SetBrush(QColor(200, 200, 200), false);
             c.TextOutEach(QStringLiteral("一二"), {100, 183}, 40);
             c.TextOut(300, 40, QStringLiteral("三"));
         }},
    };
    for (const Case& k : cases) {
        const auto page = [&](bool blank) {
            return Draw([&](platform::Canvas& c) {
                if (blank)
                    c.BeginBlankPage();
                k.draw(c);
            });
        };
        EXPECT_EQ(page(true), page(false)) << k.name;
    }
}

// The runs of dark and light pixels along row y from x = from to x = to.
struct Runs {
    std::vector<int> dark, light;
};
Runs RunsAlong(const QImage& image, int y, int from, int to) {
    Runs runs;
    bool dark = qGray(image.pixel(from, y)) < 128;
    int length = 0;
    for (int x = from; x < to; ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (d != dark) {
            (dark ? runs.dark : runs.light).push_back(length);
            dark = d;
            length = 0;
        }
        ++length;
    }
    return runs;
}

TEST(PainterCanvasTest, DottedRuleHasThePreviewsDotsInMillimetresOnEveryDevice) {
    // The preview draws dots and gaps of one pixel at 96 dpi: 0.265 mm.
    for (const double dpi : {96.0, 300.0, 600.0, 1200.0}) {
        const double previewPixel = dpi / 96;
        QImage image(1200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            platform::PainterCanvas canvas(painter, dpi, dpi);
            canvas.SetPen(Qt::black, 1, platform::PenStyle::Dot);
            canvas.Line(0, 60, 1200, 60);
        }
        // Thick enough: at least one preview pixel across.
        int thickness = 0;
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(0, y)) < 128)
                ++thickness;
        EXPECT_GE(thickness, std::floor(previewPixel)) << dpi;
        EXPECT_LE(thickness, std::ceil(previewPixel) + 1) << dpi;

        const Runs runs = RunsAlong(image, 60, 0, 1150);
        ASSERT_GE(runs.dark.size(), 5u) << dpi;
        // Dots and gaps of one preview pixel: each within a device pixel,
        // and a dot with its gap two preview pixels on average.
        double dots = 0, gaps = 0;
        for (size_t i = 1; i + 1 < runs.dark.size(); ++i) {
            EXPECT_NEAR(runs.dark[i], previewPixel, 1.0) << dpi << " dot " << i;
            dots += runs.dark[i];
        }
        for (size_t i = 1; i + 1 < runs.light.size(); ++i) {
            EXPECT_NEAR(runs.light[i], previewPixel, 1.0) << dpi << " gap " << i;
            gaps += runs.light[i];
        }
        EXPECT_NEAR(dots / (runs.dark.size() - 2) + gaps / (runs.light.size() - 2),
                    2 * previewPixel, 0.2)
            << dpi;
    }
}

TEST(PainterCanvasTest, WiderDottedPenKeepsItsWidthAndTheDotLength) {
    QImage image(600, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 600, 600);
        canvas.SetPen(Qt::black, 12, platform::PenStyle::Dot);
        canvas.Line(0, 60, 600, 60);
    }
    int thickness = 0;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(0, y)) < 128)
            ++thickness;
    EXPECT_NEAR(thickness, 12, 1);
    const Runs runs = RunsAlong(image, 60, 0, 580);
    ASSERT_GE(runs.dark.size(), 5u);
    EXPECT_NEAR(runs.dark[2], 6.25, 1.0);
    EXPECT_NEAR(runs.light[2], 6.25, 1.0);
}

TEST(CanvasTest, CharacterOutsideTheBasicPlaneIsDrawnWhole) {
    // 𠮷 is a surrogate pair: two UTF-16 units, one character.
    const QString text = QStringLiteral("吉𠮷野");
    ASSERT_EQ(text.size(), 4);
    platform::RecordingCanvas canvas(600);
    canvas.TextOutEach(text, {10, 20, 25, 30}, 5);
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.Texts(), (QStringList{"吉", "𠮷", "野"}));
    EXPECT_EQ(canvas.calls[1].x, 20);
    EXPECT_EQ(canvas.calls[2].x, 30);

    // On a device the pair makes the same marks as a text call of its own,
    // not two replacement marks.
    const QImage each = Draw([&](platform::Canvas& c) {
        c.TextOutEach(text, {20, 120, 170, 220}, 50);
    });
    const QImage whole = Draw([&](platform::Canvas& c) {
        c.TextOut(20, 50, QStringLiteral("吉"));
        c.TextOut(120, 50, QStringLiteral("𠮷"));
        c.TextOut(220, 50, QStringLiteral("野"));
    });
    const QRect pairCell(120, 0, 100, each.height());
    const QRect a = InkBounds(each.copy(pairCell));
    const QRect b = InkBounds(whole.copy(pairCell));
    EXPECT_LE(std::abs(a.left() - b.left()), 2);
    EXPECT_LE(std::abs(a.right() - b.right()), 2);
    EXPECT_LE(std::abs(a.top() - b.top()), 2);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
}

} // namespace
} // namespace tokki::test

namespace tokki::test {

// A black-on-white image goes into a PDF as one bit a pixel, black where it
// is darker than mid-grey, whatever its width; an image in colour is stored
// whole (never as JPEG).
TEST(PainterCanvasTest, GreyImagesGoIntoAPdfAsOneBitAndColourOnesWhole) {
    const int greys[] = {0, 127, 128, 255, 64, 200, 255, 0, 130, 10, 255, 127, 128};
    for (const int width : {13, 16, 7}) {
        QImage grey(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const int v = greys[(x + 5 * y) % 13];
                grey.setPixel(x, y, qRgb(v, v, v));
            }
        const StoredImage stored = DrawIntoPdf(grey);
        ASSERT_GE(stored.list.size(), 3) << stored.list.join('\n').toStdString();
        const QStringList columns = stored.list[2].simplified().split(' ');
        // page num type width height color comp bpc enc ...
        ASSERT_GE(columns.size(), 9);
        EXPECT_EQ(columns[3], QString::number(width));
        EXPECT_EQ(columns[7], "1") << stored.list[2].toStdString();
        ASSERT_EQ(stored.image.size(), grey.size());
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const bool dark = qGray(grey.pixel(x, y)) < 128;
                EXPECT_EQ(qGray(stored.image.pixel(x, y)) < 128, dark)
                    << "width " << width << " at " << x << "," << y;
            }
    }

    QImage colour(5, 2, QImage::Format_RGB32);
    colour.fill(qRgb(200, 30, 30));
    const StoredImage stored = DrawIntoPdf(colour);
    ASSERT_GE(stored.list.size(), 3);
    const QStringList columns = stored.list[2].simplified().split(' ');
    ASSERT_GE(columns.size(), 9);
    EXPECT_EQ(columns[7], "8") << stored.list[2].toStdString();
    EXPECT_NE(columns[8], "jpeg") << stored.list[2].toStdString();
    ASSERT_EQ(stored.image.size(), colour.size());
    EXPECT_EQ(stored.image.pixel(2, 1), qRgb(200, 30, 30));
}

} // namespace tokki::test
