#include "platform/canvas.h"

#include "platform/fonts.h"
#include "platform/textmeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

namespace tokki::platform {

void Canvas::TextOutEach(const QString& characters, const std::vector<int>& xs, int y) {
    for (qsizetype i = 0; i < characters.size() && i < static_cast<qsizetype>(xs.size()); ++i)
        TextOut(xs[static_cast<size_t>(i)], y, QString(characters[i]));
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
    ascent_ = QFontMetricsF(font, painter_.device()).ascent();
    rawFont_ = QRawFont::fromFont(font);
    if (rawFont_.isValid())
        rawFont_.setPixelSize(pointSize * dpiY_ / 72.0);
}

void PainterCanvas::SetPen(const QColor& color, int width, PenStyle style) {
    QPen pen(color, width, style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
}

void PainterCanvas::SetBrush(const QColor& color, bool clear) {
    painter_.setBrush(clear ? QBrush(Qt::NoBrush) : QBrush(color));
}

void PainterCanvas::TextOut(int x, int y, const QString& text) {
    painter_.drawText(QPointF(x, y + ascent_), text);
}

void PainterCanvas::TextOutEach(const QString& characters, const std::vector<int>& xs, int y) {
    // One glyph run a line instead of a text call a character: the same
    // places, far less work for the PDF and printer engines. A character
    // the font lacks needs the fallback fonts of TextOut.
    QVector<quint32> glyphs =
        rawFont_.isValid() ? rawFont_.glyphIndexesForString(characters) : QVector<quint32>();
    const bool complete = glyphs.size() == characters.size() &&
                          static_cast<size_t>(glyphs.size()) <= xs.size() && !glyphs.contains(0u);
    if (!complete) {
        Canvas::TextOutEach(characters, xs, y);
        return;
    }
    positions_.resize(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions_[i] = QPointF(xs[static_cast<size_t>(i)], y + ascent_);
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions_);
    painter_.drawGlyphRun(QPointF(0, 0), run);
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

RecordingCanvas::RecordingCanvas(double pixelsPerInch) : dpi_(pixelsPerInch) {}

void RecordingCanvas::SetFont(const QString& name, int pointSize, FontStyles styles) {
    fontName_ = name;
    fontSize_ = pointSize;
    styles_ = styles;
}

void RecordingCanvas::SetPen(const QColor&, int width, PenStyle style) {
    penWidth_ = width;
    penStyle_ = style;
}

void RecordingCanvas::SetBrush(const QColor& color, bool clear) {
    brushColor_ = color;
    brushClear_ = clear;
}

RecordingCanvas::Call RecordingCanvas::Make(Kind kind) const {
    Call c;
    c.kind = kind;
    c.fontName = fontName_;
    c.fontSize = fontSize_;
    c.styles = styles_;
    c.penStyle = penStyle_;
    c.penWidth = penWidth_;
    c.brushColor = brushColor_;
    c.brushClear = brushClear_;
    return c;
}

void RecordingCanvas::TextOut(int x, int y, const QString& text) {
    Call c = Make(Kind::Text);
    c.x = x;
    c.y = y;
    c.text = text;
    calls.push_back(std::move(c));
}

double RecordingCanvas::TextWidth(const QString& text) {
    TextMeasurer measurer(dpi_);
    measurer.SetFont(fontName_, fontSize_);
    return measurer.Width(text);
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2) {
    Call c = Make(Kind::Line);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    calls.push_back(std::move(c));
}

void RecordingCanvas::Rectangle(const QRect& rect) {
    Call c = Make(Kind::Rectangle);
    c.rect = rect;
    calls.push_back(std::move(c));
}

void RecordingCanvas::FillRect(const QRect& rect) {
    Call c = Make(Kind::FillRect);
    c.rect = rect;
    calls.push_back(std::move(c));
}

void RecordingCanvas::StretchDraw(const QRect& rect, const QImage&) {
    Call c = Make(Kind::Image);
    c.rect = rect;
    calls.push_back(std::move(c));
}

QStringList RecordingCanvas::Texts() const {
    QStringList texts;
    for (const Call& c : calls)
        if (c.kind == Kind::Text)
            texts << c.text;
    return texts;
}

} // namespace tokki::platform
