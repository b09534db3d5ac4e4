#pragma once
// The device canvas the forms draw on, in device pixels: fonts by the
// system's names and sizes in points, pens, brushes, text at a point, lines,
// rectangles and images. One implementation paints with QPainter on the
// preview image, a printer or a PDF; a recording one keeps the calls so that
// tests can read every position.

#include "platform/inkmap.h"

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QString>

#include <memory>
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
    // The device is a white sheet from here on, with nothing drawn on it
    // yet: a white ground under text then needs painting only where
    // something was drawn before on this sheet. Until this is said, every
    // ground is painted.
    virtual void BeginBlankPage() {}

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

struct ShapedText;

// Paints through a QPainter that is already active on its device.
class PainterCanvas : public Canvas {
  public:
    PainterCanvas(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY);
    ~PainterCanvas() override;

    double PixelsPerInchX() const override { return dpiX_; }
    double PixelsPerInchY() const override { return dpiY_; }
    void SetFont(const QString& name, int pointSize, FontStyles styles = {}) override;
    void SetPen(const QColor& color, int width, PenStyle style) override;
    void SetBrush(const QColor& color, bool clear) override;
    void BeginBlankPage() override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutEach(const QString& characters, const std::vector<int>& xs, int y) override;
    double TextWidth(const QString& text) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(const QRect& rect) override;
    void FillRect(const QRect& rect) override;
    void StretchDraw(const QRect& rect, const QImage& image) override;

  private:
    // A font once set: what the painter, the glyph runs and the cells need
    // of it, made once for the canvas's life.
    struct FontState;

    bool BrushIsSolid() const;
    // The advance of a text in the present font, on this device.
    double Advance(const QString& text) const;
    // The advance of the character at characters[i] (length units).
    double CharacterAdvance(const QString& characters, qsizetype i, qsizetype length);
    // Paints the ground of a text: the brush over the cells from left to
    // right, the font's height high, unless the sheet is known to be white
    // there.
    void FillGround(double left, double right, double top);
    // The glyph runs of a text drawn before in the present font, shaped
    // the second time it is drawn; null for a text to draw with drawText.
    const ShapedText* ShapedOnce(const QString& text);
    // Keeps where something was drawn on a blank page.
    void NoteInk(const QRectF& rect);
    // Where text drawn from (left, top) to right may have put ink.
    void NoteTextInk(double left, double right, double top);

    QPainter& painter_;
    // The images drawn into a PDF, in the form they are stored in.
    QHash<qint64, QImage> pdfImages_;
    std::vector<std::unique_ptr<FontState>> fonts_;
    FontState* font_ = nullptr;
    QVector<QPointF> positions_;
    QVector<quint32> glyphs_;
    double dpiX_;
    double dpiY_;
    double ascent_ = 0;
    double cellHeight_ = 0;
    // On a blank page: the places drawn on so far, each with room around it.
    bool blankPage_ = false;
    InkMap ink_;
};

} // namespace tokki::platform
