// The stub form as a program: its folder registers it with one call, and it
// runs as the five forms run, with its own image from its resources.
#include "pdfrun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace tokki::test {
namespace {

constexpr double kDpi = 300;

int Px(double mm) {
    return static_cast<int>(std::lround(mm * kDpi / 25.4));
}

// The darkest grey level within `radius` pixels of `at`.
int Darkest(const QImage& page, QPoint at, int radius = 3) {
    int darkest = 255;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (page.valid(x, y))
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
    return darkest;
}

TEST(StubFormProgram, PrintsBothPagesWithItsFrameAndTheImageOfItsResources) {
    const PdfRun run(QStringLiteral(TOKKI_PRINT_PROGRAM), RecordLines(1, QStringLiteral("x")));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError.toStdString();
    EXPECT_EQ(ReadPdfInfo(run.pdf).pages, 2);
    const QImage page = run.Page(2, kDpi);
    ASSERT_FALSE(page.isNull());
    // The frame's left edge at 10 mm, white inside it; the image's black
    // border at 70 mm, 20 mm and its white middle.
    EXPECT_LT(Darkest(page, {Px(10), Px(30)}), 128);
    EXPECT_GT(qGray(page.pixel(Px(15), Px(30))), 128);
    EXPECT_LT(Darkest(page, {Px(70.5), Px(20.5)}), 128);
    EXPECT_GT(qGray(page.pixel(Px(75), Px(25))), 128);
}

} // namespace
} // namespace tokki::test
