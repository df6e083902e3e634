/*
 * Adds an angry state to the base patrol: BecameAngry replaces speed, and the inherited Flip goes
 * on reversing it at each turn.
 */
#include "enemies/EnemyPig.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Reflection.h"

namespace ct {

void EnemyPig::Reflect(TypeBuilder<EnemyPig>& t) {
    t.Field("angrySpeed", &EnemyPig::angrySpeed).Operation("BecameAngry", &EnemyPig::BecameAngry);
}

void EnemyPig::OnStart() {
    Enemy::OnStart();
    anim = GetComponent<Animator>();
}

void EnemyPig::Moove() { Enemy::Moove(); }

void EnemyPig::BecameAngry() {
    if (anim) anim->SetBool("run", true);
    // An angrySpeed of 4 becomes -4 while isRight and 4 otherwise, whatever sign was entered.
    speed = isRight ? -std::fabs(angrySpeed) : std::fabs(angrySpeed);
}

} // namespace ct
