#pragma once
// EnemyBee: flies its waypoint chain at `speed` units per second (never
// turning its art) and drops a BeeProjectile whenever the character is lower
// than it, every delayBetweenShoot seconds, the first at once. How far to the
// side the character is plays no part. The drop sound plays only while the
// character is inside the bee's trigger zone (a trigger on a child).
#include <memory>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/core/Template.h"

namespace ct {

class Animator;
class AudioClip;
class Collider2D;

class EnemyBee : public Enemy {
public:
    /// At least two points.
    std::vector<Ref<Transform>> targetPositions;
    float changeTarget = 0.1f;
    float delayBetweenShoot = 3;
    Template projectile;
    std::shared_ptr<AudioClip> attackAudio;

    /// Does not run the base start step.
    void OnStart() override;
    void Moove() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

    int TargetNumber() const { return targetNumber; }

    static void Reflect(TypeBuilder<EnemyBee>& t);

private:
    void Attack();
    void StopAttackAnimation();

    float startAtackTime = 0;
    float tDelay = 0;
    Ref<Transform> birdTransform;
    Ref<Transform> player;
    int targetNumber = 0;
    bool straight = true;
    Ref<Animator> anim;
    bool isSound = false;
};

} // namespace ct
