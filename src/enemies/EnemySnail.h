#pragma once
// EnemySnail: patrols and raises "hitWall" at every wall contact, lowering it
// offHitWall seconds after the latest one. Angry (BecameAngry, wired in scene
// data, e.g. into OnDamage): it leaves a mini snail behind for 3 s and rolls on
// in its shell at angrySpeed with only its circle collider, which moves to
// (0.15, 0) (the shell's centre: the snail's origin sits at the shell's middle
// height), and its wall check comes in to 0.5 ahead.
//
// The art's pivot sits at the shell's middle height, 0.15 behind the rolling
// shell's centre, so the circle offset above fits the shell drawn facing left.
#include "enemies/Enemy.h"
#include "platform/core/Template.h"

namespace ct {

class Animator;
class BoxCollider2D;
class CircleCollider2D;

class EnemySnail : public Enemy {
public:
    float angrySpeed = 0;
    float offHitWall = 0.4f;
    Template miniSnail;

    void OnStart() override;
    void Moove() override;
    void BecameAngry();
    /// A mini snail still about goes with its snail (whose removal drops the
    /// pending DeleteMiniSnail).
    void OnRemove() override;

    static void Reflect(TypeBuilder<EnemySnail>& t);

private:
    void DeleteMiniSnail();

    Ref<GameObject> gO;
    Ref<BoxCollider2D> bc;
    Ref<CircleCollider2D> cc;
    Ref<Animator> anim;
    float timeHitWall = 0;
};

} // namespace ct
