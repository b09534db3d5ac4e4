#pragma once
// A canvas that draws nothing and keeps every call: the tests, benchmarks and
// fuzz targets read what a page drew from it.

#include "platform/canvas.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::platform {

// Keeps every call with the state it was made in.
class RecordingCanvas : public Canvas {
  public:
    enum class Kind { Text, Line, Rectangle, FillRect, Image };
    struct Call {
        Kind kind;
        int x = 0; // text: its point; line: from (x, y) to (x2, y2)
        int y = 0;
        int x2 = 0;
        int y2 = 0;
        QRect rect; // rectangles and images
        QString text;
        QString fontName;
        int fontSize = 0;
        FontStyles styles;
        PenStyle penStyle = PenStyle::Solid;
        int penWidth = 1;
        QColor brushColor;
        bool brushClear = false;
    };

    explicit RecordingCanvas(double pixelsPerInch = 96.0);

    double PixelsPerInchX() const override { return dpi_; }
    double PixelsPerInchY() const override { return dpi_; }
    void SetFont(const QString& name, int pointSize, FontStyles styles = {}) override;
    void SetPen(const QColor& color, int width, PenStyle style) override;
    void SetBrush(const QColor& color, bool clear) override;
    void TextOut(int x, int y, const QString& text) override;
    double TextWidth(const QString& text) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(const QRect& rect) override;
    void FillRect(const QRect& rect) override;
    void StretchDraw(const QRect& rect, const QImage& image) override;

    std::vector<Call> calls;
    // The texts drawn, in order.
    QStringList Texts() const;

  private:
    Call Make(Kind kind) const;

    double dpi_;
    QString fontName_;
    int fontSize_ = 0;
    FontStyles styles_;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    QColor brushColor_ = Qt::white;
    bool brushClear_ = false;
};

} // namespace tokki::platform
