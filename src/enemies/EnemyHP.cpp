/*
 * Counts down an enemy's hit points and runs either the hit reaction or, once, the kill. OnStart
 * fills the counter; TakeDamage then settles the score, the drop, the EndDamage event and the
 * delayed removal, in that order. EnemyDeth can run as a handler of that event, which leaves its
 * launch two seconds to play before DestroyEnemy.
 */
#include "enemies/EnemyHP.h"

#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void EnemyHP::Reflect(TypeBuilder<EnemyHP>& t) {
    t.Field("enemyHitPoint", &EnemyHP::enemyHitPoint)
        .Field("scoreForEnemy", &EnemyHP::scoreForEnemy)
        .Field("dimondSpawnValue", &EnemyHP::dimondSpawnValue)
        .Field("dimond", &EnemyHP::dimond)
        .Field("jumpForce", &EnemyHP::jumpForce)
        .Field("currentHitPoint", &EnemyHP::currentHitPoint)
        .Field("OnDamage", &EnemyHP::OnDamage)
        .Field("EndDamage", &EnemyHP::EndDamage)
        .Operation("TakeDamage", &EnemyHP::TakeDamage)
        .Operation("EnemyDeth", &EnemyHP::EnemyDeth)
        .Operation("OffHitAnimation", &EnemyHP::OffHitAnimation)
        .Operation("DestroyEnemy", &EnemyHP::DestroyEnemy);
}

void EnemyHP::OnStart() {
    currentHitPoint = enemyHitPoint;
    anim = GetComponent<Animator>();
    rb = GetComponent<Rigidbody2D>();
}

void EnemyHP::TakeDamage(int damage) {
    currentHitPoint -= damage;
    // With 2 hit points and a damage of 1, the first call leaves 1 and plays the hit; the second
    // leaves 0 and goes on to the kill.
    if (currentHitPoint > 0) {
        OnDamage.Invoke();
        if (anim) anim->SetBool("hit", true);
        Invoke(&EnemyHP::OffHitAnimation, 0.5f);
        return;
    }
    if (dying_) return;
    // Set before the score and the events, so a TakeDamage made from an EndDamage handler returns
    // above.
    dying_ = true;
    if (GameManager* gm = GameManager::GM) gm->AddScoreForEnemy(scoreForEnemy);
    // At 0.1, a roll of 0.08 drops the template and a roll of 0.5 does not; an unset dimond drops
    // nothing.
    if (engine().random().Value() <= dimondSpawnValue && dimond) {
        const Vector3 p = transform().position();
        scene().Spawn(dimond, {p.x, p.y, 0});
    }
    EndDamage.Invoke();
    Invoke(&EnemyHP::DestroyEnemy, 2.f);
}

void EnemyHP::OffHitAnimation() {
    if (anim) anim->SetBool("hit", false);
}

void EnemyHP::DestroyEnemy() { scene().Destroy(&gameObject()); }

void EnemyHP::EnemyDeth() {
    gameObject().SetLayer(kDyingLayer);
    if (anim) anim->SetBool("hit", true);
    if (rb) {
        // Gravity acts only on a dynamic body, so a body of another type has to change before the
        // launch can arc and fall.
        rb->bodyType = RigidbodyType2D::Dynamic;
        rb->SetVelocity({0, jumpForce});
        rb->gravityScale = 2;
    }
    // Otherwise the next Moove could write its own velocity over the launch.
    if (Enemy* enemy = GetComponent<Enemy>()) enemy->SetEnabled(false);
}

} // namespace ct
