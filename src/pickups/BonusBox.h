#pragma once
// BonusBox: a crate that breaks when the character lands on it from above,
// bounces the character up and releases one bonus fruit.
//
// Every contact of the character writes the vertical part of the contact
// normal to the log (normal from the character towards the box, so a landing
// from straight above reads -1). The box breaks at -0.6 or below, that is
// coming down within about 53 degrees of the vertical: then the break effect
// and bonusSound, the character's body gets the velocity (0, 14) and its
// animator "isJump", one fruit appears where the box was, and the box is gone.
// A touch from the side or from below leaves it whole (its animator, if it has
// one with a "hit" trigger, gives a jolt).
//
// The fruit is chosen with the engine's random numbers (seeded in tests):
// r <= 0.15 timeBonus, <= 0.3 lifeBonus, <= 0.6 speedBonus, <= 0.8
// doublerBonus, otherwise shieldBonus (15 / 15 / 30 / 20 / 20 %).
//
// Needs a solid collider on its own object, on a layer the character stands
// on. The character is the object tagged "Player" or the body a touching
// collider rides on, so the stomp box under its feet breaks the box as well;
// a box breaks once even when both touch it in one landing.
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
struct Collision2D;

class BonusBox : public Behaviour {
public:
    /// Steepest normal (vertical part, character to box) that still breaks the box.
    static constexpr float kBreakNormal = -0.6f;
    /// The character's velocity after breaking a box.
    static constexpr float kBounceSpeed = 14;

    std::shared_ptr<AudioClip> bonusSound;
    /// The break effect.
    Template effect;
    Template lifeBonus;
    Template shieldBonus;
    Template timeBonus;
    Template speedBonus;
    Template doublerBonus;
    /// This box's animator (taken on start; optional).
    Ref<Animator> anim;

    /// Whether a contact normal with this vertical part breaks the box.
    static bool BreaksAt(float normalY) { return normalY < 0 && normalY <= kBreakNormal; }
    /// The fruit template for a random value r in [0, 1].
    const Template& Choose(float r) const;

    /// Draws a random value and releases the matching fruit.
    void BonusGenerate();
    /// A copy of `tmpl` where the box is.
    void BonusSpawn(const Template& tmpl);

    void OnStart() override;
    void OnCollisionEnter(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<BonusBox>& t);
};

} // namespace ct
