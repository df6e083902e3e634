#pragma once
// PlayerMoovement: runs, jumps, air-jumps and wall-slides the character, and
// sorts out what its collider touches (enemies, traps, fatal zones, carrying
// ground).
//
// It reads no input. The touch controls (MobileInput) write `horizontalMoove`,
// `isJump` and `startJump` and call MakeJump / FlipCharacter between physics
// steps; every physics step (Moove) turns them into the body's velocity, the
// ground and wall tests, the jump state, effects and animator values.
//
// Units: speeds are units per second of the rigid body (1 unit = 16 art
// pixels); times are seconds of scaled game time. The fixed thresholds of the
// step (rising above 10, landed below 3, falling below -1, clamp to -21 below
// -20) are in those units, so a template's gravity scale and jumpForce must
// suit them (see TUNING.md beside this file).
//
// Traps:
//   - `whatIsGround` must not contain the character's own layers (9 and 7),
//     or the ground circle finds the character itself.
//   - The character's body and the colliders on its children are one compound
//     body: a stomp box's contacts and triggers reach this component too
//     (Collision2D::otherCollider says which collider touched). Through the
//     stomp box an enemy is stomped (once: a stomp its Stomper counted is not
//     counted again) but never hurts; turtles, fatal zones, traps and riding
//     ground count as for the character's own collider. A trigger that both
//     colliders enter is heard twice: PlayerHealth's invulnerability and the
//     death (which disables this component) keep that to one hit.
//   - While disabled (death, finish) nothing steps and the body keeps its last
//     velocity.
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class PlayerHealth;
struct Collision2D;

class PlayerMoovement : public Behaviour {
public:
    /// Extra level seconds this character brings (added by the level manager).
    int addTime = 0;
    float runSpeed = 20;
    /// Commanded horizontal velocity: +runSpeed, -runSpeed or 0.
    float horizontalMoove = 0;
    Ref<Rigidbody2D> rb;
    Ref<Transform> playerTransform;
    Ref<PlayerHealth> PH;
    /// Layers that are ground for the ground circle and walls for the wall ray.
    LayerMask whatIsGround;
    Ref<Transform> groundCheck;
    float checkRadius = 1;
    /// Upward speed of a jump, of a stomp bounce and of the knock-up when hurt.
    float jumpForce = 150;
    /// Jumps left: 2 on ground, 1 after the first jump, 0 after the air jump.
    int jumpAmount = 2;
    bool isJump = false;
    bool isGround = false;
    bool isRight = true;
    Ref<Transform> wallCheck;
    float wallCheckDistance = 0;
    bool isWall = false;
    /// Fastest fall while sliding on a wall.
    float wallSlideSpeed = 5;
    Ref<Animator> anim;
    float fallJumpEffectDistance = 0.6f;
    Template fallEffect;
    Template jumpEffect;
    Ref<GameObject> runEffect;
    Ref<GameObject> wallEffect;
    /// A landing effect is due at the next touch-down.
    bool isJumpEffect = true;
    std::shared_ptr<AudioClip> jumpSound;
    std::shared_ptr<AudioClip> enemeyDamageSound;
    /// Editor slots; the hurt sound belongs to PlayerHealth.
    std::shared_ptr<AudioClip> damageGetSound;
    std::shared_ptr<AudioClip> groundedSound;
    /// Game time of the last jump press. Starts far in the past: game time
    /// starts at 0 with every scene, and a press "at 0" would make the
    /// character jump by itself when it first lands.
    float startJump = -1000;
    /// Jump buffer: a press up to this long before touching ground jumps on landing.
    float couldown = 0.35f;

    bool ISRight() const { return isRight; }

    /// Jumps when a jump is left; the second one is the air jump ("doubleJump").
    void MakeJump();
    /// Turns 180 degrees about the vertical axis and toggles isRight.
    void FlipCharacter();
    /// Sliding: on a wall, off the ground, falling. Shows or hides wallEffect.
    bool IsWallSliding();
    /// The landing effect, when one is due and the character is not rising.
    void GenerateJumpEffect();
    /// A copy of `effect` at the character's x, its y minus `distance`, z 0.
    void GenerateEffect(const Template& effect, float distance);
    /// Adds to runSpeed (negative takes off); a running character runs at the new speed.
    void BoostSpeed(float speed);
    /// One physics step of movement.
    void Moove();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<PlayerMoovement>& t);

private:
    void JumpReset();
    void PlaySound(const std::shared_ptr<AudioClip>& clip);
    void SetAnimBool(const char* name, bool value);
    void SetAnimFloat(const char* name, float value);
};

} // namespace ct
