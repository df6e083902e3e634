/*
 * Turns one trigger contact into lasting motion: the contact stores the character and raises trig,
 * and later physics steps need both before they move the object.
 */
#include "presentation/DialogueZoneToPlayer.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void DialogueZoneToPlayer::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = &other.gameObject().transform();
    trig = true;
}

void DialogueZoneToPlayer::OnPhysicsStep() {
    if (!trig || !player) return;
    const Vector3 target(player->position().xy() + distance);
    // The step is capped at speed: with speed 2, a target 5 units off is reached in moves of 2, 2
    // and 1.
    transform().SetPosition(Vector3::MoveTowards(Vector3(transform().position().xy()), target, speed));
}

void DialogueZoneToPlayer::Reflect(TypeBuilder<DialogueZoneToPlayer>& t) {
    t.Field("speed", &DialogueZoneToPlayer::speed)
        .Field("distance", &DialogueZoneToPlayer::distance)
        .Field("player", &DialogueZoneToPlayer::player)
        .Field("trig", &DialogueZoneToPlayer::trig);
}

} // namespace ct
