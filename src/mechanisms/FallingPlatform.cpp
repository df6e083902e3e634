/*
 * Runs a chain of timed steps: a contact with the player schedules FallPlatform, which schedules
 * ApearingPlatform, which schedules OffAppearingAnimation. Each step sets the flags, layer and
 * body values outright instead of toggling them, so overlapping chains repeat a state rather than
 * invert it. With the header's default times, a landing at 0 s drops the platform at 1 s, returns
 * it at 6 s and clears "appearing" at 6.2 s.
 */
#include "mechanisms/FallingPlatform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision2D.h"

namespace ct {

namespace {
constexpr int kFallingLayer = 8;
constexpr int kInPlaceLayer = 6;
} // namespace

void FallingPlatform::OnStart() {
    anim = GetComponent<Animator>();
    rb = GetComponent<Rigidbody2D>();
    // Taken once, before any fall has moved the body; ApearingPlatform relies on it as the only
    // record of where to return.
    startPos = transform().position().xy();
}

void FallingPlatform::SetFlag(const char* name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void FallingPlatform::OnCollisionEnter(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (other && other->CompareTag("Player")) Invoke(&FallingPlatform::FallPlatform, fallDelay);
}

void FallingPlatform::OnCollisionExit(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (other && other->CompareTag("Player")) other->transform().SetParent(transform().parent());
}

void FallingPlatform::FallPlatform() {
    if (rb) {
        // A static body ignores gravity, so without the switch to dynamic the gravity scale below
        // would have no effect.
        rb->bodyType = RigidbodyType2D::Dynamic;
        rb->mass = 500;
        rb->gravityScale = 2;
    }
    gameObject().SetLayer(kFallingLayer);
    SetFlag("appearing", false);
    SetFlag("fall", true);
    // Counted from the start of the fall, not from the landing, so fallDelay is not part of this
    // wait.
    Invoke(&FallingPlatform::ApearingPlatform, timeToReturnPlatform);
}

void FallingPlatform::ApearingPlatform() {
    SetFlag("appearing", true);
    SetFlag("fall", false);
    Invoke(&FallingPlatform::OffAppearingAnimation, offAnimationTime);
    if (rb) {
        rb->gravityScale = 0;
        rb->bodyType = RigidbodyType2D::Static;
        // A static body keeps no speed; clear it so a later fall starts from rest.
        rb->SetVelocity({0, 0});
    }
    gameObject().SetLayer(kInPlaceLayer);
    transform().SetPosition({startPos.x, startPos.y, 0});
}

void FallingPlatform::OffAppearingAnimation() { SetFlag("appearing", false); }

void FallingPlatform::Reflect(TypeBuilder<FallingPlatform>& t) {
    t.Field("fallDelay", &FallingPlatform::fallDelay)
        .Field("timeToReturnPlatform", &FallingPlatform::timeToReturnPlatform)
        .Field("offAnimationTime", &FallingPlatform::offAnimationTime)
        .Field("anim", &FallingPlatform::anim)
        .Field("startPos", &FallingPlatform::startPos)
        .Field("rb", &FallingPlatform::rb)
        .Operation("FallPlatform", &FallingPlatform::FallPlatform)
        .Operation("ApearingPlatform", &FallingPlatform::ApearingPlatform)
        .Operation("OffAppearingAnimation", &FallingPlatform::OffAppearingAnimation);
}

} // namespace ct
