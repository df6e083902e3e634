/*
 * Turns a standing shooter towards the character and starts an attack when the distance in x is
 * small enough. Attack fires nothing itself: it starts the animation and schedules
 * GenerateProjectile and StopAttackAnimation for later. The cooldown starts at zero in OnStart and
 * takes its configured value during the first Attack.
 */
#include "enemies/PlantEnemy.h"

#include <cmath>

#include "enemies/Projectile.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace ct {

void PlantEnemy::Reflect(TypeBuilder<PlantEnemy>& t) {
    t.Field("shootPoint", &PlantEnemy::shootPoint)
        .Field("projectile", &PlantEnemy::projectile)
        .Field("distance", &PlantEnemy::distance)
        .Field("delayBetweenAttack", &PlantEnemy::delayBetweenAttack)
        .Field("delayToShoot", &PlantEnemy::delayToShoot)
        .Field("right", &PlantEnemy::right)
        .Field("startAtackTime", &PlantEnemy::startAtackTime)
        .Field("attackAudio", &PlantEnemy::attackAudio)
        .Operation("Attack", &PlantEnemy::Attack)
        .Operation("GenerateProjectile", &PlantEnemy::GenerateProjectile)
        .Operation("StopAttackAnimation", &PlantEnemy::StopAttackAnimation);
}

void PlantEnemy::OnStart() {
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) player = &gm->activePlayer->transform();
    plant = &transform();
    anim = GetComponent<Animator>();
    tDelay = delayBetweenAttack;
    // With a zero interval the first Attack need not wait; the configured value stays in tDelay
    // until then.
    delayBetweenAttack = 0;
}

void PlantEnemy::Moove() {
    if (!player) return;
    const float px = player->position().x;
    const float x = transform().position().x;
    float d = 0;
    if (px < x) {
        if (!right) Flip();
        d = x - px;
    } else if (px > x) {
        if (right) Flip();
        d = std::fabs(x - px);
    } else {
        // Directly above or below the character there is no side to face, so the plant neither
        // turns nor attacks, although the distance is 0.
        return;
    }
    if (d < distance) Attack();
}

void PlantEnemy::Flip() {
    right = !right;
    TurnAbout();
}

void PlantEnemy::Attack() {
    const float now = engine().time().GameTime();
    if (!(now > startAtackTime + delayBetweenAttack)) return;
    if (GameManager* gm = GameManager::GM) gm->PlaySound(attackAudio);
    // This must precede the Invoke calls: on the first attack the interval is still 0, and the
    // animation would be scheduled to stop at -1.
    delayBetweenAttack = tDelay;
    if (anim) anim->SetBool("attack", true);
    Invoke(&PlantEnemy::GenerateProjectile, delayToShoot);
    // With an interval of 3 and delayToShoot 0.5, the shot leaves at 0.5, the animation ends at 2
    // and the next attack can start after 3.
    Invoke(&PlantEnemy::StopAttackAnimation, delayBetweenAttack - 1);
    startAtackTime = now;
}

void PlantEnemy::GenerateProjectile() {
    if (!projectile) return;
    const Vector3 at = shootPoint ? shootPoint->position() : transform().position();
    GameObject* shot = scene().Spawn(projectile, at);
    // The facing is read when the shot leaves, so a turn during delayToShoot sends it the new way.
    if (shot && right)
        if (Projectile* p = shot->GetComponent<Projectile>()) p->speed = -p->speed;
}

void PlantEnemy::StopAttackAnimation() {
    if (anim) anim->SetBool("attack", false);
}

} // namespace ct
