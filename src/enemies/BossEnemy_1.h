#pragma once
// BossEnemy_1: a boss's movement. It stands until the character ("Player")
// first enters its trigger (a trigger on its object or on a child collider of
// its body); then the fight starts, once:
//   1. GM.ChangeMusic(bossMusic)
//   2. bHP.ActivateShield()
//   3. bHP.ChangeLevelPeace(0): arena piece 0 moves, its enemy group shows
//   4. bossStart = true
// From then on it patrols as Enemy does. Every turn also turns barToFlip (its
// bar, a child) back, so the bar never shows mirrored.
#include <memory>

#include "enemies/Enemy.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class BossHP;

class BossEnemy_1 : public Enemy {
public:
    /// True once the fight has started; never cleared.
    bool bossStart = false;
    Ref<Transform> barToFlip;
    Ref<BossHP> bHP;
    std::shared_ptr<AudioClip> bossMusic;

    void OnStart() override;
    void Moove() override;
    void Flip() override;
    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<BossEnemy_1>& t);

protected:
    /// Turns barToFlip 180 degrees about the vertical axis.
    void FlipBar();
};

} // namespace ct
