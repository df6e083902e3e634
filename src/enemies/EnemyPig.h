#pragma once
// EnemyPig: patrols; once angry (BecameAngry, wired in scene data, e.g. into
// OnDamage) it runs at angrySpeed with the "run" animation, turning as before.
#include "enemies/Enemy.h"

namespace ct {

class Animator;

class EnemyPig : public Enemy {
public:
    /// Speed once angry; only its size counts, the facing gives the sign.
    float angrySpeed = 0;

    void OnStart() override;
    void Moove() override;
    void BecameAngry();

    static void Reflect(TypeBuilder<EnemyPig>& t);

private:
    Ref<Animator> anim;
};

} // namespace ct
