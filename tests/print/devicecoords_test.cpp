// Millimetres to device pixels: magnification, offsets, the printer's
// physical offset and the rounding of halves.

#include "print/common/devicecoords.h"
#include "print/common/drawtarget.h"

#include <gtest/gtest.h>

namespace tokki::print {
namespace {

// About 23.62 pixels per mm.
constexpr double k600 = 600 / 25.4;

// The physical offset is the distance from the sheet's corner to where the printer can begin to
// print; device coordinates count from there.
DrawTarget Printer(double offsetXmm = 0, double offsetYmm = 0) {
    DrawTarget target;
    target.kind = DrawTarget::Kind::Printer;
    target.pxPerMmX = k600;
    target.pxPerMmY = k600;
    target.physicalOffsetMm = QPointF(offsetXmm, offsetYmm);
    return target;
}

DrawTarget Preview() {
    DrawTarget target;
    target.kind = DrawTarget::Kind::Preview;
    target.pxPerMmX = k600; // a preview at the printer's scale, to compare
    target.pxPerMmY = k600;
    // Not zero on purpose: if it were taken off here, the point at 40.5 mm would land at 36.5.
    target.physicalOffsetMm = QPointF(4, 4); // never taken off on the preview
    return target;
}

struct CoordCase {
    const char* name;
    DrawTarget target;
    // Only the horizontal magnification varies; the test passes 1.0 for the vertical one.
    double magnificationX;
    double shiftX;
    double shiftY;
    double x; // mm on the sheet
    double y;
    // Where the point lands, in mm from the sheet's corner, once the device's
    // own origin (the corner of its printable area) is added back.
    double sheetX;
    double sheetY;
};

class DeviceCoordsCases : public testing::TestWithParam<CoordCase> {};

TEST_P(DeviceCoordsCases, PlacesThePointOnTheSheet) {
    const CoordCase& c = GetParam();
    // For the case with margin, magnification and offset, 200 mm times 1.003 less 0.5 is 200.1 mm
    // on the sheet. Less the margin of 4.2 that is 195.9 mm, or pixel 4628, which the lines below
    // turn back into 200.12 mm.
    const DeviceCoords coords =
        MakeDeviceCoords(c.target, c.magnificationX, 1.0, c.shiftX, c.shiftY);
    const double originX = c.target.onPrinter() ? c.target.physicalOffsetMm.x() : 0;
    const double originY = c.target.onPrinter() ? c.target.physicalOffsetMm.y() : 0;
    const double landedX = coords.ToDeviceX(c.x) / c.target.pxPerMmX + originX;
    const double landedY = coords.ToDeviceY(c.y) / c.target.pxPerMmY + originY;
    // One pixel, 0.042 mm, is allowed because rounding to a whole pixel can move a point by up to
    // half of one.
    const double pixel = 1 / c.target.pxPerMmX;
    EXPECT_NEAR(landedX, c.sheetX, pixel) << c.name;
    EXPECT_NEAR(landedY, c.sheetY, pixel) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceCoordsCases,
    testing::Values(
        CoordCase{"natural", Printer(), 1.0, 0, 0, 200, 100, 200, 100},
        CoordCase{"magnification 1.003 moves 200 mm by 0.6 mm", Printer(), 1.003, 0, 0, 200, 100,
                  200.6, 100},
        CoordCase{"magnification 1.03 moves 200 mm by 6 mm", Printer(), 1.03, 0, 0, 200, 100, 206,
                  100},
        CoordCase{"offset 1.0 moves every point 1 mm", Printer(), 1.0, 1.0, 1.0, 40.5, 19.5, 41.5,
                  20.5},
        CoordCase{"offset 1.0 at the origin", Printer(), 1.0, 1.0, 1.0, 0, 0, 1, 1},
        CoordCase{"a 4 mm unprintable margin", Printer(4, 4), 1.0, 0, 0, 40.5, 19.5, 40.5, 19.5},
        CoordCase{"margin, magnification and offset", Printer(4.2, 3.1), 1.003, -0.5, 0.3, 200, 280,
                  200.1, 280.3},
        CoordCase{"the preview takes no margin off", Preview(), 1.0, 0, 0, 40.5, 19.5, 40.5, 19.5}),
    [](const testing::TestParamInfo<CoordCase>& info) {
        // The case names contain spaces and points, which test names may not, so the index is used
        // and the name appears in failure messages.
        return "case" + std::to_string(info.index);
    });

// The two roundings differ only at a half whose even neighbour is the one nearer zero: 2.5 gives 2
// or 3, while 1.5 gives 2 either way.
TEST(DeviceCoords, HalvesRoundToEven) {
    struct {
        double value;
        int even;
        int away;
    } const cases[] = {{0.5, 0, 1},   {1.5, 2, 2},       {2.5, 2, 3},
                       {-0.5, 0, -1}, {-1.5, -2, -2},    {3.49, 3, 3},
                       {3.51, 4, 4},  {151.5, 152, 152}, {152.5, 152, 153}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.away) << c.value;
    }
    // At one pixel per mm the argument is already the pixel value, so 2.5 giving 2 shows that the
    // conversion rounds halves to even.
    DeviceCoords coords;
    coords.pxPerMmX = 1;
    coords.pxPerMmY = 1;
    EXPECT_EQ(coords.ToDeviceX(2.5), 2);
    EXPECT_EQ(coords.ToDeviceY(3.5), 4);
}

TEST(DeviceCoords, RectangleEndsAtTheFirstPixelOutside) {
    DeviceCoords coords;
    coords.pxPerMmX = 10;
    coords.pxPerMmY = 10;
    // The arguments are the four edges, not a size. Right and bottom become pixels 54 and 87, and
    // the size is their distance from 10 and 20. Width and height are checked because
    // QRect::right() is one less than the end, here 53.
    const QRect r = coords.ToDeviceRect(1, 2, 5.4, 8.7);
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.width(), 44);
    EXPECT_EQ(r.height(), 67);
}

} // namespace
} // namespace tokki::print
