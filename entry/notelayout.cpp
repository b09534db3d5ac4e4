/*
 * Computes the measures of the entry windows: panel layouts, text widths, line spacing, dialog
 * places and scroll steps. Most functions are pure arithmetic on their arguments. AdvanceTable and
 * WheelScroll keep state between calls: the first caches character widths for one font, the second
 * carries fractions of a pixel. The example dialog's place is stored with its frame but applied as
 * a client area, and two functions convert between these forms using the same frame constants.
 */
#include "entry/notelayout.h"

#include "base/cp932.h"
#include "base/itemlabels.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <memory>

namespace tokki::entry {

namespace {
// Lines scrolled for one wheel notch.
constexpr int kWheelLines = 2;

// The example dialog's frame, its design size and the least it needs.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 37;
constexpr int kDefaultWidth = 858;
constexpr int kDefaultHeight = 342;
constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 200;

bool UserDefined(char16_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Every character that CP932 holds, found by decoding each of its codes
// (a line break after each, so that an unassigned code cannot take the next
// one with it), less its user-defined area; and the line breaks.
std::unique_ptr<std::bitset<0x10000>> LayoutAlikeCharacters() {
    QByteArray codes;
    const auto add = [&codes](std::initializer_list<int> bytes) {
        for (const int b : bytes)
            codes += static_cast<char>(b);
        codes += '\n';
    };
    add({'\t'});
    for (int b = 0x20; b <= 0x7E; ++b)
        add({b});
    for (int b = 0xA1; b <= 0xDF; ++b)
        add({b});
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // The codes between the two lead-byte ranges are the single-byte ones already added above.
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F)
                add({lead, trail});
        }
    }
    auto alike = std::make_unique<std::bitset<0x10000>>();
    for (const QChar c : FromAnsi(codes)) {
        // Unassigned codes decode to the replacement character and must not make it count as
        // known. The line feeds added between the codes enter the set here too.
        if (c != QChar::ReplacementCharacter && !UserDefined(c.unicode()))
            alike->set(c.unicode());
    }
    alike->set(QChar::ParagraphSeparator);
    alike->set(QChar::LineSeparator);
    return alike;
}
const std::vector<int> kLefts6 = {8, 144, 280, 416, 552, 689};
const std::vector<int> kLefts6b = {8, 144, 281, 417, 554, 691};
const std::vector<int> kLefts7 = {8, 125, 242, 359, 476, 593, 711};

} // namespace

const GroupPanelLayout& PanelLayoutOf(int g) {
    static const std::array<GroupPanelLayout, 7> layouts = {{
        {{{27, 1, 6, 128, kLefts6}, {55, 7, 13, 106, kLefts7}}, 83, 126},
        {{{27, 1, 7, 106, kLefts7}, {57, 8, 12, 128, {8, 144, 280, 416, 552}}}, 85, 130},
        {{{27, 1, 6, 128, kLefts6}, {55, 7, 9, 128, {8, 144, 280}}}, 85, 130},
        {{{27, 1, 6, 128, kLefts6b}, {55, 7, 12, 128, kLefts6b}, {83, 13, 15, 140, {8, 155, 302}}},
         111,
         154},
        {{{28, 1, 6, 128, kLefts6b}}, 61, 106},
        {{{27, 1, 6, 128, kLefts6b}, {55, 7, 12, 128, kLefts6b}, {82, 13, 13, 128, {8}}}, 110, 154},
        {{{27, 1, 2, 260, {8, 277}}}, 61, 103},
    }};
    // A group outside 1 to 7 gets the nearest layout: 0 gives that of group 1, and 9 that of group
    // 7.
    return layouts[static_cast<size_t>(std::clamp(g, 1, 7) - 1)];
}

// Both caches hold widths of the old font, so they must be emptied together.
void AdvanceTable::SetFont(const QFont& font) {
    font_ = font;
    // The table is made when a width is first asked.
    basic_.clear();
    beyond_.clear();
}

// Call it through Width, which fills basic_ first; indexing the empty table would be out of
// bounds. NaN marks a character not yet measured, since 0 is a valid width.
qreal AdvanceTable::Advance(char32_t c) {
    if (c < 0x10000) {
        float& known = basic_[c];
        if (std::isnan(known))
            known = static_cast<float>(QFontMetricsF(font_).horizontalAdvance(QChar(c)));
        return known;
    }
    const auto known = beyond_.constFind(c);
    if (known != beyond_.constEnd())
        return *known;
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(QString::fromUcs4(&c, 1));
    beyond_.insert(c, advance);
    return advance;
}

