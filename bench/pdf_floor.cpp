// The floor of a print program's --pdf: a bare Qt program that draws the
// program's own page contents (written by record_pages) into an A4 PDF at
// 600 dpi, one QPainter call an item: every text and line of characters as
// one glyph run with the glyphs and places the program's fonts give them,
// every line, rectangle and image as it is. Nothing of ours is linked: what it costs is
// what Qt costs to make that PDF, so a program is measured against it.
//
//   pdf_floor CONTENTS OUT.pdf

#include "pagecontents.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using tokki::bench::PageContents;
using tokki::bench::PageItem;

// A font as the painter and the glyph runs take it, with the place of the
// base line below the top of a cell.
struct Font {
    QFont font;
    std::vector<QRawFont> raws; // by size
    double ascent = 0;
    double height = 0;
};

// Kerning off and no hinting, as the programs draw: the widths of a line
// are the sums of its characters' widths.
std::vector<Font> MakeFonts(const PageContents& contents, QPaintDevice& device) {
    std::vector<Font> fonts;
    for (const tokki::bench::ContentsFont& f : contents.fonts) {
        Font made;
        made.font = QFont(f.family);
        made.font.setPointSizeF(f.pointSize);
        made.font.setBold(f.bold);
        made.font.setItalic(f.italic);
        made.font.setUnderline(f.underline);
        made.font.setStrikeOut(f.strikeOut);
        made.font.setKerning(false);
        made.font.setStyleStrategy(QFont::PreferAntialias);
        made.font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(made.font, &device);
        made.ascent = metrics.ascent();
        made.height = metrics.height();
        fonts.push_back(std::move(made));
    }
    return fonts;
}

// Made the first time a font draws glyphs at a size.
const QRawFont& RawFont(Font& font, double pixelSize) {
    for (const QRawFont& raw : font.raws)
        if (raw.pixelSize() == pixelSize)
            return raw;
    QRawFont raw = QRawFont::fromFont(font.font);
    raw.setPixelSize(pixelSize);
    font.raws.push_back(raw);
    return font.raws.back();
}

QPen PenOf(const PageItem& item, double dpi) {
    QPen pen(item.penColor, item.penWidth, Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    if (item.penDotted) {
        // Dots and gaps of one screen pixel (1/96 inch), at least that wide.
        const double dot = dpi / 96.0;
        const double width = std::max(static_cast<double>(item.penWidth), dot);
        pen.setWidthF(width);
        pen.setDashPattern({dot / width, dot / width});
    }
    return pen;
}

// A text or a line of characters: one glyph run at the places recorded, or
// where the font lacks a character, drawText, which finds it in another
// font (a line of characters then a call a character, at its cell).
void DrawText(QPainter& painter, Font& font, const PageItem& item) {
    if (!item.glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(RawFont(font, item.glyphPixelSize));
        run.setGlyphIndexes(item.glyphs);
        run.setPositions(item.positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    if (item.kind == PageItem::Kind::Text) {
        painter.drawText(QPointF(item.x, item.y + font.ascent), item.text);
        return;
    }
    const qsizetype units = std::min(item.text.size(), item.xs.size());
    for (qsizetype i = 0; i < units; ++i) {
        const bool pair =
            item.text[i].isHighSurrogate() && i + 1 < units && item.text[i + 1].isLowSurrogate();
        painter.drawText(QPointF(item.xs[i], item.y + font.ascent), item.text.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: pdf_floor CONTENTS OUT.pdf\n");
        return 2;
    }
    PageContents contents;
    if (!tokki::bench::ReadPageContents(args[0], contents)) {
        std::fprintf(stderr, "pdf_floor: cannot read '%s'\n", qPrintable(args[0]));
        return 2;
    }
    QPdfWriter writer(args[1]);
    writer.setTitle(contents.title);
    writer.setCreator(QStringLiteral("tokki"));
    writer.setResolution(qRound(contents.dpi));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return 1;
    std::vector<Font> fonts = MakeFonts(contents, writer);
    const QColor white(Qt::white);
    int currentFont = -1;
    for (size_t page = 0; page < contents.pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const PageItem& item : contents.pages[page]) {
            switch (item.kind) {
            case PageItem::Kind::Text:
            case PageItem::Kind::Run: {
                Font& font = fonts[static_cast<size_t>(item.font)];
                if (item.font != currentFont) {
                    painter.setFont(font.font);
                    currentFont = item.font;
                }
                painter.setPen(QPen(item.penColor));
                // A ground other than the white of the sheet.
                if (!item.brushClear && item.brushColor != white) {
                    const double right =
                        item.kind == PageItem::Kind::Text || item.xs.isEmpty()
                            ? item.x +
                                  QFontMetricsF(font.font, &writer).horizontalAdvance(item.text)
                            : item.xs.back() + font.height;
                    painter.fillRect(QRectF(item.x, item.y, right - item.x, font.height),
                                     item.brushColor);
                }
                DrawText(painter, font, item);
                break;
            }
            case PageItem::Kind::Line:
                painter.setPen(PenOf(item, contents.dpi));
                painter.drawLine(item.x, item.y, item.x2, item.y2);
                break;
            case PageItem::Kind::Rectangle:
                painter.setPen(PenOf(item, contents.dpi));
                painter.setBrush(item.brushClear ? QBrush(Qt::NoBrush) : QBrush(item.brushColor));
                painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
                break;
            case PageItem::Kind::FillRect:
                painter.fillRect(item.rect, item.brushColor);
                break;
            case PageItem::Kind::Image: {
                // A one-bit image is painted in black; any other whole,
                // never as lossy JPEG.
                const QImage& image = contents.images[static_cast<size_t>(item.image)];
                painter.setPen(QPen(Qt::black));
                painter.setRenderHint(QPainter::LosslessImageRendering,
                                      image.format() != QImage::Format_Mono);
                painter.drawImage(item.rect, image);
                break;
            }
            }
        }
    }
    return painter.end() ? 0 : 1;
}
