/*
 * Flattens collider shapes into one list of floats in the body's frame. Each shape appends a
 * record that starts with its kind: a circle goes on with centre and radius, an outline with its
 * point count and x, y pairs. Boxes, polygons and chains all pass through AddPoints, where the map
 * is applied.
 */
#include "platform/physics/ShapeSink.h"

#include <algorithm>
#include <cmath>

namespace ct {

// Lengths drop the sign, so a mirroring c0 of (-2, 0) still gives a scale of 2.
ShapeSink::ShapeSink(const Affine2& toBody, std::vector<float>& out)
    : map_(toBody), scale_{toBody.c0.Length(), toBody.c1.Length()}, out_(out) {}

void ShapeSink::AddCircle(Vector2 center, float radius) {
    Vector2 c = map_(center);
    out_.insert(out_.end(), {float(kCircle), c.x, c.y, radius});
}

void ShapeSink::AddBox(Vector2 center, Vector2 size) {
    Vector2 h = size * 0.5f;
    // Corners lie around zero because AddPoints adds the centre as its offset.
    const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    AddPoints(kPolygon, corners, 4, center);
}

void ShapeSink::AddPolygon(const Vector2* points, size_t count, Vector2 offset) {
    AddPoints(kPolygon, points, count, offset);
}

void ShapeSink::AddChain(const Vector2* points, size_t count, Vector2 offset) {
    AddPoints(kChain, points, count, offset);
}

void ShapeSink::AddPoints(Kind kind, const Vector2* points, size_t count, Vector2 offset) {
    out_.push_back(float(kind));
    out_.push_back(float(count));
    for (size_t i = 0; i < count; ++i) {
        Vector2 p = map_(points[i] + offset);
        out_.push_back(p.x);
        out_.push_back(p.y);
    }
}

bool ShapeSink::SameGeometry(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    // A body that turns recomputes its map every step; rounding must not rebuild fixtures.
    for (size_t i = 0; i < a.size(); ++i) {
        // Relative above 1, absolute below: 200 may drift by 0.002, 0.5 by 0.00001.
        float tolerance = 1e-5f * std::max(1.f, std::fabs(a[i]));
        if (std::fabs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

} // namespace ct
