/*
 * Reacts to a collision with an object tagged Player by switching on an animation and setting off
 * piece 0 of a linked level mover; either link may be empty without stopping the other.
 */
#include "enemies/EndGate.h"

#include "enemies/LevelPeaceMoove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision2D.h"

namespace ct {

void EndGate::Reflect(TypeBuilder<EndGate>& t) {
    t.Field("anim", &EndGate::anim).Field("LPM", &EndGate::LPM);
}

void EndGate::OnCollisionEnter(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (anim) anim->SetBool("activate", true);
    if (LPM) {
        LPM->MoovePeace(0);
        LPM->SpawnEnemy(0);
    }
}

} // namespace ct
