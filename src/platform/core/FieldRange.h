#pragma once
// FieldRange: the sane span of a number field read from a scene, a prefab or
// the console. Values outside it (and NaN or infinities, which no float field
// takes) are refused with a FieldError naming the span; the field keeps its
// old value. Physics, drawing and tile storage all break down long before a
// float does, so sizes and positions have spans far wider than any level but
// far narrower than a float.
//
//   t.Field("size", &BoxCollider2D::size, FieldRange::ColliderSize());
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

struct FieldRange {
    double min, max;

    /// World positions and offsets, in units (a level is a few hundred wide).
    static constexpr FieldRange WorldCoordinate() { return {-1e5, 1e5}; }
    /// Collider and sprite sizes and radii, in units.
    static constexpr FieldRange ColliderSize() { return {-1e4, 1e4}; }
    /// Transform scales.
    static constexpr FieldRange Scale() { return {-1e4, 1e4}; }
    /// Canvas positions and sizes, in canvas units.
    static constexpr FieldRange CanvasCoordinate() { return {-1e5, 1e5}; }
    /// Rectangle anchors and pivots, as fractions of the parent (0..1 normally).
    static constexpr FieldRange Anchor() { return {-100, 100}; }
    /// Tilemap width and height, in tiles.
    static constexpr FieldRange TilemapSide() { return {0, 2048}; }

    /// Throws FieldError when `value` (each component, each element) is outside.
    void Check(double value) const;
    void Check(Vector2 v) const;
    void Check(Vector3 v) const;
    template <class T>
    void Check(const std::vector<T>& values) const {
        for (const T& v : values) Check(v);
    }

    std::string Describe() const;
};

} // namespace ct
