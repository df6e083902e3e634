#pragma once
// PolygonCollider2D: a closed outline of `points` (object units, around
// `offset`). Concave outlines are split into convex pieces; an outline that
// crosses itself or has no area is reported in the log and left out.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace ct {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

protected:
    void BuildShape(ShapeSink& sink) const override;
    bool ShapeFields(ShapeKey& out) const override {
        for (Vector2 p : points) out.Add(p);
        return true;
    }
};

} // namespace ct
