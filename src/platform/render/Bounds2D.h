/*
 * Stores a rectangle as its two corners and derives centre, size and half size from them. The
 * tests assume min is not above max on either axis.
 */
#pragma once
// An axis-aligned rectangle in world units.
#include <algorithm>

#include "platform/core/Math.h"

namespace ct {

struct Bounds2D {
    Vector2 min, max;

    // Centre 5 and size 4 on an axis give 3..7.
    static Bounds2D FromCenterSize(Vector2 center, Vector2 size) {
        return {center - size / 2.f, center + size / 2.f};
    }
    Vector2 center() const { return (min + max) / 2.f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return size() / 2.f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Edges count: boxes that merely touch overlap, as Contains accepts points on the border.
    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    /// Grows to take in `p`.
    void Encapsulate(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

} // namespace ct
