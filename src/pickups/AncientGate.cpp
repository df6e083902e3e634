/*
 * Turns the crystal count into the gate's look on each entry by the player: a partial count lights
 * sockets, the full count opens it.
 */
#include "pickups/AncientGate.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void AncientGate::Reflect(TypeBuilder<AncientGate>& t) {
    t.Field("crystalsOnGate", &AncientGate::crystalsOnGate)
        .Field("anim", &AncientGate::anim)
        .Field("activated", &AncientGate::activated);
}

void AncientGate::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager* gm = GameManager::GM;
    if (!gm) return;
    const int n = gm->crystalAmount;
    // The opening branch does not look at `activated`, while the socket branch does: once open, a
    // count of 1 or 2 must not light sockets that Open has hidden.
    if (n == kCrystalsToOpen) {
        Open();
    } else if (n > 0 && n < kCrystalsToOpen && !activated) {
        ShowSockets(n);
    }
}

void AncientGate::ShowSockets(int count) {
    // The loop stops at the shorter of count and the list, so a count of 2 with one slot lights
    // just that one.
    for (int i = 0; i < count && size_t(i) < crystalsOnGate.size(); ++i)
        if (GameObject* socket = crystalsOnGate[size_t(i)].get()) socket->SetActive(true);
}

void AncientGate::Open() {
    for (const Ref<GameObject>& socket : crystalsOnGate)
        if (socket) socket->SetActive(false);
    activated = true;
    if (anim) anim->SetEnabled(true);
}

} // namespace ct
