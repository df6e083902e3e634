#pragma once
// EdgeCollider2D: an open line through `points` (object units, around `offset`),
// solid from both sides; for ground outlines and one-piece floors. It encloses
// nothing, so point queries never find it inside, and two edge colliders never
// touch each other (put edges on scenery, boxes and circles on what moves).
#include <vector>

#include "platform/physics/Collider2D.h"

namespace ct {

class EdgeCollider2D : public Collider2D {
public:
    /// At least 2 points.
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

protected:
    void BuildShape(ShapeSink& sink) const override;
    bool ShapeFields(ShapeKey& out) const override {
        for (Vector2 p : points) out.Add(p);
        return true;
    }
};

} // namespace ct
