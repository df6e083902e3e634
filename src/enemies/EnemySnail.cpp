/*
 * Extends the patrol with a wall-hit animation and an angry form that has its own speed.
 * BecameAngry spawns miniSnail, changes the colliders, moves the wall probe and sets the new
 * speed. The spawned object is held in gO until DeleteMiniSnail destroys it, either after three
 * seconds or when the snail is removed.
 */
#include "enemies/EnemySnail.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace ct {

void EnemySnail::Reflect(TypeBuilder<EnemySnail>& t) {
    t.Field("angrySpeed", &EnemySnail::angrySpeed)
        .Field("offHitWall", &EnemySnail::offHitWall)
        .Field("miniSnail", &EnemySnail::miniSnail)
        .Field("timeHitWall", &EnemySnail::timeHitWall)
        .Operation("BecameAngry", &EnemySnail::BecameAngry)
        .Operation("DeleteMiniSnail", &EnemySnail::DeleteMiniSnail);
}

void EnemySnail::OnStart() {
    Enemy::OnStart();
    anim = GetComponent<Animator>();
    cc = GetComponent<CircleCollider2D>();
    bc = GetComponent<BoxCollider2D>();
}

void EnemySnail::Moove() {
    Enemy::Moove();
    const float now = engine().time().GameTime();
    // isWall is fresh from the base step just run. The flag outlasts the touch by offHitWall
    // seconds: with 0.5, a last touch at 10.0 lets it drop after 10.5.
    if (isWall) {
        if (anim) anim->SetBool("hitWall", true);
        timeHitWall = now;
    } else if (now > timeHitWall + offHitWall) {
        if (anim) anim->SetBool("hitWall", false);
    }
}

void EnemySnail::BecameAngry() {
    if (anim) anim->SetBool("angry", true);
    if (miniSnail) {
        const Vector3 p = transform().position();
        gO = scene().Spawn(miniSnail, {p.x, p.y, 0});
    }
    Invoke(&EnemySnail::DeleteMiniSnail, 3.f);
    // From here the circle, shifted a little, is the collider left of the two.
    if (bc) bc->SetEnabled(false);
    if (cc) cc->offset = {0.15f, 0};
    if (wallCheck) {
        const Vector3 local = wallCheck->localPosition();
        // The position is local to the parent, so it turns along with it and serves both facings;
        // the height is kept.
        wallCheck->SetLocalPosition({-0.5f, local.y, 0});
    }
    speed = isRight ? -std::fabs(angrySpeed) : std::fabs(angrySpeed);
}

// Without this, a snail removed before the three seconds are up could leave the spawned object
// behind.
void EnemySnail::OnRemove() { DeleteMiniSnail(); }

void EnemySnail::DeleteMiniSnail() {
    if (GameObject* mini = gO.get()) scene().Destroy(mini);
}

} // namespace ct
