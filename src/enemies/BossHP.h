#pragma once
// BossHP: a boss's hit points, its shield on a timer, its reactions to hits
// and its death. Derives from EnemyHP, whose TakeDamage it keeps: the stomps
// count only while the boss is tagged "Enemy".
//
// Shield on (ActivateShield): "Traps" tag (a touch of its trigger hurts the
// character, stomps do not count), rotation frozen and nothing else,
// "shieldOn" up; DesactivateShield follows in delayBetweenOffShield seconds.
// Shield off (DesactivateShield): "Enemy" tag (stompable), "shieldOn" down;
// ActivateShield follows in delayBetweenOnShield seconds. Both play their
// sound and set gravity scale 2. With the defaults: 10 s on, 3 s off.
//
// The level wires the reactions into the event lists of EnemyHP:
//   OnDamage  -> ReactionOnDamage: the next piece of the arena moves, pending
//                shield switches are dropped, the shield is back in 0.1 s
//                (a second stomp within that window counts again), the bar
//                drops. SpeedUp may go here too.
//   EndDamage -> BossDeth: the energy crystal appears where the boss stands,
//                the movement stops (the body keeps its velocity, only y
//                frozen), "deth" up, the bar hidden, the circle collider off,
//                the level music back. Pending shield switches still run.
// EndLevelChange moves the next piece too, for levels that want it.
//
// One landing is one hit: after a hit that counts, the boss takes no other
// until the character has stopped rising (its upward speed below 1 unit/s,
// seen at a physics step). The stomp box and the character's own collider
// often both come down on it, in one step or in the next few while it runs
// into the bouncing character's feet; without this a landing on its shoulder
// could take every hit point and skip arena pieces. A second real stomp comes
// after the bounce has turned into a fall, so it counts; so do hits with no
// character rising at all (two 0.05 s apart are two hits).
//
// Fields that must be set: enemy, healthBar, LPM, energyCrystal.
#include <memory>

#include "enemies/EnemyHP.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class Enemy;
class HealthBar;
class LevelPeaceMoove;

class BossHP : public EnemyHP {
public:
    /// Speed SpeedUp adds in the direction the boss runs.
    float speedBoost = 0.5f;
    /// Seconds the shield stays on, then off.
    float delayBetweenOffShield = 10;
    float delayBetweenOnShield = 3;
    /// The boss's movement (a BossEnemy_1 or BossEnemy_2).
    Ref<Enemy> enemy;
    Ref<HealthBar> healthBar;
    /// The next arena piece to move; only grows.
    int levelPeaceNumber = 0;
    Ref<LevelPeaceMoove> LPM;
    /// Hidden until the boss dies; then shown where it died.
    Ref<GameObject> energyCrystal;
    std::shared_ptr<AudioClip> shieldActivateSound;
    std::shared_ptr<AudioClip> shieldDisactivateSound;

    /// The bar's maximum from enemyHitPoint, then the EnemyHP start step.
    void OnStart() override;
    /// EnemyHP's hit, at most once per landing (see above).
    void TakeDamage(int damage) override;
    /// Ends the landing once the character no longer rises.
    void OnPhysicsStep() override;

    void ActivateShield();
    void DesactivateShield();
    /// Moves piece `number`, shows its enemy group, then levelPeaceNumber + 1.
    void ChangeLevelPeace(int number);
    void SpeedUp();
    void ReactionOnDamage();
    void BossDeth();
    void EndLevelChange();

    static void Reflect(TypeBuilder<BossHP>& t);

private:
    /// True from a hit that counted until the character stops rising.
    bool landing_ = false;
};

} // namespace ct
