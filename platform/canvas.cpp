#include "platform/canvas.h"

#include "platform/fonts.h"
#include "platform/textmeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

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

// A text shaped once for drawing again: its glyph runs with the base line
// at y 0 and the text starting at x 0, and its advance.
struct ShapedText {
    QList<QGlyphRun> runs;
    double advance = 0;
};

// The fonts a canvas has been given, each made once: building a font's
// metrics and raw font for every line or character was most of the time of
// writing a long record.
struct PainterCanvas::FontState {
    QString name;
    int pointSize = 0;
    FontStyles styles;
    QFont font; // as given to the painter
    // Made the first time a line is drawn as one glyph run in this font:
    // most fonts of a sheet draw only its fixed texts.
    QRawFont rawFont;
    bool rawFontMade = false;
    double ascent = 0;
    double cellHeight = 0;
    // The advances of the painter's font on this device, as the cells take
    // them, and those of the characters met so far.
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<char32_t, double> advances;
    // The texts drawn more than once in this font (the fixed texts of a
    // form, on every page), shaped once: glyph runs with the base line at
    // y 0 and the text starting at x 0. A text seen once is only counted,
    // so that texts drawn a single time cost no more than before.
    QHash<QString, ShapedText> shaped;
    QHash<QString, int> seen;
};

PainterCanvas::PainterCanvas(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY)
    : painter_(painter), dpiX_(pixelsPerInchX), dpiY_(pixelsPerInchY) {}

PainterCanvas::~PainterCanvas() = default;

