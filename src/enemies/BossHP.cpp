/*
 * Drives a boss's shield cycle, its reactions to damage and its death on top of EnemyHP.
 * ActivateShield and DesactivateShield keep the cycle going by each scheduling the other, and
 * ReactionOnDamage restarts it. The landing_ flag, set in TakeDamage and cleared in OnPhysicsStep,
 * limits how often hits get through, while levelPeaceNumber carries the arena's progress from one
 * reaction to the next.
 */
#include "enemies/BossHP.h"

#include "enemies/Enemy.h"
#include "enemies/LevelPeaceMoove.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void BossHP::Reflect(TypeBuilder<BossHP>& t) {
    t.Field("speedBoost", &BossHP::speedBoost)
        .Field("delayBetweenOffShield", &BossHP::delayBetweenOffShield)
        .Field("delayBetweenOnShield", &BossHP::delayBetweenOnShield)
        .Field("enemy", &BossHP::enemy)
        .Field("healthBar", &BossHP::healthBar)
        .Field("levelPeaceNumber", &BossHP::levelPeaceNumber)
        .Field("LPM", &BossHP::LPM)
        .Field("energyCrystal", &BossHP::energyCrystal)
        .Field("shieldActivateSound", &BossHP::shieldActivateSound)
        .Field("shieldDisactivateSound", &BossHP::shieldDisactivateSound)
        .Operation("ActivateShield", &BossHP::ActivateShield)
        .Operation("DesactivateShield", &BossHP::DesactivateShield)
        .Operation("ChangeLevelPeace", &BossHP::ChangeLevelPeace)
        .Operation("SpeedUp", &BossHP::SpeedUp)
        .Operation("ReactionOnDamage", &BossHP::ReactionOnDamage)
        .Operation("BossDeth", &BossHP::BossDeth)
        .Operation("EndLevelChange", &BossHP::EndLevelChange);
}

void BossHP::OnStart() {
    if (healthBar) healthBar->SetMaxHealth(enemyHitPoint);
    EnemyHP::OnStart();
}

namespace {
// Upward speed (units/s) above which the character is still going up from a
// stomp's bounce (14 or 19 units/s; 0 at the top of the bounce).
constexpr float kRising = 1;
}

void BossHP::TakeDamage(int damage) {
    if (landing_) return;
    // Set before the base call, so a further hit raised while that call runs is already refused.
    landing_ = true;
    EnemyHP::TakeDamage(damage);
}

void BossHP::OnPhysicsStep() {
    if (!landing_) return;
    const GameManager* gm = GameManager::GM;
    const Rigidbody2D* body = gm && gm->activePlayer ? gm->activePlayer->GetComponent<Rigidbody2D>() : nullptr;
    // Without a manager, player or body the flag clears at the next step, so the boss can't stay
    // closed to hits. After a bounce at 14 units/s it holds until the speed falls below 1.
    if (!body || body->velocity().y < kRising) landing_ = false;
}

void BossHP::ActivateShield() {
    if (GameManager* gm = GameManager::GM) gm->PlaySound(shieldActivateSound);
    if (rb) {
        rb->gravityScale = 2;
        rb->freezeRotation = true;
        rb->freezePositionX = false;
        rb->freezePositionY = false;
    }
    gameObject().SetTag("Traps");
    OffHitAnimation();
    Invoke(&BossHP::DesactivateShield, delayBetweenOffShield);
    if (anim) anim->SetBool("shieldOn", true);
}

void BossHP::DesactivateShield() {
    if (GameManager* gm = GameManager::GM) gm->PlaySound(shieldDisactivateSound);
    if (rb) rb->gravityScale = 2;
    gameObject().SetTag("Enemy");
    Invoke(&BossHP::ActivateShield, delayBetweenOnShield);
    if (anim) anim->SetBool("shieldOn", false);
}

void BossHP::ChangeLevelPeace(int number) {
    if (LPM) {
        LPM->MoovePeace(number);
        LPM->SpawnEnemy(number);
    }
    // Counts calls, whatever number was passed and even when LPM is unset.
    ++levelPeaceNumber;
}

void BossHP::SpeedUp() {
    if (!enemy) return;
    // Adds to the magnitude and keeps the direction: with a boost of 0.5, -3 becomes -3.5 and 3
    // becomes 3.5. A speed of 0 takes the second branch and becomes 0.5.
    enemy->speed = enemy->speed < 0 ? enemy->speed - speedBoost : enemy->speed + speedBoost;
}

void BossHP::ReactionOnDamage() {
    ChangeLevelPeace(levelPeaceNumber);
    // Must come before the Invoke below, or it would drop that call too. Without it the old
    // pending switch would still fire and run a second shield cycle beside the new one.
    CancelInvoke();
    Invoke(&BossHP::ActivateShield, 0.1f);
    if (healthBar) healthBar->SetHealth(currentHitPoint);
}

void BossHP::BossDeth() {
    if (GameObject* crystal = energyCrystal.get()) {
        // Moved while still hidden, so the crystal first shows at the boss's position.
        crystal->transform().SetPosition(transform().position());
        crystal->SetActive(true);
    }
    if (enemy) {
        // Zeroing speed does not touch the body's own velocity, which the constraints below deal
        // with.
        enemy->speed = 0;
        enemy->SetEnabled(false);
    }
    if (rb) {
        // The constraints become "freeze y" alone: the boss keeps its height
        // and its horizontal velocity, and may turn.
        rb->freezeRotation = false;
        rb->freezePositionX = false;
        rb->freezePositionY = true;
    }
    if (anim) anim->SetBool("deth", true);
    if (healthBar) healthBar->gameObject().SetActive(false);
    if (CircleCollider2D* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    // Undoes the music change made when the fight began.
    if (GameManager* gm = GameManager::GM) gm->ChangeMusic(gm->mainClip);
}

// Moves the next piece as ReactionOnDamage does, but leaves the shield timing and the health bar
// alone.
void BossHP::EndLevelChange() { ChangeLevelPeace(levelPeaceNumber); }

} // namespace ct
