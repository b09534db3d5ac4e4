#include "entry/notelayout.h"

#include "base/itemlabels.h"

#include <cmath>

namespace tokki::entry {

namespace {
constexpr int kWheelLines = 2;
}

int LineSpacingTwips(double millimetres) {
    return static_cast<int>(std::lround(millimetres * 1440.0 / 25.4));
}

double LineSpacingPixels(double millimetres, double dpi) {
    return LineSpacingTwips(millimetres) * dpi / 1440.0;
}

int EditorHeight(int displayedLines, double millimetres, double pxPerMm) {
    const int line = static_cast<int>(std::floor(millimetres * pxPerMm)) + 1;
    return line * (displayedLines + 1) + 7;
}

std::vector<int> StackedTops(int firstTop, const std::vector<int>& heights, int gap) {
    std::vector<int> tops;
    int top = firstTop;
    for (const int height : heights) {
        tops.push_back(top);
        top += height + gap;
    }
    return tops;
}

int LineAfterDroppingEmpty(const QStringList& before, int caretLine) {
    int line = 0;
    for (int k = 0; k < caretLine && k < before.size(); ++k) {
        if (!IsBlankLine(before[k]))
            ++line;
    }
    return line;
}

int WheelScroll::Turn(int angleDeltaY) {
    remainder_ += -angleDeltaY / 120.0 * kWheelLines * linePixels_;
    const int pixels = static_cast<int>(remainder_);
    remainder_ -= pixels;
    return pixels;
}

} // namespace tokki::entry