void PainterCanvas::SetFont(const QString& name, int pointSize, FontStyles styles) {
    for (const std::unique_ptr<FontState>& known : fonts_) {
        if (known->pointSize == pointSize && known->styles == styles && known->name == name) {
            if (font_ != known.get()) {
                font_ = known.get();
                painter_.setFont(font_->font);
                ascent_ = font_->ascent;
                cellHeight_ = font_->cellHeight;
            }
            return;
        }
    }
    auto state = std::make_unique<FontState>();
    state->name = name;
    state->pointSize = pointSize;
    state->styles = styles;
    // A device that reports another resolution than the one the form
    // computes with still gets the character height the form expects.
    QFont font =
        MakeFont(name, pointSize, styles.bold, styles.italic, styles.underline, styles.strikeOut);
    const int deviceDpi = painter_.device()->logicalDpiY();
    if (deviceDpi > 0 && deviceDpi != qRound(dpiY_))
        font.setPointSizeF(pointSize * dpiY_ / deviceDpi);
    painter_.setFont(font);
    state->font = font;
    const QFontMetricsF metrics(font, painter_.device());
    state->ascent = metrics.ascent();
    state->cellHeight = metrics.height(); // ascent and descent
    state->metrics = std::make_unique<QFontMetricsF>(painter_.font(), painter_.device());
    font_ = state.get();
    ascent_ = font_->ascent;
    cellHeight_ = font_->cellHeight;
    fonts_.push_back(std::move(state));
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

void PainterCanvas::BeginBlankPage() {
    blankPage_ = true;
    ink_.Clear();
}

bool PainterCanvas::BrushIsSolid() const {
    return painter_.brush().style() != Qt::NoBrush;
}

double PainterCanvas::Advance(const QString& text) const {
    if (font_)
        return font_->metrics->horizontalAdvance(text);
    return QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
}

double PainterCanvas::CharacterAdvance(const QString& characters, qsizetype i, qsizetype length) {
    if (!font_)
        return Advance(characters.mid(i, length));
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(characters[i], characters[i + 1])
                                      : characters[i].unicode();
    auto found = font_->advances.constFind(code);
    if (found == font_->advances.constEnd())
        found = font_->advances.insert(code, Advance(characters.mid(i, length)));
    return *found;
}

void PainterCanvas::NoteInk(const QRectF& rect) {
    if (blankPage_)
        ink_.Add(rect);
}

void PainterCanvas::NoteTextInk(double left, double right, double top) {
    if (!blankPage_)
        return;
    // Glyphs may reach a little beyond their cells: half a cell's height to
    // either side and a quarter above and below is more than any of ours
    // does, and still leaves the next line of a page free.
    const double across = std::max(cellHeight_ / 2, 1.0);
    const double up = std::max(cellHeight_ / 4, 1.0);
    ink_.Add(
        QRectF(QPointF(left - across, top - up), QPointF(right + across, top + cellHeight_ + up)));
}

void PainterCanvas::FillGround(double left, double right, double top) {
    const QRectF cells(left, top, right - left, cellHeight_);
    // White on a white sheet where nothing has been drawn changes nothing.
    if (blankPage_ && painter_.brush().color() == QColor(Qt::white)) {
        if (!ink_.Meets(cells))
            return;
    } else {
        NoteInk(cells);
    }
    painter_.fillRect(cells, painter_.brush());
}

const ShapedText* PainterCanvas::ShapedOnce(const QString& text) {
    // Underline and strike-out lines are left to drawText, which draws them
    // as the painter always has.
    if (!font_ || font_->styles.underline || font_->styles.strikeOut || text.isEmpty())
        return nullptr;
    const auto known = font_->shaped.constFind(text);
    if (known != font_->shaped.constEnd())
        return &*known;
    // Room for the fixed texts of any sheet; a canvas given ever new texts
    // starts counting afresh instead of growing.
    constexpr qsizetype kMostTexts = 512;
    if (font_->seen.size() >= kMostTexts)
        font_->seen.clear();
    if (++font_->seen[text] < 2 || font_->shaped.size() >= kMostTexts)
        return nullptr;
    // The same shaping as drawText does, kept: one line, no wrapping, the
    // painter's font on this device.
    QTextLayout layout(text, font_->font, painter_.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter_.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return nullptr;
    QList<QGlyphRun> runs = layout.glyphRuns();
    const double baseline = line.y() + line.ascent();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= baseline;
        run.setPositions(positions);
    }
    return &*font_->shaped.insert(text, ShapedText{runs, Advance(text)});
}

void PainterCanvas::TextOut(int x, int y, const QString& text) {
    const ShapedText* shaped = ShapedOnce(text);
    const bool solid = BrushIsSolid();
    if (solid || blankPage_) {
        const double width = shaped ? shaped->advance : Advance(text);
        if (solid)
            FillGround(x, x + width, y);
        NoteTextInk(x, x + width, y);
    }
    const QPointF base(x, y + ascent_);
    if (shaped) {
        for (const QGlyphRun& run : shaped->runs)
            painter_.drawGlyphRun(base, run);
        return;
    }
    painter_.drawText(base, text);
}

void PainterCanvas::TextOutEach(const QString& characters, const std::vector<int>& xs, int y) {
    if (BrushIsSolid()) {
        // One ground for each run of cells that touch or overlap: the same
        // pixels as a fill a cell, in far fewer calls.
        bool open = false;
        double left = 0;
        double right = 0;
        ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype length) {
            const double x = xs[static_cast<size_t>(i)];
            const double end = x + CharacterAdvance(characters, i, length);
            if (open && x >= left && x <= right) {
                right = std::max(right, end);
                return;
            }
            if (open)
                FillGround(left, right, y);
            open = true;
            left = x;
            right = end;
        });
        if (open)
            FillGround(left, right, y);
    }
    // One glyph run a line instead of a text call a character: the same
    // places, far less work for the PDF and printer engines. The font gives
    // one glyph for each character, a surrogate pair included.
    positions_.clear();
    double leftmost = 0;
    double rightmost = 0;
    ForEachCharacter(characters, xs, [&](qsizetype i, qsizetype) {
        const double x = xs[static_cast<size_t>(i)];
        if (positions_.isEmpty())
            leftmost = rightmost = x;
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
        positions_.append(QPointF(x, y + ascent_));
    });
    if (positions_.isEmpty())
        return;
    // The last cell's width is not known without measuring: a font's height
    // more covers any character of ours.
    NoteTextInk(leftmost, rightmost + std::max(cellHeight_, 1.0), y);
    const qsizetype units = std::min(characters.size(), static_cast<qsizetype>(xs.size()));
    if (font_ && !font_->rawFontMade) {
        font_->rawFontMade = true;
        font_->rawFont = QRawFont::fromFont(font_->font);
        if (font_->rawFont.isValid())
            font_->rawFont.setPixelSize(font_->pointSize * dpiY_ / 72.0);
    }
    const QRawFont* raw = font_ && font_->rawFont.isValid() ? &font_->rawFont : nullptr;
    glyphs_ = raw ? raw->glyphIndexesForString(characters.left(units)) : QVector<quint32>();
    if (glyphs_.size() == positions_.size() && !glyphs_.contains(0u)) {
        QGlyphRun run;
        run.setRawFont(*raw);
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
    return Advance(text);
}

