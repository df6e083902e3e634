#pragma once
// EnemyBird: flies its waypoint chain `speed` units per physics step (not per
// second), turning about at both ends. BirdDeth (wired into EndDamage next to
// EnemyDeth) switches its box collider off, so the dying bird falls through
// everything.
#include <vector>

#include "enemies/Enemy.h"

namespace ct {

class EnemyBird : public Enemy {
public:
    /// At least two points.
    std::vector<Ref<Transform>> targetPositions;
    float changeTarget = 0.1f;

    void OnStart() override;
    void Moove() override;
    /// Turns about without touching speed.
    void Flip() override;
    void BirdDeth();

    int TargetNumber() const { return targetNumber; }

    static void Reflect(TypeBuilder<EnemyBird>& t);

private:
    Ref<Transform> birdTransform;
    int targetNumber = 0;
    bool straight = true;
};

} // namespace ct
