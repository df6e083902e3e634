/*
 * Alternates between two states, spikes out and spikes in, while turning to face the character.
 * Attack and OffSpikes each schedule the other, so the single call in OnStart keeps the cycle
 * going. The trigger callbacks do not touch that cycle: they set isSound, which both methods read
 * at the moment they switch.
 */
#include "enemies/EnemyTurtle.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void EnemyTurtle::Reflect(TypeBuilder<EnemyTurtle>& t) {
    t.Field("offSpikesDelay", &EnemyTurtle::offSpikesDelay)
        .Field("onSpikesDelay", &EnemyTurtle::onSpikesDelay)
        .Field("hurtBox", &EnemyTurtle::hurtBox)
        .Field("attackAudio", &EnemyTurtle::attackAudio)
        .Field("isSound", &EnemyTurtle::isSound)
        .Operation("Attack", &EnemyTurtle::Attack)
        .Operation("OffSpikes", &EnemyTurtle::OffSpikes);
}

void EnemyTurtle::OnStart() {
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) player = &gm->activePlayer->transform();
    turtle = &transform();
    anim = GetComponent<Animator>();
    Attack();
}

// With offSpikesDelay 2 and onSpikesDelay 3, the spikes go out at 0, in at 2 and out again at 5.
void EnemyTurtle::Attack() {
    if (isSound)
        if (GameManager* gm = GameManager::GM) gm->PlaySound(attackAudio);
    if (anim) anim->SetBool("spikes", true);
    gameObject().SetTag("turtle");
    Invoke(&EnemyTurtle::OffSpikes, offSpikesDelay);
}

void EnemyTurtle::OffSpikes() {
    if (isSound)
        if (GameManager* gm = GameManager::GM) gm->PlaySound(attackAudio);
    if (anim) anim->SetBool("spikes", false);
    gameObject().SetTag("Enemy");
    Invoke(&EnemyTurtle::Attack, onSpikesDelay);
}

void EnemyTurtle::Moove() {
    if (!player) return;
    const float px = player->position().x;
    const float x = transform().position().x;
    // Here isRight set means facing decreasing x. At equal x neither test holds, so the turtle
    // keeps its facing.
    if ((px < x && !isRight) || (px > x && isRight)) Flip();
}

void EnemyTurtle::Flip() {
    // Moove compares against this flag, so it must change with every turn, or the turtle would
    // turn again on the next call.
    isRight = !isRight;
    TurnAbout();
}

void EnemyTurtle::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) isSound = true;
}

void EnemyTurtle::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) isSound = false;
}

} // namespace ct
