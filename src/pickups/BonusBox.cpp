/*
 * Turns a landing into a one-time break. OnCollisionEnter filters the contact through
 * TouchingPlayer and BreaksAt, then plays the effect, bounces the character and releases the fruit
 * before the box is destroyed. BonusGenerate draws the random value, Choose maps it to a template
 * and BonusSpawn places the copy; it is also registered as an operation, so it can run by name
 * without a collision.
 */
#include "pickups/BonusBox.h"

#include <charconv>

#include "level/GameManager.h"
#include "pickups/TouchingPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

namespace {

std::string PlainNumber(float value) {
    char text[32];
    // std::to_chars writes no terminating zero, so the string has to end at result.ptr. The text
    // is the shortest that reads back as the same float: -1.0f gives "-1".
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

void BonusBox::Reflect(TypeBuilder<BonusBox>& t) {
    t.Field("bonusSound", &BonusBox::bonusSound)
        .Field("effect", &BonusBox::effect)
        .Field("lifeBonus", &BonusBox::lifeBonus)
        .Field("shieldBonus", &BonusBox::shieldBonus)
        .Field("timeBonus", &BonusBox::timeBonus)
        .Field("speedBonus", &BonusBox::speedBonus)
        .Field("doublerBonus", &BonusBox::doublerBonus)
        .Field("anim", &BonusBox::anim)
        .Operation("BonusGenerate", &BonusBox::BonusGenerate);
}

void BonusBox::OnStart() {
    if (!anim) anim = GetComponent<Animator>();
}

void BonusBox::OnCollisionEnter(const Collision2D& collision) {
    GameObject* player = TouchingPlayer(collision.collider);
    if (!player || gameObject().destroyed() || collision.contacts.empty()) return;
    const float normalY = collision.contacts[0].normal.y;
    Log::Info(PlainNumber(normalY));
    if (!BreaksAt(normalY)) {
        if (anim) anim->SetTrigger("hit");
        return;
    }
    BonusSpawn(effect);
    if (GameManager::GM) GameManager::GM->PlaySound(bonusSound);
    if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetVelocity({0, kBounceSpeed});
    if (auto* playerAnim = player->GetComponent<Animator>()) playerAnim->SetBool("isJump", true);
    BonusGenerate();
    scene().Destroy(&gameObject());
}

const Template& BonusBox::Choose(float r) const {
    // The bounds are tested upwards and each includes its upper end: 0.3f still gives lifeBonus,
    // 0.31f gives speedBonus.
    if (r <= 0.15f) return timeBonus;
    if (r <= 0.3f) return lifeBonus;
    if (r <= 0.6f) return speedBonus;
    if (r <= 0.8f) return doublerBonus;
    return shieldBonus;
}

void BonusBox::BonusGenerate() { BonusSpawn(Choose(engine().random().Value())); }

void BonusBox::BonusSpawn(const Template& tmpl) {
    // An unset template spawns nothing, so a box without an effect still breaks.
    if (tmpl) scene().Spawn(tmpl, transform().position());
}

} // namespace ct
