#pragma once
// EnemyGhost: waits until the character enters its trigger zone (a trigger on
// a child, which travels with it), then follows at `speed` units per second,
// always turned towards the character, fading out and in: hidden for fadeTime
// seconds, seen for fadeTime seconds, and so on. Touching the character shows
// it at once for a whole fadeTime. Leaving the zone leaves it seen and still.
//
// "desappear" drives the animator, whose fade (sprite alpha) also switches the
// ghost's body collider off while it is hidden: an unseen ghost does not hurt.
// effectRun is shown while the ghost is seen and following.
#include "enemies/Enemy.h"

namespace ct {

class Animator;
class Collider2D;

class EnemyGhost : public Enemy {
public:
    float fadeTime = 5;
    Ref<GameObject> effectRun;

    void OnStart() override;
    void Moove() override;
    /// Turns about without touching speed.
    void Flip() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;
    void OnCollisionEnter(const Collision2D& collision) override;

    /// Fade out after fadeTime, then Shower.
    Routine Fader();
    /// Fade in after fadeTime, then Fader.
    Routine Shower();

    bool IsFollow() const { return isFollow; }

    static void Reflect(TypeBuilder<EnemyGhost>& t);

private:
    void ShowEffect(bool on);
    void SetDesappear(bool on);
    /// Where it follows to: the middle of the character's body.
    Vector3 TargetPoint() const;

    Ref<Transform> target;
    bool isFollow = false;
    Ref<Animator> anim;
};

} // namespace ct
