/*
 * Keeps rectangles in a list and files their indexes by horizontal band, so that Meets tests few
 * of them. Add and Meets both take their bands from Bands: two rectangles that intersect share a
 * height and therefore a band. Those that Bands refuses go to wide_, which Meets tests first.
 */
#include "platform/inkmap.h"

#include <algorithm>
#include <cmath>

namespace tokki::platform {

namespace {

// About a line of text at the printer's resolution.
constexpr double kBandHeight = 128;
// A place higher than this many bands is asked about on every question.
constexpr double kMostBands = 256;

} // namespace

bool InkMap::Bands(const QRectF& rect, int* first, int* last) {
    // Top and bottom are put in order first, since a rectangle may have a negative height. One
    // from 100 to 160 crosses bands 0 and 1.
    const double top = std::floor(std::min(rect.top(), rect.bottom()) / kBandHeight);
    const double bottom = std::floor(std::max(rect.top(), rect.bottom()) / kBandHeight);
    // The limit of 1e6 keeps the casts to int below in range.
    if (!std::isfinite(top) || !std::isfinite(bottom) || bottom - top > kMostBands ||
        std::abs(top) > 1e6 || std::abs(bottom) > 1e6)
        return false;
    *first = static_cast<int>(top);
    *last = static_cast<int>(bottom);
    return true;
}

void InkMap::Clear() {
    rects_.clear();
    bands_.clear();
    wide_.clear();
}

void InkMap::Add(const QRectF& rect) {
    const int index = static_cast<int>(rects_.size());
    rects_.push_back(rect);
    int first = 0;
    int last = 0;
    if (!Bands(rect, &first, &last)) {
        wide_.push_back(index);
        return;
    }
    for (int band = first; band <= last; ++band)
        bands_[band].push_back(index);
}

bool InkMap::Meets(const QRectF& rect) const {
    const auto meets = [&](int index) {
        return rects_[static_cast<size_t>(index)].intersects(rect);
    };
    if (std::any_of(wide_.begin(), wide_.end(), meets))
        return true;
    int first = 0;
    int last = 0;
    // A question too tall for bands is put to every kept rectangle.
    if (!Bands(rect, &first, &last))
        return std::any_of(rects_.begin(), rects_.end(),
                           [&](const QRectF& r) { return r.intersects(rect); });
    for (int band = first; band <= last; ++band) {
        const auto found = bands_.find(band);
        if (found != bands_.end() && std::any_of(found->second.begin(), found->second.end(), meets))
            return true;
    }
    return false;
}

} // namespace tokki::platform
