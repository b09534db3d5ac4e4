/*
 * Font, pen and brush setters only store their values, and each drawing call appends to calls a
 * record holding that state plus its own coordinates, text or rectangle. Make copies the state and
 * the drawing method fills in the rest, so a later setter does not change what is already
 * recorded. The order of calls is the drawing order.
 */
#include "testing/recordingcanvas.h"

#include "platform/textmeasurer.h"

namespace tokki::platform {

RecordingCanvas::RecordingCanvas(double pixelsPerInch) : dpi_(pixelsPerInch) {}

void RecordingCanvas::SetFont(const QString& name, int pointSize, FontStyles styles) {
    fontName_ = name;
    fontSize_ = pointSize;
    styles_ = styles;
}

// The colour is dropped: a recorded line tells its width and style only.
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

// Measured afresh at this canvas's resolution in the font last set, without the styles; nothing is
// recorded, so measuring does not disturb the calls a test counts.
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
