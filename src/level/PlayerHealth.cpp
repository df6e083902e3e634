/*
 * Turns damage, healing and fatal zones into changes of currentHealth, and passes each result to
 * the health bar. A hit runs through the shield and delay test, and at 0 hit points continues into
 * the death sequence; a fatal zone enters that sequence directly. Timed calls finish what these
 * methods begin: the hurt state ends by itself, and death leads to the overlay and then the
 * reload.
 */
#include "level/PlayerHealth.h"

#include <algorithm>

#include "level/CanvasObject.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMoovement.h"

namespace ct {

void PlayerHealth::OnStart() {
    anim = GetComponent<Animator>();
    pm = GetComponent<PlayerMoovement>();
    // Without a CanvasObject the reference keeps whatever the scene data put there, and the bar
    // may also be absent.
    if (CanvasObject::CO) healthBar = CanvasObject::CO->healthBar;
    if (healthBar) healthBar->SetMaxHealth(maxHealth);
    currentHealth = maxHealth;
}

void PlayerHealth::TakeDamage(int damage) {
    float now = engine().time().GameTime();
    // The bound is inclusive: after a hit at 10.0 with a delay of 0.5, one at 10.5 is still
    // dropped. A dropped hit leaves getDamageTime alone, so steady contact cannot prolong the
    // protection.
    if (now <= getDamageTime + delayDamage || shield) return;
    gameObject().SetLayer(kHurtLayer);
    getDamageTime = now;
    // Horizontal speed is zeroed, so the knock goes straight up.
    if (pm && pm->rb) pm->rb->SetVelocity({0, pm->jumpForce});
    // Subtracts no more than is left: 1 hit point and 3 damage give 0, not -2.
    currentHealth -= std::min(currentHealth, damage);
    ShowHealth();
    PlaySound(damageGetSound);
    // Death does not end the hit: "hit" and the layer reset below still follow.
    if (currentHealth <= 0) Deth();
    if (anim) anim->SetBool("hit", true);
    // With the default 0.5 this fires after 0.4 s, so the hurt state clears before the next hit
    // can count.
    Invoke(&PlayerHealth::OffDamageAnimation, delayDamage - 0.1f);
}

// Goes round TakeDamage, so the delay after a hit gives no protection here either, and there is no
// knock or hurt sound.
void PlayerHealth::DethZone() {
    currentHealth = 0;
    ShowHealth();
    Deth();
}

void PlayerHealth::Deth() {
    OffDamageAnimation();
    if (auto* capsule = GetComponent<CapsuleCollider2D>()) capsule->SetEnabled(false);
    if (pm) pm->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) body->bodyType = RigidbodyType2D::Static;
    if (anim) anim->SetBool("deth", true);
    PlaySound(dethSound);
    // Picked-up diamonds exist only in the level manager until this call, so it has to come before
    // the reload.
    if (GameManager::GM) GameManager::GM->SaveDimond();
    Invoke(&PlayerHealth::TransitionOn, 1);
    Invoke(&PlayerHealth::RestartLevel, 2);
}

void PlayerHealth::AddHealth(int health) {
    PlaySound(bonusSound);
    if (currentHealth >= maxHealth) return;
    if (currentHealth + health <= maxHealth) currentHealth += health;
    // Runs even when the heal was too large to add; the bar is then just redrawn with the same
    // value.
    ShowHealth();
}

void PlayerHealth::ActivateShield(Template shieldObject) {
    GameObject* copy = scene().Spawn(shieldObject, transform().position());
    shieldObj = copy;
    // Spawned at the character's position first, then parented, so the copy follows the character.
    if (copy) copy->transform().SetParent(&transform());
    shield = true;
}

void PlayerHealth::DisactivateShield() {
    shield = false;
    if (shieldObj) scene().Destroy(shieldObj.get());
}

void PlayerHealth::OffDamageAnimation() {
    gameObject().SetLayer(kPlayerLayer);
    if (anim) anim->SetBool("hit", false);
}

void PlayerHealth::TransitionOn() {
    CanvasObject* co = CanvasObject::CO;
    if (co && co->transitionON) co->transitionON->SetActive(true);
}

void PlayerHealth::RestartLevel() { engine().LoadScene(scene().buildIndex()); }

void PlayerHealth::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (GameManager::GM) GameManager::GM->PlaySound(clip);
}

void PlayerHealth::ShowHealth() {
    if (healthBar) healthBar->SetHealth(currentHealth);
}

void PlayerHealth::Reflect(TypeBuilder<PlayerHealth>& t) {
    t.Field("maxHealth", &PlayerHealth::maxHealth)
        .Field("currentHealth", &PlayerHealth::currentHealth)
        .Field("healthBar", &PlayerHealth::healthBar)
        .Field("alphaColor", &PlayerHealth::alphaColor)
        .Field("hitHealthColor", &PlayerHealth::hitHealthColor)
        .Field("delayDamage", &PlayerHealth::delayDamage)
        .Field("getDamageTime", &PlayerHealth::getDamageTime)
        .Field("anim", &PlayerHealth::anim)
        .Field("shield", &PlayerHealth::shield)
        .Field("shieldObj", &PlayerHealth::shieldObj)
        .Field("pm", &PlayerHealth::pm)
        .Field("damageGetSound", &PlayerHealth::damageGetSound)
        .Field("dethSound", &PlayerHealth::dethSound)
        .Field("bonusSound", &PlayerHealth::bonusSound)
        .Operation("TakeDamage", &PlayerHealth::TakeDamage)
        .Operation("DethZone", &PlayerHealth::DethZone)
        .Operation("Deth", &PlayerHealth::Deth)
        .Operation("AddHealth", &PlayerHealth::AddHealth)
        .Operation("ActivateShield", &PlayerHealth::ActivateShield)
        .Operation("DisactivateShield", &PlayerHealth::DisactivateShield)
        .Operation("OffDamageAnimation", &PlayerHealth::OffDamageAnimation)
        .Operation("TransitionOn", &PlayerHealth::TransitionOn)
        .Operation("RestartLevel", &PlayerHealth::RestartLevel);
}

} // namespace ct
