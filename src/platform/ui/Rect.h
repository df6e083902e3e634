#pragma once
// Rect: an axis-aligned rectangle of the interface, (x, y) its lower-left
// corner, y up. RectTransform rects are in canvas units; Screen::SafeArea and
// pointer positions use the same form in screen pixels.
#include "platform/core/Math.h"

namespace ct {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// Edges count as inside, so two rects that touch both take a point on the seam;
    /// the topmost wins in hit tests.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace ct
