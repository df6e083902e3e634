#pragma once
// CircleCollider2D: a circle of `radius` around `offset`. Under an uneven scale
// the radius follows the larger of the two axis scales.
#include "platform/physics/Collider2D.h"

namespace ct {

class CircleCollider2D : public Collider2D {
public:
    /// Must be above 0.
    float radius = 0.5f;

    static void Reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void BuildShape(ShapeSink& sink) const override;
    bool ShapeFields(ShapeKey& out) const override {
        out.Add(radius);
        return true;
    }
};

} // namespace ct