namespace {

// Room around a shape for its pen and the rasteriser's smoothing.
double PenRoom(const QPainter& painter) {
    return std::max(painter.pen().widthF(), 1.0) + 2;
}

} // namespace

void PainterCanvas::Line(int x1, int y1, int x2, int y2) {
    if (blankPage_) {
        const double room = PenRoom(painter_);
        NoteInk(QRectF(QPointF(x1, y1), QPointF(x2, y2))
                    .normalized()
                    .adjusted(-room, -room, room, room));
    }
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::Rectangle(const QRect& rect) {
    if (blankPage_) {
        const double room = PenRoom(painter_);
        NoteInk(QRectF(rect).adjusted(-room, -room, room, room));
    }
    painter_.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PainterCanvas::FillRect(const QRect& rect) {
    NoteInk(QRectF(rect).adjusted(-2, -2, 2, 2));
    painter_.fillRect(rect, painter_.brush());
}

namespace {

// The forms' images are black ink on white paper (the QR code, digits, the
// example strip). Into a PDF such an image goes as one bit a pixel, black
// where it is darker than mid-grey: at the PDF's resolution that is what a
// printer makes of it anyway, and it is stored whole (Flate), never as lossy
// JPEG, at a fraction of the size. Null for an image in colour.
QImage OneBitForm(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    QImage mono(rgb.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Every pixel of every image of a run passes here, so each row takes two
    // plain loops without a branch per pixel: is it all grey (red = green =
    // blue: the pixel XOR itself shifted by one channel is zero in its two
    // lower channels), and then its bits, white where green is 128 or more
    // (bit 15 of the pixel).
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        quint32 colour = 0;
        for (int x = 0; x < width; ++x)
            colour |= (from[x] ^ (from[x] >> 8)) & 0xffffu;
        if (colour != 0)
            return QImage();
        uchar* to = mono.scanLine(y);
        const int whole = width / 8;
        for (int b = 0; b < whole; ++b) {
            const quint32* p = from + 8 * b;
            to[b] = uchar(((p[0] >> 8) & 0x80u) | ((p[1] >> 9) & 0x40u) | ((p[2] >> 10) & 0x20u) |
                          ((p[3] >> 11) & 0x10u) | ((p[4] >> 12) & 0x08u) | ((p[5] >> 13) & 0x04u) |
                          ((p[6] >> 14) & 0x02u) | ((p[7] >> 15) & 0x01u));
        }
        unsigned last = 0;
        for (int x = 8 * whole; x < width; ++x)
            last |= ((from[x] >> 15) & 1u) << (7 - (x - 8 * whole));
        uchar* rest = to + whole;
        if (8 * whole < width)
            *rest++ = uchar(last);
        std::fill(rest, to + mono.bytesPerLine(), uchar(0));
    }
    return mono;
}

} // namespace

void PainterCanvas::StretchDraw(const QRect& rect, const QImage& image) {
    NoteInk(QRectF(rect).adjusted(-2, -2, 2, 2));
    const QPaintEngine* engine = painter_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || image.hasAlphaChannel()) {
        painter_.drawImage(rect, image);
        return;
    }
    auto known = pdfImages_.constFind(image.cacheKey());
    if (known == pdfImages_.constEnd())
        known = pdfImages_.insert(image.cacheKey(), OneBitForm(image));
    if (known->isNull()) {
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        painter_.drawImage(rect, image);
        return;
    }
    // A one-bit image is painted in the pen's colour where it is black.
    const QPen pen = painter_.pen();
    painter_.setPen(QPen(Qt::black));
    painter_.drawImage(rect, *known);
    painter_.setPen(pen);
}

} // namespace tokki::platform
