#pragma once
// CapsuleCollider2D: a box with round ends filling `size`.
//
// Vertical: the ends are half circles of diameter size.x at the top and bottom;
// horizontal: of diameter size.y at the left and right. A capsule shorter than
// it is wide along its direction is a circle of that diameter. The flat sides
// sit a few hundredths inside the ends, so a capsule resting on a surface
// touches it with its ends only and slides over the seam between two flush
// colliders without catching (a box's corner catches there).
#include "platform/physics/Collider2D.h"

namespace ct {

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
public:
    /// Full width and height, ends included; both must be above 0.
    Vector2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

    static void Reflect(TypeBuilder<CapsuleCollider2D>& t);

protected:
    void BuildShape(ShapeSink& sink) const override;
    bool ShapeFields(ShapeKey& out) const override {
        out.Add(size);
        out.Add(float(direction));
        return true;
    }
};

} // namespace ct
