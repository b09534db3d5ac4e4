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

TEST(NoteLayout, WindowBesideAPanelOpensWhereThereIsMoreRoom) {
    const struct {
        int panelTop, panelHeight, height, screenHeight, top;
    } cases[] = {
        {100, 150, 300, 1024, 250}, // more room below: under the panel
        {700, 150, 300, 1024, 400}, // less room below than above: over it
        {437, 150, 300, 1024, 587}, // as much room either way: under it
        {-50, 150, 300, 768, 100},  // the panel partly scrolled off the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(BesidePanelTop(c.panelTop, c.panelHeight, c.height, c.screenHeight), c.top)
            << c.panelTop;
}

TEST(NoteLayout, ExampleDialogKeepsItsStoredPlaceOnTheWorkArea) {
    const QRect screen(0, 0, 1024, 768);
    const QRect lowerScreen(0, 768, 1280, 1024);
    const struct {
        StoredDialogPlace stored;
        QRect area;
        QRect client;
    } cases[] = {
        // Nothing stored: the design size, centred.
        {DefaultExampleDialogPlace(screen), screen, {83, 213, 842, 305}},
        {{100, 50, 400, 600}, screen, {50, 100, 584, 363}},
        // Too small, too large, and off the screen's right and bottom edges.
        {{100, 50, 20, 20}, screen, {50, 100, 284, 163}},
        {{0, 0, 5000, 5000}, screen, {0, 0, 1008, 731}},
        {{700, 900, 400, 600}, screen, {424, 368, 584, 363}},
        // Stored on a screen that is no longer there.
        {{100, -3000, 400, 600}, lowerScreen, {0, 768, 584, 363}},
    };
    for (const auto& c : cases) {
        const QRect client = ExampleDialogClientArea(c.stored, c.area);
        EXPECT_EQ(client, c.client) << c.stored.top << "," << c.stored.left;
        // What is kept at the close gives the same place at the next start.
        EXPECT_EQ(ExampleDialogClientArea(StoredExampleDialogPlace(client), c.area), client);
    }
}

TEST(NoteLayout, OnlyCharactersOfTheFileLayOutWithoutShaping) {
    const struct {
        QString text;
        bool alike;
    } cases[] = {
        {QStringLiteral("(1-1)右上肢に麻痺がある。\n杖を使用（屋内）、週に2～3回"), true},
        {QStringLiteral("Walking AV To.\tｱｲｳﾊﾟ①Ⅱ㈱髙﨑∵"), true},
        {QString(QChar::ParagraphSeparator), true},
        {QString(), true},
        // The file's user-defined characters are drawn as boxes.
        {QStringLiteral("あ") + QChar(0xE000), false},
        {QString(QChar(0xF8FF)), false},
        // What a byte without a character was read as.
        {QString(QChar::ReplacementCharacter), false},
        // Typed, but not in the file's characters.
        {QStringLiteral("か\u3099"), false},
        {QStringLiteral("\U0001F600"), false},
        {QStringLiteral("𠮟"), false},
        {QStringLiteral("\u301C"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaysOutAlikeUnshaped(c.text), c.alike) << c.text.toStdString();
}
