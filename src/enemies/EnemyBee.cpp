/*
 * Moves a flier along its waypoints and drops a projectile while the player is below it. OnStart
 * looks the player up once through GameManager; each Moove then travels first and compares heights
 * second, calling Attack or StopAttackAnimation. Attack limits its own rate, so Moove can call it
 * on every step. The trigger callbacks only switch the drop sound.
 */
#include "enemies/EnemyBee.h"

#include "enemies/WaypointChain.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void EnemyBee::Reflect(TypeBuilder<EnemyBee>& t) {
    t.Field("targetPositions", &EnemyBee::targetPositions)
        .Field("changeTarget", &EnemyBee::changeTarget)
        .Field("delayBetweenShoot", &EnemyBee::delayBetweenShoot)
        .Field("projectile", &EnemyBee::projectile)
        .Field("startAtackTime", &EnemyBee::startAtackTime)
        .Field("targetNumber", &EnemyBee::targetNumber)
        .Field("straight", &EnemyBee::straight)
        .Field("attackAudio", &EnemyBee::attackAudio)
        .Field("isSound", &EnemyBee::isSound)
        .Operation("Attack", &EnemyBee::Attack)
        .Operation("StopAttackAnimation", &EnemyBee::StopAttackAnimation);
}

void EnemyBee::OnStart() {
    birdTransform = &transform();
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) player = &gm->activePlayer->transform();
    anim = GetComponent<Animator>();
    // Parks the configured interval and starts with zero, so the first drop need not wait for it;
    // Attack puts the interval back.
    tDelay = delayBetweenShoot;
    delayBetweenShoot = 0;
}

void EnemyBee::Moove() {
    const Vector3 at = transform().position();
    waypoints::Advance(targetPositions, at, changeTarget, targetNumber, straight);
    const Vector3 to = waypoints::Current(targetPositions, targetNumber, at);
    MoveObjectTo(Vector3::MoveTowards(at, to, speed * engine().time().DeltaTime()));

    // With no player found at the start, the bee still flies its route but does not attack from
    // here.
    if (!player) return;
    const float py = player->position().y;
    if (py < at.y) Attack();
    else if (py > at.y) StopAttackAnimation();
}

void EnemyBee::Attack() {
    const float now = engine().time().GameTime();
    // With an interval of 3 and startAtackTime 0, the first drop comes on the first call after
    // time 0; if that is at 0.02, the next one needs a time above 3.02.
    if (!(now > startAtackTime + delayBetweenShoot)) return;
    if (isSound)
        if (GameManager* gm = GameManager::GM) gm->PlaySound(attackAudio);
    delayBetweenShoot = tDelay;
    if (anim) anim->SetBool("attack", true);
    // Lowers the flag even if the player stays below; a player who rises above the bee gets it
    // lowered sooner by Moove.
    Invoke(&EnemyBee::StopAttackAnimation, 0.3f);
    startAtackTime = now;
    if (projectile) scene().Spawn(projectile, transform().position());
}

void EnemyBee::StopAttackAnimation() {
    if (anim) anim->SetBool("attack", false);
}

void EnemyBee::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) isSound = true;
}

void EnemyBee::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) isSound = false;
}

} // namespace ct
