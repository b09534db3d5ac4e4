#pragma once
// The layout engine of the notes box: notes broken into lines that fit the
// box, the item label hanging in its own column, closing punctuation never
// at a line start, every line spread towards the full width, and the stack
// of lines and group headings cut into pages by height. All measuring is in
// the preview's screen pixels converted to millimetres, so the preview and
// the printout break and place the text identically.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/textbox.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tokki::print::standard {

// The sample whose width is the label column: "(8-88)i".
QString HangingIndentSample();
// Sets the box's TabLength from the sample's width in the box's font.
void SetHangingIndent(RBoxAry& box, platform::TextMeasurer& measurer, double screenPxPerMmX);

// "。", "、", "」", "）", ")", "." and "," never begin a line.
bool IsLineStartForbidden(QChar c);

// The next line of the remaining text s, which is shortened. Lines are
// label + label mark + text or label mark + text; the text after the mark
// is measured against 92 % of W − T. A line takes at least one character of
// text, however wide.
QString BreakLine(QString& s, platform::TextMeasurer& measurer, double pxPerMm, double T, double W);

// Appends the lines of one note ("(g-i)" + label mark + text) to the box's
// LineData, with "[改行]" removed.
void AddNote(RBoxAry& box, const QString& note, platform::TextMeasurer& measurer,
             double screenPxPerMmX);

// The characters of a laid-out line and their positions in mm from the
// text start: natural[i] is the right edge of the first i characters,
// placed[i] where character i + 1 is drawn. Characters are counted in
// UTF-16 units: a surrogate pair adds its whole width on its second unit
// and is drawn whole at the place of its first.
struct PlacedLine {
    QString LineChars;
    std::vector<double> natural;
    std::vector<double> placed;
    std::vector<int> xs; // device pixels of the drawing under way
};
// Positions a line: the label keeps its natural places, the text starts at
// T and is spread about T towards W, by at most 12 %.
void PlaceCharacters(const QString& line, double T, double W, platform::TextMeasurer& measurer,
                     double pxPerMm, PlacedLine& out);

// mm to device pixels, rounded to the nearest.
inline int Px(double mm, double pxPerMm) {
    return static_cast<int>(std::lround(mm * pxPerMm));
}

// Where the page is drawn: device pixels per mm and, on paper, the printer's
// physical offset. Every position of the form counts from the sheet's
// corner, as on the preview and in a PDF file; a printer's canvas begins at
// the corner of what it can print, so that corner is taken off.
struct SheetPixels {
    double pxPerMmX = 96 / 25.4;
    double pxPerMmY = 96 / 25.4;
    double offsetXMm = 0;
    double offsetYMm = 0;

    int X(double mm) const { return Px(mm - offsetXMm, pxPerMmX); }
    int Y(double mm) const { return Px(mm - offsetYMm, pxPerMmY); }
};

// Draws a laid-out line with its top at y mm, each character at its place,
// and the dotted rule under it across the box.
void DrawLaidOutLine(const RBoxAry& box, const QString& line, double y, platform::Canvas& canvas,
                     const SheetPixels& at, platform::TextMeasurer& measurer, double screenPxPerMmX,
                     PlacedLine& scratch);
// The rule under a line of text in the given font size, from the box's Left
// to its Right.
void DrawDottedRule(const RBoxAry& box, double y, int fontSize, platform::Canvas& canvas,
                    const SheetPixels& at);

// The height an entry takes in the page stack, in mm.
double EntryHeight(const QString& entry);
// Inserts the page marks "KAIPAGE" + n so that no page's entries exceed
// 240 mm; returns their number.
int Paginate(QStringList& lineData);
QString PageMark(int page);

// The entries page n draws: [begin, end). A page the layout does not have
// has no entries.
struct PageRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};
PageRange PageRangeOf(const QStringList& lineData, int page);

} // namespace tokki::print::standard
