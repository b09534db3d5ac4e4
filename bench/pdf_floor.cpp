// The floor of a print program's --pdf: a bare Qt program that draws the
// program's own page contents (written by record_pages) into an A4 PDF at
// 600 dpi, one QPainter call an item: a text with drawText, a line of
// characters as one glyph run at the characters' own places, every line,
// rectangle and image as it is. Nothing of ours is linked: what it costs is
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
    QRawFont raw;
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

// Made the first time a font draws a line of characters.
const QRawFont& RawFont(Font& font, double dpi) {
    if (!font.raw.isValid()) {
        font.raw = QRawFont::fromFont(font.font);
        font.raw.setPixelSize(font.font.pointSizeF() * dpi / 72.0);
    }
    return font.raw;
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

// The characters of a run, each with the place of its cell (a surrogate
// pair is one character at the place of its first unit).
void DrawRun(QPainter& painter, Font& font, const PageItem& item, double dpi) {
    const qsizetype units = std::min(item.text.size(), item.xs.size());
    QList<QPointF> positions;
    QString characters = item.text.left(units);
    for (qsizetype i = 0; i < units; ++i) {
        positions.append(QPointF(item.xs[i], item.y + font.ascent));
        if (characters[i].isHighSurrogate() && i + 1 < units && characters[i + 1].isLowSurrogate())
            ++i;
    }
    if (positions.isEmpty())
        return;
    const QRawFont& raw = RawFont(font, dpi);
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    if (glyphs.size() == positions.size() && !glyphs.contains(0u)) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    // A character the font lacks: drawText finds it in another font.
    qsizetype place = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const bool pair =
            characters[i].isHighSurrogate() && i + 1 < units && characters[i + 1].isLowSurrogate();
        painter.drawText(positions[place++], characters.mid(i, pair ? 2 : 1));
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
    for (size_t page = 0; page < contents.pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const PageItem& item : contents.pages[page]) {
            switch (item.kind) {
            case PageItem::Kind::Text:
            case PageItem::Kind::Run: {
                Font& font = fonts[static_cast<size_t>(item.font)];
                painter.setFont(font.font);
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
                if (item.kind == PageItem::Kind::Text)
                    painter.drawText(QPointF(item.x, item.y + font.ascent), item.text);
                else
                    DrawRun(painter, font, item, contents.dpi);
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
