#pragma once
// EnemyTrunk: patrols and looks ahead along a ray from playerCheck (the way
// it faces: against its transform's right-hand direction). While the ray finds
// the character (whatIsPlayer) the trunk stands and shoots a Projectile from
// playerCheck every delayBetweenAttack seconds, the first at once.
//
// At the end of a patrol run (a wall, or a ledge with wallIsDown) it turns and
// then stands for stopDelay seconds (the Idle routine) before walking on.
// While it stands its body is held (no sliding on).
#include <memory>

#include "enemies/Enemy.h"
#include "platform/core/Template.h"

namespace ct {

class Animator;
class AudioClip;

class EnemyTrunk : public Enemy {
public:
    Template trunkProjectile;
    float stopDelay = 2;
    float delayBetweenAttack = 3;
    Ref<Transform> playerCheck;
    LayerMask whatIsPlayer;
    float playerCheckDistance = 5;
    std::shared_ptr<AudioClip> attackAudio;

    void OnStart() override;
    void Moove() override;
    /// The pause after a turn: stopDelay seconds standing.
    Routine Idle();

    bool IsStop() const { return isStop; }
    bool IsPlayer() const { return isPlayer; }

    static void Reflect(TypeBuilder<EnemyTrunk>& t);

private:
    void Attack();

    float startAtack = 0;
    float tDelay = 0;
    Ref<Animator> anim;
    bool isStop = false;
    bool isPlayer = false;
    bool pausing_ = false;
};

} // namespace ct
