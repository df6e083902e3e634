/*
 * Turns a touch by the player into one power-up chosen by `fruit`. The trigger callback filters
 * the collider, hands the player object to ActivateBonus, then spawns the effect and destroys the
 * fruit. Those last two steps do not depend on the outcome, so a fruit that could give nothing is
 * used up as well.
 */
#include "pickups/Bonus.h"

#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "pickups/BonusManager.h"
#include "pickups/TouchingPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"

namespace ct {

void Bonus::Reflect(TypeBuilder<Bonus>& t) {
    t.Enum("fruit", &Bonus::fruit, {"timeApple", "lifeStrawberry", "shieldCherry", "speedBoots", "scoreDoubler"})
        .Field("effect", &Bonus::effect)
        .Field("shieldDelay", &Bonus::shieldDelay)
        .Field("timeToAdd", &Bonus::timeToAdd)
        .Field("speedBoost", &Bonus::speedBoost)
        .Field("speedBoostDelay", &Bonus::speedBoostDelay)
        .Field("doublerDelay", &Bonus::doublerDelay);
}

void Bonus::OnTriggerEnter(Collider2D& other) {
    GameObject* player = TouchingPlayer(&other);
    if (!player || gameObject().destroyed()) return;
    ActivateBonus(*player);
    if (effect) scene().Spawn(effect, transform().position());
    scene().Destroy(&gameObject());
}

void Bonus::ActivateBonus(GameObject& player) {
    GameManager* gm = GameManager::GM;
    BonusManager* bm = gm ? gm->BM.get() : nullptr;
    // Only these three kinds go through the bonus manager, so a time or life fruit still works
    // when BM is empty. Every kind needs the level manager. A new kind that uses bm must be added
    // here, because the switch below calls through it without testing it.
    const bool needsManager = fruit == bonusFruits::shieldCherry || fruit == bonusFruits::speedBoots ||
                              fruit == bonusFruits::scoreDoubler;
    if (!gm || (needsManager && !bm)) {
        Log::Warning("Bonus: " + gameObject().name + " was taken in a scene without a level manager and its "
                     "bonus manager (GM.BM); it gives nothing");
        return;
    }
    switch (fruit) {
    case bonusFruits::timeApple:
        gm->AddTime(timeToAdd);
        break;
    case bonusFruits::lifeStrawberry:
        // A player object without PlayerHealth gains nothing, and no warning is logged.
        if (PlayerHealth* health = player.GetComponent<PlayerHealth>()) health->AddHealth(1);
        break;
    case bonusFruits::shieldCherry:
        bm->GiveShield(shieldDelay);
        break;
    case bonusFruits::speedBoots:
        bm->OnSpeed(speedBoost, speedBoostDelay);
        break;
    case bonusFruits::scoreDoubler:
        // The sound is played here for this kind alone; the other cases make no sound call of
        // their own.
        gm->PlaySound(gm->bonusSound);
        bm->OnDoubler(doublerDelay);
        break;
    }
}

} // namespace ct
