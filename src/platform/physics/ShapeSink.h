#pragma once
// ShapeSink: how a collider describes its shape to the physics world.
//
// A collider calls the Add functions with points in its object's own axes, its
// offset included, exactly as a scene file gives them. The sink maps them into
// the frame of the body the collider rides on: the object's scale, a 180 degree
// turn about y (mirroring), and the path from a child object up to its body's
// object are all applied here. Radii are the exception: they are passed already
// scaled, since only the collider knows which axis a radius follows; `scale()`
// gives the object's scale along its own x and y axes for that.
//
// The result is a flat list of numbers that the world compares step to step and
// turns into Box2D fixtures only when it changed.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

/// A 2D affine map: p -> c0 * p.x + c1 * p.y + t.
struct Affine2 {
    Vector2 c0{1, 0}, c1{0, 1}, t{0, 0};
    Vector2 operator()(Vector2 p) const { return c0 * p.x + c1 * p.y + t; }
    /// Negative when the map mirrors (turns the winding of polygons round).
    float Determinant() const { return c0.x * c1.y - c0.y * c1.x; }
};

class ShapeSink {
public:
    enum Kind { kCircle = 0, kPolygon = 1, kChain = 2 };

    /// Appends to `out` (which the caller clears); `toBody` maps the collider's
    /// object space into its body's frame.
    ShapeSink(const Affine2& toBody, std::vector<float>& out);

    /// Length of the object's own x and y axes in the body frame (never negative).
    Vector2 scale() const { return scale_; }

    /// A circle around `center` (object space); `radius` already scaled.
    void AddCircle(Vector2 center, float radius);
    /// An axis-aligned box of the object's space (a parallelogram after the map).
    void AddBox(Vector2 center, Vector2 size);
    /// A closed polygon; it may be concave (the world splits it).
    void AddPolygon(const Vector2* points, size_t count, Vector2 offset);
    /// An open line of segments, solid from both sides.
    void AddChain(const Vector2* points, size_t count, Vector2 offset);

    /// True when two records describe the same shapes within rounding noise.
    static bool SameGeometry(const std::vector<float>& a, const std::vector<float>& b);

private:
    void AddPoints(Kind kind, const Vector2* points, size_t count, Vector2 offset);

    Affine2 map_;
    Vector2 scale_;
    std::vector<float>& out_;
};

} // namespace ct
