#pragma once
// PlantEnemy: stands, turned towards the character, and attacks whenever the
// character is closer than `distance` in x: the "attack" animation, the shot
// (a Projectile from shootPoint) delayToShoot seconds in, the animation off
// again delayBetweenAttack - 1 seconds in; one attack every
// delayBetweenAttack seconds (at least 1), the first at once.
//
// Its own facing flag `right` (true: facing decreasing x) replaces isRight.
#include <memory>

#include "enemies/Enemy.h"
#include "platform/core/Template.h"

namespace ct {

class Animator;
class AudioClip;

class PlantEnemy : public Enemy {
public:
    Ref<Transform> shootPoint;
    Template projectile;
    float distance = 10;
    float delayBetweenAttack = 0;
    float delayToShoot = 0;
    std::shared_ptr<AudioClip> attackAudio;

    /// Does not run the base start step.
    void OnStart() override;
    void Moove() override;
    void Flip() override;

    bool Right() const { return right; }

    static void Reflect(TypeBuilder<PlantEnemy>& t);

private:
    void Attack();
    void GenerateProjectile();
    void StopAttackAnimation();

    float tDelay = 0;
    Ref<Transform> player;
    Ref<Transform> plant;
    bool right = true;
    float startAtackTime = 0;
    Ref<Animator> anim;
};

} // namespace ct
