#pragma once
// The places drawn on a page so far, for asking quickly whether a rectangle
// meets any of them: each place is kept under every band of the page it
// crosses, so that a question looks only at the places of its own bands.

#include <QRectF>

#include <unordered_map>
#include <vector>

namespace tokki::platform {

class InkMap {
  public:
    void Clear();
    void Add(const QRectF& rect);
    // True when a kept place intersects rect as QRectF::intersects says
    // (sharing only an edge is not meeting).
    bool Meets(const QRectF& rect) const;

  private:
    // The bands a rectangle crosses, first to last; false when there are
    // too many to list (or its edges are not numbers).
    static bool Bands(const QRectF& rect, int* first, int* last);

    std::vector<QRectF> rects_;
    std::unordered_map<int, std::vector<int>> bands_; // band -> indexes into rects_
    std::vector<int> wide_;                           // places that cross too many bands
};

} // namespace tokki::platform
