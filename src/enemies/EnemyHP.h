#pragma once
// EnemyHP: an enemy's hit points. The character's stomps (PlayerMoovement's
// contact handling and the Stomper on its feet) call TakeDamage with 1.
//
// A hit that leaves the enemy alive runs OnDamage, raises the animator flag
// "hit" and lowers it 0.5 s later (OffHitAnimation). The killing hit (hit
// points at 0 or below) adds scoreForEnemy through GM.AddScoreForEnemy
// (doubled under the doubler), drops a copy of `dimond` with probability
// dimondSpawnValue, runs EndDamage and destroys the object 2 s later
// (DestroyEnemy). A hit on an enemy that is already dying only takes hit
// points: a landing that reaches it with both the stomp box and the
// character's own collider scores it once.
//
// The death reactions are not called by this component: scene data wires them
// into EndDamage. EnemyDeth (an ordinary enemy): layer 8 "Dying", "hit" on,
// body dynamic and thrown up at jumpForce with gravity scale 2, the Enemy
// movement switched off.
//
// Overridable: the start step (OnStart) and TakeDamage. BossHP extends both.
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Animator;
class Rigidbody2D;

class EnemyHP : public Behaviour {
public:
    /// Physics layer of a dying enemy (collides with ground only).
    static constexpr int kDyingLayer = 8;

    /// Hit points at start (0 when not set: the first hit kills).
    int enemyHitPoint = 0;
    int scoreForEnemy = 5;
    /// Chance, 0 to 1, that the kill drops a diamond.
    float dimondSpawnValue = 0.1f;
    Template dimond;
    /// Upward speed EnemyDeth gives the body (units per second).
    float jumpForce = 10;
    EventList OnDamage;
    EventList EndDamage;

    /// currentHitPoint = enemyHitPoint; takes anim and rb from the own object.
    void OnStart() override;
    /// Takes `damage` hit points off (they may go negative), then the hit or the kill.
    virtual void TakeDamage(int damage);
    /// Death reaction of an ordinary enemy (see above).
    void EnemyDeth();

    int CurrentHitPoint() const { return currentHitPoint; }

    static void Reflect(TypeBuilder<EnemyHP>& t);

protected:
    /// Lowers the animator flag "hit".
    void OffHitAnimation();
    /// Destroys the object that carries this component.
    void DestroyEnemy();

    int currentHitPoint = 0;
    Ref<Animator> anim;
    Ref<Rigidbody2D> rb;

private:
    bool dying_ = false;
};

} // namespace ct
