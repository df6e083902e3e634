/*
 * Homes a pick-up in on the character and, when touched, plays a screen flash and sets the next
 * arena piece moving. OnPhysicsStep keeps a copy of the boss's mover and piece number, which
 * OnTriggerEnter falls back on once the boss reference is empty. The pick-up hides the sprite but
 * leaves the object in place, because the flash routine destroys it at its end.
 */
#include "enemies/EnergyCrystal.h"

#include "enemies/BossHP.h"
#include "enemies/LevelPeaceMoove.h"
#include "level/GameManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"

namespace ct {

void EnergyCrystal::Reflect(TypeBuilder<EnergyCrystal>& t) {
    t.Field("cycleDelay", &EnergyCrystal::cycleDelay)
        .Field("cycleOffset", &EnergyCrystal::cycleOffset)
        .Field("waitSeconds", &EnergyCrystal::waitSeconds)
        .Field("speed", &EnergyCrystal::speed)
        .Field("player", &EnergyCrystal::player)
        .Field("effect", &EnergyCrystal::effect)
        .Field("bc2d", &EnergyCrystal::bc2d)
        .Field("CG", &EnergyCrystal::CG)
        .Field("uiEffect", &EnergyCrystal::uiEffect)
        .Field("activate", &EnergyCrystal::activate)
        .Field("bHP", &EnergyCrystal::bHP)
        .Operation("Activate", &EnergyCrystal::Activate);
}

void EnergyCrystal::OnStart() {
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) player = &gm->activePlayer->transform();
    Invoke(&EnergyCrystal::Activate, 3);
    // The character may touch the crystal before the first physics step, so the copy is also taken
    // here.
    RememberBoss();
}

void EnergyCrystal::RememberBoss() {
    // With the boss gone the last copy is kept, not cleared.
    if (!bHP) return;
    bossLPM_ = bHP->LPM;
    bossPeaceNumber_ = bHP->levelPeaceNumber;
}

void EnergyCrystal::Activate() { activate = true; }

void EnergyCrystal::OnPhysicsStep() {
    // This comes before the early return because the boss disappears before homing begins;
    // refreshing the copy only while homing would be too late.
    RememberBoss();
    if (!activate || !player) return;
    transform().SetPosition(
        Vector3::MoveTowards(Vector3(transform().position().xy()), Vector3(player->position().xy()), speed));
}

void EnergyCrystal::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (bc2d) bc2d->SetEnabled(false);
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) sprite->color = {255, 255, 255, 0};
    if (effect) scene().Spawn(effect, transform().position());
    StartRoutine(ChangeAlphfa(true));
    GameManager* gm = GameManager::GM;
    if (gm) gm->PlaySound(gm->energyCrystal);
    if (bHP) {
        bHP->ChangeLevelPeace(bHP->levelPeaceNumber);
    } else if (LevelPeaceMoove* lpm = bossLPM_.get()) {
        // The boss has gone: its next piece, as it would have moved it.
        lpm->MoovePeace(bossPeaceNumber_);
        // MoovePeace returns at once with its sequence just started, so the enemy group shows
        // before the piece begins to slide.
        lpm->SpawnEnemy(bossPeaceNumber_);
    }
}

Routine EnergyCrystal::ChangeAlphfa(bool on) {
    // Float counters on purpose: their rounding decides the tick counts.
    if (on) {
        if (uiEffect) uiEffect->SetActive(true);
        // cycleOffset must be above 0, or the counter stands still and the crystal is never
        // destroyed.
        for (float i = 0; i < cycleDelay; i += cycleOffset) {
            if (CG) CG->alpha = i;
            co_await Seconds(waitSeconds);
        }
        StartRoutine(ChangeAlphfa(false));
    } else {
        for (float i = cycleDelay; i >= -0.1f; i -= cycleOffset) {
            // The counter runs on below 0, with the defaults to about -0.08, which holds the flash
            // at alpha 0 for a few ticks before the crystal goes.
            if (CG) CG->alpha = i < 0 ? 0.f : i;
            co_await Seconds(waitSeconds);
        }
        scene().Destroy(&gameObject());
    }
}

} // namespace ct
