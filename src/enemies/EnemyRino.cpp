/*
 * Runs a charging enemy through three cases, tested in order on each step: touching a wall, level
 * with the player in x, or within charging range. OnStart moves the placed speed into tSpeed and
 * clears speed, so the enemy begins at rest. Moove takes speed from tSpeed for a charge, and
 * beginSlowSpeed holds back the velocity write after a wall.
 */
#include "enemies/EnemyRino.h"

#include <cmath>

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void EnemyRino::Reflect(TypeBuilder<EnemyRino>& t) {
    t.Field("distanceToPlayer", &EnemyRino::distanceToPlayer)
        .Field("force", &EnemyRino::force)
        .Field("beginSlowSpeed", &EnemyRino::beginSlowSpeed)
        .Field("tSpeed", &EnemyRino::tSpeed);
}

void EnemyRino::OnStart() {
    Enemy::OnStart();
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) playerPos = &gm->activePlayer->transform();
    anim = GetComponent<Animator>();
    tSpeed = speed;
    speed = 0;
}

void EnemyRino::CorrectSpeed() { tSpeed = isRight ? -std::fabs(tSpeed) : std::fabs(tSpeed); }

void EnemyRino::Flip() {
    isRight = !isRight;
    TurnAbout();
}

void EnemyRino::Moove() {
    const float now = engine().time().GameTime();
    const float x = transform().position().x;
    const bool seen = bool(playerPos);
    // Without a player px equals x, which selects the standing case unless a wall is touched.
    const float px = seen ? playerPos->position().x : x;
    isWall = CheckWall();
    if (isWall) {
        CorrectSpeed();
        if (anim) {
            anim->SetBool("hitwall", true);
            anim->SetBool("run", false);
        }
        speed = 0;
        // Restarts the one-second pause; writing the velocity during it would wipe out the
        // sideways impulse below.
        beginSlowSpeed = now;
        if (rb) {
            rb->SetVelocity({0, rb->velocity().y});
            rb->AddForce({0, force}, ForceMode2D::Impulse);
            // Pushes away from the wall: isRight means facing lower x, so the push goes towards
            // higher x. This has to come before Flip toggles isRight.
            if (isRight) {
                rb->AddForce({force, 0}, ForceMode2D::Impulse);
                Log::Info("Force");
            } else {
                rb->AddForce({-force, 0}, ForceMode2D::Impulse);
            }
        }
        if (px != x) Flip();
    } else if (px == x) {
        if (anim) {
            anim->SetBool("hitwall", false);
            anim->SetBool("run", false);
        }
        speed = 0;
    } else if (std::fabs(px - x) < distanceToPlayer) {
        CorrectSpeed();
        if (anim) {
            anim->SetBool("hitwall", false);
            anim->SetBool("run", true);
        }
        // A tSpeed of 3 charges at 6, or at -6 while isRight. When the player is out of range no
        // case applies and speed keeps its value, so a charge under way goes on.
        speed = 2 * tSpeed;
    }
    // For a second after a wall the impulses and gravity alone move it.
    if (rb && now >= beginSlowSpeed + 1) rb->SetVelocity({speed, rb->velocity().y});
}

} // namespace ct
