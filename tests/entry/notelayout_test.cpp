#include "entry/notelayout.h"

#include <gtest/gtest.h>

using namespace tokki::entry;

namespace {

constexpr double k96 = 96 / 25.4;

TEST(NoteLayout, EditorsGrowByWholeLinesOfTheScreen) {
    EXPECT_EQ(LineSpacingTwips(kLinePitchMm), 300);
    EXPECT_DOUBLE_EQ(LineSpacingPixels(kLinePitchMm, 96), 20.0);
    const struct {
        int lines;
        double pxPerMm;
        int height;
    } cases[] = {
        {0, k96, 28}, {1, k96, 49}, {3, k96, 91}, {0, 120 / 25.4, 33}, {2, 144 / 25.4, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorHeight(c.lines, kLinePitchMm, c.pxPerMm), c.height)
            << c.lines << " lines at " << c.pxPerMm;
}

TEST(NoteLayout, PanelsStackWithTheirGap) {
    EXPECT_EQ(StackedTops(3, {126, 130, 130}, 10), (std::vector<int>{3, 139, 279}));
    EXPECT_EQ(StackedTops(3, {}, 10), std::vector<int>{});
}

TEST(NoteLayout, CaretLineAfterEmptyLinesAreDropped) {
    const QStringList before = {"(1-1)a", "", "", "(1-2)b", "", "(1-3)c"};
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {9, 3}};
    for (const auto& [caret, after] : cases)
        EXPECT_EQ(LineAfterDroppingEmpty(before, caret), after) << caret;
    // A line of blanks (full-width spaces, a tab) is dropped as an empty one.
    const QStringList blanks = {"(1-1)a", "　　", " \t", "(1-2)b"};
    EXPECT_EQ(LineAfterDroppingEmpty(blanks, 3), 1);
}

TEST(NoteLayout, WheelStepsScrollTwoLinesAndFineStepsAddUp) {
    WheelScroll wheel(21);
    EXPECT_EQ(wheel.Turn(-120), 42);
    EXPECT_EQ(wheel.Turn(120), -42);
    // A touch pad's small steps: nothing is lost between them.
    int total = 0;
    for (int k = 0; k < 8; ++k)
        total += wheel.Turn(-15);
    EXPECT_EQ(total, 42);
    total = 0;
    for (int k = 0; k < 12; ++k)
        total += wheel.Turn(7);
    EXPECT_EQ(total, -29); // 12 x 2.45 pixels, the rest kept for the next step
}

} // namespace
