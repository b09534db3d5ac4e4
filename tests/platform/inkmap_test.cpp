// The map of drawn places answers as a scan of every place would.
#include "platform/inkmap.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tokki::platform {
namespace {

bool ScanMeets(const std::vector<QRectF>& places, const QRectF& rect) {
    for (const QRectF& place : places)
        if (place.intersects(rect))
            return true;
    return false;
}

TEST(InkMap, AnswersAsAScanOfEveryPlace) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QRectF> places = {
        {100, 100, 500, 20},    // a text line
        {50, 0, 2, 7000},       // a frame's vertical line down the whole page
        {0, 3000, 4960, 3},     // a rule across
        {-300, -400, 100, 100}, // left of and above the page (an offset)
        {200, 1e9, 10, 10},     // far away
        {10, 5000, 10, -300},   // given bottom up
        {0, 0, inf, inf},       // not a number of pixels
    };
    const struct {
        const char* name;
        QRectF rect;
    } questions[] = {
        {"inside the text line", {150, 105, 50, 10}},
        {"touching the text line's bottom edge only", {150, 120, 50, 10}},
        {"just below the text line", {150, 121, 50, 10}},
        {"crossing the vertical line far down", {40, 6500, 20, 20}},
        {"beside the vertical line", {53, 6500, 20, 20}},
        {"on the rule, in another band", {4000, 2990, 20, 20}},
        {"over the place above the page", {-250, -350, 10, 10}},
        {"far away, on the far place", {205, 1e9 + 5, 2, 2}},
        {"inside the bottom-up place", {12, 4800, 2, 2}},
        {"a question of its own too high to band", {3000, -1e8, 10, 2e8}},
        {"empty", {150, 105, 0, 0}},
        {"nothing near", {3000, 4000, 50, 50}},
    };
    for (const bool withInfinite : {false, true}) {
        InkMap map;
        std::vector<QRectF> kept;
        for (const QRectF& place : places) {
            if (!withInfinite && std::isinf(place.width()))
                continue;
            map.Add(place);
            kept.push_back(place);
        }
        for (const auto& q : questions)
            EXPECT_EQ(map.Meets(q.rect), ScanMeets(kept, q.rect)) << q.name << withInfinite;
        map.Clear();
        for (const auto& q : questions)
            EXPECT_FALSE(map.Meets(q.rect)) << q.name;
    }
}

} // namespace
} // namespace tokki::platform
