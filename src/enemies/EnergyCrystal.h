#pragma once
// EnergyCrystal: the crystal a defeated boss leaves behind. Its object starts
// hidden; BossHP.BossDeth moves it to the boss and shows it, which starts it.
//
// Three seconds after its start it homes in on the character, at most `speed`
// units per physics step (not scaled by the step), and goes on homing until it
// is gone. The character ("Player") can take it any time, also before it
// homes: bc2d off (no second pick-up), the sprite fully transparent, a copy of
// `effect`, the screen flash, GM's energyCrystal sound, and
// bHP.ChangeLevelPeace(bHP.levelPeaceNumber), which moves the arena's next
// piece. The boss is removed 2 s after its death, before the crystal even
// homes: the crystal keeps the boss's mover and next piece number while the
// boss lives, and moves that piece itself once the boss is gone.
//
// The flash (ChangeAlphfa): uiEffect shown; CG's alpha 0, +cycleOffset every
// waitSeconds while below cycleDelay (25 ticks with the defaults, up to 0.48),
// then from cycleDelay down by cycleOffset, never below 0, until the counter
// passes -0.1 (30 ticks); then the crystal's object is destroyed. uiEffect
// stays shown at alpha 0, so it should not catch the pointer.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class BossHP;
class BoxCollider2D;
class CanvasGroup;
class LevelPeaceMoove;

class EnergyCrystal : public Behaviour {
public:
    /// Peak alpha of the flash.
    float cycleDelay = 0.5f;
    /// Alpha change per flash tick.
    float cycleOffset = 0.02f;
    /// Seconds between flash ticks.
    float waitSeconds = 0.01f;
    /// Greatest distance moved toward the character per physics step.
    float speed = 3;
    /// The character, taken on start.
    Ref<Transform> player;
    Template effect;
    Ref<BoxCollider2D> bc2d;
    Ref<CanvasGroup> CG;
    /// The full-screen flash overlay.
    Ref<GameObject> uiEffect;
    /// Homing on; set 3 seconds after start.
    bool activate = false;
    Ref<BossHP> bHP;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider2D& other) override;

    /// The flash: `on` true rises, then starts the fall, which ends the crystal.
    Routine ChangeAlphfa(bool on);

    static void Reflect(TypeBuilder<EnergyCrystal>& t);

private:
    void Activate();
    /// The boss's mover and next piece, as last seen while the boss lived.
    void RememberBoss();

    Ref<LevelPeaceMoove> bossLPM_;
    int bossPeaceNumber_ = 0;
};

} // namespace ct
