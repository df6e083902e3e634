/*
 * Pays out one diamond when the character enters the trigger, then removes the pickup.
 */
#include "pickups/DimondCollect.h"

#include "level/GameManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void DimondCollect::Reflect(TypeBuilder<DimondCollect>& t) {
    t.Field("collectEffect", &DimondCollect::collectEffect);
}

void DimondCollect::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || gameObject().destroyed()) return;
    if (collectEffect) scene().Spawn(collectEffect, transform().position());
    // Without a GameManager nothing is counted or played, yet the diamond still leaves its effect
    // and disappears.
    if (GameManager* gm = GameManager::GM) {
        gm->PlaySound(gm->dimondSound);
        gm->AddDimond(1);
    }
    scene().Destroy(&gameObject());
}

} // namespace ct
