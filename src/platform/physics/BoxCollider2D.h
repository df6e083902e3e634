#pragma once
// BoxCollider2D: a rectangle of `size` (object units) around `offset`.
#include "platform/physics/Collider2D.h"

namespace ct {

class BoxCollider2D : public Collider2D {
public:
    /// Width and height; both must be above 0.
    Vector2 size{1, 1};

    static void Reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void BuildShape(ShapeSink& sink) const override;
    bool ShapeFields(ShapeKey& out) const override {
        out.Add(size);
        return true;
    }
};

} // namespace ct
