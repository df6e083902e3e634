#pragma once
// EnemyTurtle: stands, always turned towards the character, and puts its
// spikes out (tag "turtle": it cannot be stomped and hurts from any side) for
// offSpikesDelay seconds and in (tag "Enemy") for onSpikesDelay seconds, from
// its start for as long as it lives, starting with "out". The spike sound
// plays only while the character is inside the turtle's trigger zone (a trigger
// collider on a child; its contacts reach this component too).
#include <memory>

#include "enemies/Enemy.h"

namespace ct {

class Animator;
class AudioClip;
class Collider2D;

class EnemyTurtle : public Enemy {
public:
    float offSpikesDelay = 0;
    float onSpikesDelay = 0;
    /// Not used by any step; kept for the scene data that names it.
    Ref<GameObject> hurtBox;
    std::shared_ptr<AudioClip> attackAudio;

    void OnStart() override;
    /// Never moves by itself: only turns to face the character.
    void Moove() override;
    void Flip() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

    static void Reflect(TypeBuilder<EnemyTurtle>& t);

private:
    /// Spikes out.
    void Attack();
    /// Spikes in.
    void OffSpikes();

    Ref<Transform> player;
    Ref<Transform> turtle;
    Ref<Animator> anim;
    bool isSound = false;
};

} // namespace ct
