#pragma once
// Physics2D: questions about the colliders of a scene.
//
// Every query takes a layer mask (colliders whose object's layer is not in it
// are skipped) and ignores triggers, disabled colliders and hidden objects.
// Bodies are where the last physics step (or a code move, once synced) left
// them: a transform moved by code since the last step is not seen until then.
// Colliders enabled or created since the last step are seen at once.
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"

namespace ct {

class Scene;
class Collider2D;

struct RaycastHit2D {
    /// The collider hit; null for a miss.
    Collider2D* collider = nullptr;
    /// Where the ray met the collider's surface (world units).
    Vector2 point;
    /// The surface normal there, pointing back out of the collider.
    Vector2 normal;
    /// From the origin to `point`.
    float distance = 0;
    /// distance / the ray's length (0 to 1).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    /// One collider that overlaps the circle, or null. With several, the one
    /// found first (stable from run to run, but not nearest first).
    static Collider2D* OverlapCircle(Scene& scene, Vector2 point, float radius,
                                     LayerMask mask = LayerMask::Everything());
    /// Every collider that overlaps the circle, each once.
    static std::vector<Collider2D*> OverlapCircleAll(Scene& scene, Vector2 point, float radius,
                                                     LayerMask mask = LayerMask::Everything());
    /// One collider overlapping a box of `size` turned by `angle` degrees.
    static Collider2D* OverlapBox(Scene& scene, Vector2 center, Vector2 size, float angle,
                                  LayerMask mask = LayerMask::Everything());
    /// One collider that contains the point (edges contain nothing).
    static Collider2D* OverlapPoint(Scene& scene, Vector2 point, LayerMask mask = LayerMask::Everything());

    /// The nearest collider along the ray from `origin` in `direction` (need not be
    /// unit length) within `distance`. A ray that starts inside a collider hits it
    /// at the origin: distance 0, normal against the direction.
    static RaycastHit2D Raycast(Scene& scene, Vector2 origin, Vector2 direction, float distance,
                                LayerMask mask = LayerMask::Everything());
};

} // namespace ct
