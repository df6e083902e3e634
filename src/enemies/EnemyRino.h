#pragma once
// EnemyRino: stands until the character is within distanceToPlayer (in x),
// then charges the way it faces at twice its placed speed. At a wall it stops,
// is knocked up and back by two impulses of `force`, turns about and is left to
// the physics for one second; then it stands again until the character is near.
// It never turns towards the character before a charge.
#include "enemies/Enemy.h"

namespace ct {

class Animator;

class EnemyRino : public Enemy {
public:
    float distanceToPlayer = 0;
    /// Size of each bounce impulse (mass units x units per second).
    float force = 0;

    void OnStart() override;
    void Moove() override;
    /// Turns about without touching speed.
    void Flip() override;

    static void Reflect(TypeBuilder<EnemyRino>& t);

private:
    /// Gives tSpeed the sign of the facing: negative while isRight.
    void CorrectSpeed();

    float beginSlowSpeed = 0;
    float tSpeed = 0;
    Ref<Animator> anim;
    Ref<Transform> playerPos;
};

} // namespace ct
