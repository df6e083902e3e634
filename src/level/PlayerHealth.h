#pragma once
// PlayerHealth: the character's hit points, its short invulnerability after a
// hit, the shield power-up, and death. Sits on every character template
// beside PlayerMoovement, a Rigidbody2D, a CapsuleCollider2D and an Animator
// (flags "hit" and "deth").
//
// On start it takes the animator and the movement from its own object and the
// health bar from CanvasObject::CO, fills the bar and sets currentHealth to
// maxHealth.
//
// A hit that counts (TakeDamage): the object goes to layer 7 (hurt), the body
// is knocked up at the movement's jumpForce, hit points drop (never below 0),
// the bar and the hurt sound follow, "hit" is set, and delayDamage - 0.1 s
// later OffDamageAnimation puts it back on layer 9. A hit is dropped while the
// shield is up or until delayDamage seconds after the last hit that counted.
// Times are scaled game time, which starts at 0 with every scene: as
// getDamageTime starts at 0 too, the first delayDamage seconds of a level are
// untouchable as well.
//
// Death (Deth, from a hit that leaves 0 or from DethZone, which ignores the
// shield): collider and movement off, body static, "deth" set, the sound,
// the diamond wallet stored (GM.SaveDimond), the exit overlay after 1 s and
// the scene reloaded by its build index after 2 s. The level countdown goes
// on meanwhile.
//
// Heal (AddHealth) always plays bonusSound; it adds only when the sum stays
// within maxHealth (3 of 3 + 1 does nothing, nor does 2 of 3 + 2).
//
// Sounds go through the level manager (GM.PlaySound, silent with sound
// effects off); without a level manager they are skipped.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Animator;
class AudioClip;
class HealthBar;
class PlayerMoovement;

class PlayerHealth : public Behaviour {
public:
    /// Layers of the character object while hurt and otherwise.
    static constexpr int kHurtLayer = 7;
    static constexpr int kPlayerLayer = 9;

    /// Hit points at the start and the most AddHealth reaches.
    int maxHealth = 3;
    /// Hit points now; never below 0.
    int currentHealth = 0;
    /// The level's health bar, taken on start from CanvasObject::CO.
    Ref<HealthBar> healthBar;
    /// Editor slots; nothing reads them.
    float alphaColor = 125;
    Color hitHealthColor;
    /// Seconds after a counted hit during which damage is ignored.
    float delayDamage = 0.5f;
    /// Game time of the last hit that counted.
    float getDamageTime = 0;
    /// Taken on start from this object.
    Ref<Animator> anim;
    /// All damage is ignored while true (ActivateShield .. DisactivateShield).
    bool shield = false;
    /// The shield's copy while a shield is up.
    Ref<GameObject> shieldObj;
    /// Taken on start from this object.
    Ref<PlayerMoovement> pm;
    std::shared_ptr<AudioClip> damageGetSound;
    std::shared_ptr<AudioClip> dethSound;
    std::shared_ptr<AudioClip> bonusSound;

    int Current() const { return currentHealth; }

    /// One hit of `damage` points (see above).
    void TakeDamage(int damage);
    /// A fatal zone: hit points 0 and death, shield or not.
    void DethZone();
    /// The death sequence.
    void Deth();
    /// Bonus sound, then `health` more hit points if that stays within maxHealth.
    void AddHealth(int health);
    /// A copy of `shieldObject` on the character, as its child; damage ignored.
    void ActivateShield(Template shieldObject);
    /// Damage counts again; the shield's copy is destroyed.
    void DisactivateShield();
    /// Back on layer 9, "hit" off.
    void OffDamageAnimation();
    /// Shows CanvasObject::CO's exit overlay.
    void TransitionOn();
    /// Loads the active scene again by its build index.
    void RestartLevel();

    void OnStart() override;

    static void Reflect(TypeBuilder<PlayerHealth>& t);

private:
    void PlaySound(const std::shared_ptr<AudioClip>& clip);
    void ShowHealth();
};

} // namespace ct
