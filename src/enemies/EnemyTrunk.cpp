/*
 * Drives a patrolling shooter that stands for one of two reasons: a pause after a turn, or the
 * character in its line of sight. Moove walks while isStop is clear, then casts the sight ray,
 * which either leads to Attack or lets the trunk go again. The flag pausing_ tells the two reasons
 * apart, so losing sight of the character does not cut a running Idle short. OnStart has to come
 * before the first Attack, because it prepares the cooldown.
 */
#include "enemies/EnemyTrunk.h"

#include "enemies/Projectile.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void EnemyTrunk::Reflect(TypeBuilder<EnemyTrunk>& t) {
    t.Field("trunkProjectile", &EnemyTrunk::trunkProjectile)
        .Field("stopDelay", &EnemyTrunk::stopDelay)
        .Field("delayBetweenAttack", &EnemyTrunk::delayBetweenAttack)
        .Field("playerCheck", &EnemyTrunk::playerCheck)
        .Field("whatIsPlayer", &EnemyTrunk::whatIsPlayer)
        .Field("playerCheckDistance", &EnemyTrunk::playerCheckDistance)
        .Field("attackAudio", &EnemyTrunk::attackAudio)
        .Field("startAtack", &EnemyTrunk::startAtack)
        .Field("isStop", &EnemyTrunk::isStop)
        .Field("isPlayer", &EnemyTrunk::isPlayer)
        .Operation("Attack", &EnemyTrunk::Attack);
}

void EnemyTrunk::OnStart() {
    Enemy::OnStart();
    anim = GetComponent<Animator>();
    // The configured interval is parked in tDelay and the live one zeroed, so the first Attack
    // passes its time check without a wait; Attack then restores it.
    tDelay = delayBetweenAttack;
    delayBetweenAttack = 0;
}

Routine EnemyTrunk::Idle() {
    pausing_ = true;
    co_await Seconds(stopDelay);
    pausing_ = false;
    isStop = false;
    if (anim) anim->SetBool("idle", false);
}

void EnemyTrunk::Moove() {
    if (!isStop) {
        Enemy::Moove();
        if (isWall != wallIsDown) {
            // The run ended and it turned: stand a while before walking back.
            isStop = true;
            if (anim) anim->SetBool("idle", true);
            // A leftover Idle would wake up during the new pause and end it early, so it is
            // stopped first.
            StopAllRoutines();
            StartRoutine(Idle());
        }
    }
    // The vertical speed is kept, so a standing trunk can still fall.
    if (isStop && rb) rb->SetVelocity({0, rb->velocity().y});

    isPlayer = false;
    if (playerCheck) {
        const Vector3 from = playerCheck->position();
        const Vector3 right = transform().Right();
        isPlayer = bool(Physics2D::Raycast(scene(), {from.x, from.y}, {-right.x, -right.y}, playerCheckDistance,
                                           whatIsPlayer));
    }
    if (isPlayer) {
        isStop = true;
        if (anim) anim->SetBool("idle", true);
        Attack();
    } else {
        if (anim) anim->SetBool("attack", false);
        if (!pausing_) {
            if (anim) anim->SetBool("idle", false);
            isStop = false;
        }
    }
}

void EnemyTrunk::Attack() {
    const float now = engine().time().GameTime();
    // With an interval of 3 and a shot at time 10, the next one needs a time past 13.
    if (!(now > startAtack + delayBetweenAttack)) return;
    if (GameManager* gm = GameManager::GM) gm->PlaySound(attackAudio);
    delayBetweenAttack = tDelay;
    startAtack = now;
    if (anim) {
        anim->SetBool("idle", false);
        anim->SetBool("attack", true);
    }
    if (!trunkProjectile || !playerCheck) return;
    GameObject* shot = scene().Spawn(trunkProjectile, playerCheck->position());
    // The sign changes on the spawned copy, so the template keeps its speed for later shots.
    if (shot && isRight)
        if (Projectile* p = shot->GetComponent<Projectile>()) p->speed = -p->speed;
}

} // namespace ct
