#pragma once
// The box text engine of forms 0404, 0408 and 星見市: a box's text is cut
// into lines that fit the box's inner width in its font, with forced breaks
// and a label column, and each line is measured again for drawing, spread
// over the full width when it is nearly full. The three forms differ in a
// few rules only; each is a row of one small table (EngineVariant), so the
// forms share the code and a test runs every case over every form.
//
// Widths are measured once per character, font and size (TextMeasurer), so
// the width of any prefix is a running sum and laying out a text costs time
// in proportion to its length. A character outside the basic plane (a
// surrogate pair) is one character everywhere: measured, broken and drawn
// whole.

#include "platform/canvas.h"
#include "platform/textmeasurer.h"
#include "print/common/marks.h"
#include "print/common/textbox.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace tokki::print {

// What a break mark leaves at the start of the rest of the text.
enum class AfterBreakMark {
    Nothing,                  // the mark goes with the line (0404)
    LabelMark,                // the mark turns into the label mark (0408)
    LabelMarkWhenLabelColumn, // a label mark is put in front when TabLength > 0 (星見市)
};

struct EngineVariant {
    const char* name;
    // A leading item mark and its two digits take no room from the line:
    // the width test allows their width on top of the inner width.
    bool itemMarkTakesNoRoom;
    AfterBreakMark afterBreak;
    // A line broken for width leaves the rest of the text beginning with a
    // label mark, so that it continues at the label column.
    bool labelMarkAfterWidthBreak;
    // AddBoxText strips blanks and control characters from both ends of the
    // text and turns every "[改行]" into a break mark.
    bool stripAndMarkBreaks;
    // Empty lines (a break mark right after another) are kept as blank lines.
    bool keepEmptyLines;
    // A text that is empty after stripping still gives one (empty) line.
    bool emptyTextGivesLine;
    // An empty line sounds the system's beep when it is laid out.
    bool beepOnEmptyLine;
};

// The three forms' variants; their table is in boxengine.cpp, one row each.
extern const EngineVariant kEngine0404;
extern const EngineVariant kEngine0408;
extern const EngineVariant kEngineHoshimi;

// A laid-out line is cut after this many characters at the latest, even
// when more would fit (only tiny fonts with half-width text come near).
inline constexpr int kMaxLineCharacters = 127;

// What is left of a box's text while it is being cut into lines: the text
// from some position on, with a label mark in front of it where a break
// left one. Taking lines never copies the rest of the text.
struct RemainingText {
    QStringView text;
    bool labelMarkFirst = false;
    bool isEmpty() const { return !labelMarkFirst && text.isEmpty(); }
};

// A measured line, ready to be drawn: positions in mm from the box's inner
// left edge.
struct MeasuredLine {
    // The line as it was measured; a mark is drawn as a blank.
    QString text;
    // Where each character starts in the text (a surrogate pair is one
    // character), and the text's length at the end: n + 1 entries.
    std::vector<qsizetype> starts{0};
    // natural[k] and spread[k]: the right edge of the first k characters as
    // the font sets them (the text after the last label mark moved to start
    // at TabLength), and the same edge after spreading; k from 0 to n.
    std::vector<double> natural;
    std::vector<double> spread;
    // Whether the line is drawn spread (see MeasureLine).
    bool isSpread = false;

    int size() const { return static_cast<int>(starts.size()) - 1; }
    // Character k (from 0).
    QStringView Character(int k) const {
        const auto i = static_cast<size_t>(k);
        return QStringView(text).mid(starts[i], starts[i + 1] - starts[i]);
    }
    // The left edge of character k (from 0) as it is drawn.
    double LeftOf(int k) const { return isSpread ? spread[k] : natural[k]; }
};

class BoxEngine {
  public:
    // Widths are measured with the measurer in the box's font and converted
    // with the screen's pixels per mm, also while printing.
    BoxEngine(const EngineVariant& variant, platform::TextMeasurer& measurer,
              double screenPxPerMmX);

    const EngineVariant& variant() const { return variant_; }

    // Measures the width of every prefix anew as a string instead of adding
    // the widths of characters: the slow reference that the sums are
    // checked and benchmarked against.
    void MeasureEveryPrefix(bool on) { measurePrefixes_ = on; }

    // Sets the box's font on the measurer.
    void UseFont(const RBoxAry& box);

    // Appends the lines of the text to the box's LineData.
    void AddBoxText(RBoxAry& box, const QString& text);

    // Takes one line off the front of the text, in the box's font already
    // set: inner width w (mm, item mark allowance included), label column t.
    QString TakeLine(RemainingText& rest, double w, double t);
    // The same on a string that is changed in place.
    QString TakeLine(QString& text, double w, double t);

    // Measures a line for drawing in the box's font (set on the measurer),
    // with the box's label column, inner width and Kintou. A line is spread
    // when Kintou is set, when its natural width reaches the inner width, or
    // when the gap left at the end is at most one and a half times the width
    // of its last character.
    MeasuredLine MeasureLine(QStringView line, double tabLength, double innerWidth, bool kintou);

    // The width in mm of the text in the font set, a mark as wide as the
    // glyph it is measured as (marks.h).
    double WidthMm(QStringView text);

  private:
    double AdvanceMm(char32_t c);

    const EngineVariant& variant_;
    platform::TextMeasurer& measurer_;
    double pxPerMm_;
    bool measurePrefixes_ = false;
};

// Draws a measured line's characters, each by itself with its left edge at
// originMm + its position, converted to device pixels by toDeviceX, and its
// top at the device y given. Marks and blanks leave their place empty.
void DrawMeasuredLine(platform::Canvas& canvas, const MeasuredLine& line, double originMm,
                      const std::function<int(double)>& toDeviceX, int topY);

// The characters of a text, one entry each (a surrogate pair whole).
QStringList SplitCharacters(QStringView text);

} // namespace tokki::print
