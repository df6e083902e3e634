/*
 * Launches the player once per landing and plays the pad's animation and sound with it. The object
 * and game time of the last launch are the state that tells a second contact in the same step from
 * a new landing.
 */
#include "mechanisms/Jumper.h"

#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void Jumper::OnStart() { anim = GetComponent<Animator>(); }

void Jumper::OnCollisionEnter(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (!other || !other->CompareTag("Player")) return;
    const float now = engine().time().GameTime();
    // Both must match: the same body at a later time is a new landing and is launched again. The
    // initial launchedAt_ of -1 matches no game time counted from 0.
    if (launched_.get() == other && launchedAt_ == now) return;
    launched_ = other;
    launchedAt_ = now;
    if (anim) anim->SetBool("go", true);
    if (GameManager* gm = GameManager::GM) gm->PlaySound(jumpSound);
    if (Rigidbody2D* body = other->GetComponent<Rigidbody2D>()) body->AddForce({0, jumpForce}, ForceMode2D::Impulse);
}

void Jumper::OnCollisionExit(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (other && other->CompareTag("Player") && anim) anim->SetBool("go", false);
}

void Jumper::Reflect(TypeBuilder<Jumper>& t) {
    t.Field("jumpForce", &Jumper::jumpForce).Field("jumpSound", &Jumper::jumpSound).Field("anim", &Jumper::anim);
}

} // namespace ct