qreal AdvanceTable::Width(QStringView line) {
    if (basic_.empty())
        basic_.assign(0x10000, std::nanf(""));
    qreal width = 0;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        // A surrogate pair is measured as one character. A lone half goes through the basic table
        // like any other unit.
        if (c.isHighSurrogate() && k + 1 < line.size() && line[k + 1].isLowSurrogate()) {
            width += Advance(QChar::surrogateToUcs4(c, line[k + 1]));
            ++k;
        } else {
            width += Advance(c.unicode());
        }
    }
    return width;
}

// A twip is 1/1440 inch. For example, 10 mm is 566.9 and becomes 567.
int LineSpacingTwips(double millimetres) {
    return static_cast<int>(std::lround(millimetres * 1440.0 / 25.4));
}

double LineSpacingPixels(double millimetres, double dpi) {
    // Starts from the rounded twips, so that the pixels agree with the spacing given in twips: 10
    // mm at 96 dpi gives 567 * 96 / 1440 = 37.8.
    return LineSpacingTwips(millimetres) * dpi / 1440.0;
}

int EditorHeight(int displayedLines, double millimetres, double pxPerMm) {
    // Takes the next whole pixel above, even when the product is already whole. With 10 mm at 3.78
    // pixels per mm a line is 38, and five displayed lines give 38 * 6 + 7 = 235.
    const int line = static_cast<int>(std::floor(millimetres * pxPerMm)) + 1;
    return line * (displayedLines + 1) + 7;
}

bool LaysOutAlikeUnshaped(QStringView text) {
    // Built once, at the first call, and kept for the rest of the run. An empty text passes.
    static const std::unique_ptr<std::bitset<0x10000>> alike = LayoutAlikeCharacters();
    for (const QChar c : text) {
        if (!alike->test(c.unicode()))
            return false;
    }
    return true;
}

int BesidePanelTop(int panelTop, int panelHeight, int height, int screenHeight) {
    // Equal room goes below. On a screen 1000 high, a panel at 600 with height 150 has 250 below
    // it and 600 above, so a window 300 high goes to 300.
    if (screenHeight - panelTop - panelHeight < panelTop)
        return panelTop - height;
    return panelTop + panelHeight;
}

int ExampleDialogTop(int wantedTop, const QRect& workArea) {
    // Leaves 40 pixels of the work area below the dialog's top. The outer max covers a work area
    // lower than that, where std::clamp would otherwise get its bounds reversed.
    const int lowest = std::max(workArea.top(), workArea.top() + workArea.height() - 40);
    return std::clamp(wantedTop, workArea.top(), lowest);
}

StoredDialogPlace DefaultExampleDialogPlace(const QRect& workArea) {
    return {workArea.y() + (workArea.height() - kDefaultHeight) / 2,
            workArea.x() + (workArea.width() - kDefaultWidth) / 2, kDefaultHeight, kDefaultWidth};
}

QRect ExampleDialogClientArea(const StoredDialogPlace& stored, const QRect& area) {
    // The inner max keeps the bounds in order when the area is smaller than the minimum; the
    // minimum size then wins and the dialog reaches beyond the area.
    const int height =
        std::clamp(stored.height, kMinimumHeight, std::max(kMinimumHeight, area.height()));
    const int width =
        std::clamp(stored.width, kMinimumWidth, std::max(kMinimumWidth, area.width()));
    // Uses the width already clamped, so the size must be settled first. The + 1 is needed because
    // QRect::right() is the last pixel inside, as bottom() is below.
    const int left =
        std::clamp(stored.left, area.left(), std::max(area.left(), area.right() + 1 - width));
    const int top =
        std::clamp(stored.top, area.top(), std::max(area.top(), area.bottom() + 1 - height));
    // Only the size loses the frame: the default 858 by 342 gives a client area of 842 by 305. The
    // position is passed on unchanged.
    return {left, top, width - kFrameWidth, height - kFrameHeight};
}

StoredDialogPlace StoredExampleDialogPlace(const QRect& clientArea) {
    // Adds back exactly what ExampleDialogClientArea took off; otherwise the dialog would change
    // size with every store and reopen.
    return {clientArea.y(), clientArea.x(), clientArea.height() + kFrameHeight,
            clientArea.width() + kFrameWidth};
}

std::vector<int> StackedTops(int firstTop, const std::vector<int>& heights, int gap) {
    std::vector<int> tops;
    int top = firstTop;
    for (const int height : heights) {
        tops.push_back(top);
        // From top 10, heights 20 and 30 with gap 5 give 10 and 35.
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
    // A notch is 120 units, and turning down is negative, hence the sign. With 15 pixels a line,
    // two turns of -10 add 2.5 each and return 2, then 3; without the remainder, slow turning
    // would lose these fractions.
    remainder_ += -angleDeltaY / 120.0 * kWheelLines * linePixels_;
    const int pixels = static_cast<int>(remainder_);
    remainder_ -= pixels;
    return pixels;
}

} // namespace tokki::entry
