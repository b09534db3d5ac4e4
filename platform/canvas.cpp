#include "platform/canvas.h"

#include "platform/fonts.h"
#include "platform/textmeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace tokki::platform {
namespace {

// UTF-16 units of the character at i: 2 for a surrogate pair.
qsizetype CharacterLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Calls f(first unit, length) for every character of the text that has a
// place in xs.
template <typename F> void ForEachCharacter(const QString& text, const std::vector<int>& xs, F f) {
    const qsizetype units = std::min(text.size(), static_cast<qsizetype>(xs.size()));
    for (qsizetype i = 0; i < units;) {
        const qsizetype length = CharacterLength(text, i);
        f(i, length);
        i += length;
    }
}

} // namespace

void Canvas::TextOutEach(const QString& characters, const std::vector<int>& xs, int y) {
    ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype length) {
        TextOut(xs[static_cast<size_t>(i)], y, characters.mid(i, length));
    });
}

PainterCanvas::PainterCanvas(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY)
    : painter_(painter), dpiX_(pixelsPerInchX), dpiY_(pixelsPerInchY) {}

void PainterCanvas::SetFont(const QString& name, int pointSize, FontStyles styles) {
    // A device that reports another resolution than the one the form
    // computes with still gets the character height the form expects.
    QFont font =
        MakeFont(name, pointSize, styles.bold, styles.italic, styles.underline, styles.strikeOut);
    const int deviceDpi = painter_.device()->logicalDpiY();
    if (deviceDpi > 0 && deviceDpi != qRound(dpiY_))
        font.setPointSizeF(pointSize * dpiY_ / deviceDpi);
    painter_.setFont(font);
    const QFontMetricsF metrics(font, painter_.device());
    ascent_ = metrics.ascent();
    cellHeight_ = metrics.height(); // ascent and descent
    rawFont_ = QRawFont::fromFont(font);
    if (rawFont_.isValid())
        rawFont_.setPixelSize(pointSize * dpiY_ / 72.0);
}

void PainterCanvas::SetPen(const QColor& color, int width, PenStyle style) {
    QPen pen(color, width, Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    if (style == PenStyle::Dot) {
        // Dots and gaps as long as the preview draws them, one preview pixel
        // each, and never thinner than a preview pixel: one device pixel of
        // a 600 dpi printer would be a faint hairline of dots.
        const double previewPixel = dpiX_ / kPreviewPixelsPerInch;
        const double penWidth = std::max(static_cast<double>(width), previewPixel);
        pen.setWidthF(penWidth);
        // The pattern counts in pen widths.
        pen.setDashPattern({previewPixel / penWidth, previewPixel / penWidth});
    }
    painter_.setPen(pen);
}

void PainterCanvas::SetBrush(const QColor& color, bool clear) {
    painter_.setBrush(clear ? QBrush(Qt::NoBrush) : QBrush(color));
}

bool PainterCanvas::BrushIsSolid() const {
    return painter_.brush().style() != Qt::NoBrush;
}

void PainterCanvas::FillCell(double x, double y, const QString& text) {
    const double width = QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
    painter_.fillRect(QRectF(x, y, width, cellHeight_), painter_.brush());
}

void PainterCanvas::TextOut(int x, int y, const QString& text) {
    if (BrushIsSolid())
        FillCell(x, y, text);
    painter_.drawText(QPointF(x, y + ascent_), text);
}

void PainterCanvas::TextOutEach(const QString& characters, const std::vector<int>& xs, int y) {
    if (BrushIsSolid()) {
        ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype length) {
            FillCell(xs[static_cast<size_t>(i)], y, characters.mid(i, length));
        });
    }
    // One glyph run a line instead of a text call a character: the same
    // places, far less work for the PDF and printer engines. The font gives
    // one glyph for each character, a surrogate pair included.
    positions_.clear();
    ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype) {
        positions_.append(QPointF(xs[static_cast<size_t>(i)], y + ascent_));
    });
    const qsizetype units = std::min(characters.size(), static_cast<qsizetype>(xs.size()));
    glyphs_ = rawFont_.isValid() ? rawFont_.glyphIndexesForString(characters.left(units))
                                 : QVector<quint32>();
    if (glyphs_.size() == positions_.size() && !glyphs_.contains(0u)) {
        QGlyphRun run;
        run.setRawFont(rawFont_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    // A character the font lacks needs the fallback fonts of drawText.
    ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype length) {
        painter_.drawText(QPointF(xs[static_cast<size_t>(i)], y + ascent_),
                          characters.mid(i, length));
    });
}

double PainterCanvas::TextWidth(const QString& text) {
    return QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
}

void PainterCanvas::Line(int x1, int y1, int x2, int y2) {
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::Rectangle(const QRect& rect) {
    painter_.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PainterCanvas::FillRect(const QRect& rect) {
    painter_.fillRect(rect, painter_.brush());
}

void PainterCanvas::StretchDraw(const QRect& rect, const QImage& image) {
    painter_.drawImage(rect, image);
}

} // namespace tokki::platform
