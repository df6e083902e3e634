/*
 * Turns trigger counts and ground hits into dashes of alternating direction. Two flags carry the
 * state: detect says that OnPhysicsStep still pushes, while dashing_ lasts until the ground is
 * struck, even after the character has left. Both are set by the first collider in, and the ground
 * hit clears both.
 */
#include "mechanisms/RockHead.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace ct {

void RockHead::OnStart() {
    rb = GetComponent<Rigidbody2D>();
    anim = GetComponent<Animator>();
}

Vector2 RockHead::DashDirection() const {
    if (isVertical) return isLeft ? Vector2{0, -1} : Vector2{0, 1};
    return isLeft ? Vector2{-1, 0} : Vector2{1, 0};
}

void RockHead::SetBlend(float value) {
    if (anim) anim->SetFloat("Blend", value);
}

void RockHead::OnPhysicsStep() {
    if (!detect) return;
    if (rb) rb->AddForce(DashDirection() * force, ForceMode2D::Impulse);
    if (anim) anim->SetBool("hit", true);
}

void RockHead::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The first collider raises the count to 1 and arms the block; a second raises it to 2 and
    // stops here. Re-entry during an unpushed coast resumes the push in the same direction, since
    // isLeft flips only at the ground.
    if (++playerInside_ > 1) return;
    detect = true;
    dashing_ = true;
    gameObject().SetTag("dethzone");
    SetBlend(0);
}

void RockHead::OnTriggerExit(Collider2D& other) {
    // The zero test keeps an exit without a counted entry from driving the count negative, which
    // would spoil the next arming.
    if (!other.gameObject().CompareTag("Player") || playerInside_ == 0) return;
    if (--playerInside_ > 0) return;
    detect = false;
    gameObject().SetTag("Traps");
    SetBlend(0);
}

void RockHead::OnCollisionEnter(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ground")) return;
    // Only the end of a dash (also one the character left mid-way, which runs
    // on unpushed): a rock head resting against its stop at the start keeps its
    // direction.
    if (!dashing_) return;
    dashing_ = false;
    // Must read isLeft before the flip below: a downward dash shows 0.23 here, and only then does
    // isLeft become false for an upward one.
    if (isVertical) SetBlend(isLeft ? 0.23f : 0.45f);
    else SetBlend(isLeft ? 0.85f : 0.95f);
    Log::Info("colllision");
    if (anim) anim->SetBool("hit", false);
    detect = false;
    isLeft = !isLeft;
}

void RockHead::Reflect(TypeBuilder<RockHead>& t) {
    t.Field("force", &RockHead::force)
        .Field("isVertical", &RockHead::isVertical)
        .Field("isLeft", &RockHead::isLeft)
        .Field("detect", &RockHead::detect)
        .Field("rb", &RockHead::rb)
        .Field("anim", &RockHead::anim);
}

} // namespace ct
