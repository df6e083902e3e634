/*
 * Handles the pick-up in one trigger callback: count the crystal, darken the stone, spawn the
 * effect, then destroy the object.
 */
#include "pickups/AncientCrystal.h"

#include "level/GameManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void AncientCrystal::Reflect(TypeBuilder<AncientCrystal>& t) {
    t.Field("collectEffect", &AncientCrystal::collectEffect).Field("stoneAnim", &AncientCrystal::stoneAnim);
}

void AncientCrystal::OnTriggerEnter(Collider2D& other) {
    // The destroyed test stops a second trigger entry from counting the same crystal twice once
    // Destroy has been called.
    if (!other.gameObject().CompareTag("Player") || gameObject().destroyed()) return;
    if (GameManager* gm = GameManager::GM) gm->AddCrystatls();
    if (stoneAnim) stoneAnim->SetBool("off", true);
    if (collectEffect) scene().Spawn(collectEffect, transform().position());
    scene().Destroy(&gameObject());
}

} // namespace ct
