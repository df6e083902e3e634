/*
 * Switches a fire object on or off after a wait, with the latest entry or exit replacing any
 * switch still pending.
 */
#include "mechanisms/FireTraps.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void FireTraps::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (anim) anim->SetBool("hit", true);
    StopAllRoutines();
    StartRoutine(OnOffFire(true));
}

void FireTraps::OnTriggerExit(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    StopAllRoutines();
    StartRoutine(OnOffFire(false));
}

Routine FireTraps::OnOffFire(bool on) {
    co_await Seconds(delay);
    if (traps) traps->SetActive(on);
    // "hit" outlasts the departure by the same wait: with delay 1, entering at 0 s and leaving at
    // 0.5 s clears it at 1.5 s.
    if (!on && anim) anim->SetBool("hit", false);
}

void FireTraps::Reflect(TypeBuilder<FireTraps>& t) {
    t.Field("delay", &FireTraps::delay).Field("traps", &FireTraps::traps).Field("anim", &FireTraps::anim);
}

} // namespace ct
