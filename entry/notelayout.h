#pragma once
// The measures of the main window's group editors and panels, and the
// scrolling of its scroll box, as numbers: what the window applies to its
// widgets.

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tokki::entry {

// The editors' line pitch in millimetres.
constexpr double kLinePitchMm = 5.3;

// An exact line spacing as a paragraph format takes it: millimetres in whole
// twips (300 for 5.3 mm).
int LineSpacingTwips(double millimetres);
// That spacing in pixels of a screen of `dpi` dots per inch.
double LineSpacingPixels(double millimetres, double dpi);
// The height of an editor of `displayedLines` lines: a line of
// floor(millimetres x pxPerMm) + 1 pixels, one line more than displayed, and
// 7 pixels of margins (28 for an empty editor at 96 dots per inch, 91 for
// three lines).
int EditorHeight(int displayedLines, double millimetres, double pxPerMm);
// The tops of panels stacked one below the other, `gap` pixels apart, the
// first one staying at `firstTop`.
std::vector<int> StackedTops(int firstTop, const std::vector<int>& heights, int gap);

// The width of a group's panel.
constexpr int kGroupPanelWidth = 844;

// Where a group's panel places a row of its item buttons: the buttons of
// items firstItem to lastItem, `width` wide, at `lefts`.
struct ItemButtonRow {
    int top;
    int firstItem;
    int lastItem;
    int width;
    std::vector<int> lefts;
};
// A group's panel: its rows of item buttons, the top of its editor and its
// height before anything is typed.
struct GroupPanelLayout {
    std::vector<ItemButtonRow> rows;
    int editorTop;
    int startHeight;
};
// The panel of group g (1 to 7).
const GroupPanelLayout& PanelLayoutOf(int g);

// The top of a window `height` high that opens beside a panel: below it, or
// above it when a screen `screenHeight` high has less room below the panel
// than above it.
int BesidePanelTop(int panelTop, int panelHeight, int height, int screenHeight);

// The example dialog's top for the top the main window asks: inside the work
// area, with its upper 40 pixels (the caption) above the area's bottom edge.
// The work area may begin below a panel at the screen's top.
int ExampleDialogTop(int wantedTop, const QRect& workArea);

// The example dialog's place and size as the settings keep them: the size
// counts the window's frame.
struct StoredDialogPlace {
    int top, left, height, width;
};
// Where the dialog stands when nothing is stored: its design size, centred
// on the work area.
StoredDialogPlace DefaultExampleDialogPlace(const QRect& workArea);
// The dialog's client area for a stored place: its size between the least
// the dialog needs and the work area, its place moved onto the work area
// (a place stored on a larger or another screen must not hide it).
QRect ExampleDialogClientArea(const StoredDialogPlace& stored, const QRect& workArea);
// What the settings keep for a dialog of this client area.
StoredDialogPlace StoredExampleDialogPlace(const QRect& clientArea);

// The label check drops empty and blank lines: the line that the caret's
// line `caretLine` of `before` has become (the number of lines above it that
// hold more than blanks).
int LineAfterDroppingEmpty(const QStringList& before, int caretLine);

// True when the editors' font draws every character of `text` at the same
// places whether or not the text is shaped, so that the editors may lay it
// out without shaping (twice as fast for a long record) and wrap it the same:
// the characters of CP932 and the line breaks, but not its user-defined area
// (without shaping its boxes take no width), nor anything CP932 cannot hold
// (combining marks, emoji, the replacement character).
bool LaysOutAlikeUnshaped(QStringView text);

// The width of a line in a font as the advances of its characters add up,
// each character's asked of the font once: where an editor will wrap a long
// text that it has not laid out yet, without the cost of laying it out.
class AdvanceTable {
  public:
    void SetFont(const QFont& font);
    qreal Width(QStringView line);

  private:
    qreal Advance(char32_t c);

    QFont font_;
    std::vector<float> basic_; // the basic plane, NaN where not asked yet
    QHash<char32_t, qreal> beyond_;
};

// The wheel over the window: each step of 120 scrolls two editor lines; the
// finer steps of a touch pad add up until they make whole pixels.
class WheelScroll {
  public:
    explicit WheelScroll(int linePixels) : linePixels_(linePixels) {}
    // Pixels to scroll down (negative: up) for a wheel turn of angleDeltaY
    // (positive: away from the user, up).
    int Turn(int angleDeltaY);

  private:
    int linePixels_;
    double remainder_ = 0;
};

} // namespace tokki::entry
