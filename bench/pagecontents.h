#pragma once
// What a print program put on its printed pages, as a file: every text with
// its place and font, every line of characters with the place of each
// character, every line, rectangle and image, page by page. record_pages
// writes it from the program's own drawing; pdf_floor draws it again with
// bare QPainter calls. Qt only, so that the floor links nothing of ours.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

namespace tokki::bench {

// A font as the device gets it: the installed family (already the stand-in
// for the name the form gives), its size in points and its styles.
struct ContentsFont {
    QString family;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const ContentsFont&) const = default;
};

struct PageItem {
    enum class Kind : quint8 {
        Text,      // text at (x, y), the top left of its cell
        Run,       // characters of one line, character i's cell at (xs[i], y)
        Line,      // from (x, y) to (x2, y2)
        Rectangle, // outline with the pen, filled unless the brush is clear
        FillRect,  // rect filled with the brush
        Image,     // images[image] stretched over rect
    };
    Kind kind = Kind::Text;
    int font = -1; // index into fonts, for texts and runs
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    QRect rect;
    QString text;
    QList<int> xs;
    // A text's or a run's glyphs in its font and their places on the page
    // (on the base line); none where the font lacks a character, which
    // drawText then finds in another font.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double glyphPixelSize = 0; // the glyphs' size in device pixels
    QColor penColor = Qt::black;
    int penWidth = 1;
    bool penDotted = false;
    QColor brushColor = Qt::white;
    bool brushClear = false;
    int image = -1;
};

struct PageContents {
    QString title; // the print job's title
    double dpi = 600;
    std::vector<ContentsFont> fonts;
    // In the form the program's PDF stores them: black and white images
    // one bit a pixel.
    std::vector<QImage> images;
    std::vector<std::vector<PageItem>> pages;
};

// False when the file cannot be written or read, or is not such a file.
bool WritePageContents(const QString& path, const PageContents& contents);
bool ReadPageContents(const QString& path, PageContents& contents);

} // namespace tokki::bench
