/*
 * Handles a rock's death by either spawning the next rock or launching the last one. EnemyRockDeth
 * relies on anim and rb cached by the base OnStart, and stops the parent's movement in both cases.
 */
#include "enemies/EnemyHPRock.h"

#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void EnemyHPRock::Reflect(TypeBuilder<EnemyHPRock>& t) {
    t.Field("nextRockNumber", &EnemyHPRock::nextRockNumber)
        .Field("rocks", &EnemyHPRock::rocks)
        .Operation("EnemyRockDeth", &EnemyHPRock::EnemyRockDeth);
}

void EnemyHPRock::OnStart() { EnemyHP::OnStart(); }

void EnemyHPRock::DisableParentEnemy() {
    // The movement sits on the parent, so a lookup on the own object would not find it; a rock
    // without a parent is left as it is.
    if (GameObject* parent = gameObject().Parent())
        if (Enemy* enemy = parent->GetComponent<Enemy>()) enemy->SetEnabled(false);
}

void EnemyHPRock::EnemyRockDeth() {
    if (anim) anim->SetBool("hit", true);
    DisableParentEnemy();
    if (nextRockNumber != 0) {
        // Numbering starts at 2: 2 gives index 0 and 3 gives index 1, while 1 gives -1 and ends in
        // the warning.
        const int index = nextRockNumber - 2;
        if (index < 0 || size_t(index) >= rocks.size() || !rocks[size_t(index)]) {
            Log::Warning("EnemyHPRock: no rock template number " + std::to_string(nextRockNumber));
            return;
        }
        const Vector3 p = transform().position();
        scene().Spawn(rocks[size_t(index)], {p.x, p.y - 0.5f, 0});
        // A rock that has split leaves here, so its own body is not launched.
        return;
    }
    if (rb) {
        rb->bodyType = RigidbodyType2D::Dynamic;
        rb->SetVelocity({0, 10});
        rb->gravityScale = 2;
    }
    DisableParentEnemy();
}

} // namespace ct
