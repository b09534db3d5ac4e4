#pragma once
// The measures of the main window's group editors and panels, and the
// scrolling of its scroll box, as numbers: what the window applies to its
// widgets.

#include <QStringList>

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

// The label check drops empty and blank lines: the line that the caret's
// line `caretLine` of `before` has become (the number of lines above it that
// hold more than blanks).
int LineAfterDroppingEmpty(const QStringList& before, int caretLine);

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
