#pragma once
// The device canvas the forms draw on, in device pixels: fonts by the
// system's names and sizes in points, pens, brushes, text at a point, lines,
// rectangles and images. One implementation paints with QPainter on the
// preview image, a printer or a PDF; a recording one keeps the calls so that
// tests can read every position.

#include <QColor>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace tokki::platform {

enum class PenStyle { Solid, Dot };

// The resolution of the preview: a dotted pen draws dots and gaps of one
// preview pixel each, and at least that thick, on every device.
constexpr double kPreviewPixelsPerInch = 96.0;

struct FontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyles&) const = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual double PixelsPerInchX() const = 0;
    virtual double PixelsPerInchY() const = 0;

    virtual void SetFont(const QString& name, int pointSize, FontStyles styles = {}) = 0;
    // A dotted pen's dots and gaps are one preview pixel long each, and the
    // line is at least one preview pixel wide, whatever the device.
    virtual void SetPen(const QColor& color, int width, PenStyle style) = 0;
    // A clear brush leaves the ground under text and shapes as it is; a
    // solid one fills the cell of every text (its advance wide, the font's
    // height high) before the text is drawn.
    virtual void SetBrush(const QColor& color, bool clear) = 0;

    // The top-left corner of the text's cell at (x, y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Each character of the text by itself, character i with its cell's
    // left edge at xs[i]: the same as one TextOut per character, which a
    // device may do in fewer calls. xs has an entry for every UTF-16 unit;
    // a character outside the basic plane (a surrogate pair) is one
    // character, drawn whole at the place of its first unit. With a solid
    // brush every cell is filled before any character is drawn, so that a
    // cell never covers a neighbour that reaches into it.
    virtual void TextOutEach(const QString& characters, const std::vector<int>& xs, int y);
    // In pixels of this canvas, in its present font.
    virtual double TextWidth(const QString& text) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // Outline with the pen, filled with the brush unless it is clear.
    virtual void Rectangle(const QRect& rect) = 0;
    virtual void FillRect(const QRect& rect) = 0;
    virtual void StretchDraw(const QRect& rect, const QImage& image) = 0;
};

// Paints through a QPainter that is already active on its device.
class PainterCanvas : public Canvas {
  public:
    PainterCanvas(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY);

    double PixelsPerInchX() const override { return dpiX_; }
    double PixelsPerInchY() const override { return dpiY_; }
    void SetFont(const QString& name, int pointSize, FontStyles styles = {}) override;
    void SetPen(const QColor& color, int width, PenStyle style) override;
    void SetBrush(const QColor& color, bool clear) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutEach(const QString& characters, const std::vector<int>& xs, int y) override;
    double TextWidth(const QString& text) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(const QRect& rect) override;
    void FillRect(const QRect& rect) override;
    void StretchDraw(const QRect& rect, const QImage& image) override;

  private:
    bool BrushIsSolid() const;
    // The cell of a text whose top-left corner is at (x, y).
    void FillCell(double x, double y, const QString& text);

    QPainter& painter_;
    QRawFont rawFont_;
    QVector<QPointF> positions_;
    QVector<quint32> glyphs_;
    double dpiX_;
    double dpiY_;
    double ascent_ = 0;
    double cellHeight_ = 0;
};

} // namespace tokki::platform
