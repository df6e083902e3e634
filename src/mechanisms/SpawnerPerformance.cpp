/*
 * Flips a long level between two sets of active objects each time the player enters its trigger.
 * OnTriggerEnter takes the direction from isHidePreveousPeace, applies it to both sets through
 * HideShowObjectHelper, then swaps the two collider objects.
 */
#include "mechanisms/SpawnerPerformance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void SpawnerPerformance::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The local copy keeps the direction of this passage, because the member is flipped before the
    // colliders below are switched by it.
    const bool s = isHidePreveousPeace;
    HideShowObjectHelper(s);
    isHidePreveousPeace = !s;
    if (firstCollider) firstCollider->SetActive(s);
    if (secondCollider) secondCollider->SetActive(!s);
}

// isShow is the state for showingObjects, and hiddenObjects gets its opposite: true deactivates
// the hidden set and activates the showing one. The call order decides the result for an object
// listed in both.
void SpawnerPerformance::HideShowObjectHelper(bool isShow) {
    Log::Info(isShow ? "True" : "False");
    HideShowObjects(!isShow, hiddenObjects.enemys);
    HideShowObjects(!isShow, hiddenObjects.fruits);
    HideShowObjects(!isShow, hiddenObjects.traps);
    HideShowObjects(isShow, showingObjects.enemys);
    HideShowObjects(isShow, showingObjects.fruits);
    HideShowObjects(isShow, showingObjects.traps);
}

void SpawnerPerformance::HideShowObjects(bool isShow, const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& o : objects)
        if (o) o->SetActive(isShow);
}

void SpawnerPerformance::Reflect(TypeBuilder<SpawnerPerformance>& t) {
    t.Field("firstCollider", &SpawnerPerformance::firstCollider)
        .Field("secondCollider", &SpawnerPerformance::secondCollider)
        .Field("hiddenObjects", &SpawnerPerformance::hiddenObjects)
        .Field("showingObjects", &SpawnerPerformance::showingObjects)
        .Field("isHidePreveousPeace", &SpawnerPerformance::isHidePreveousPeace)
        .Operation("HideShowObjectHelper", &SpawnerPerformance::HideShowObjectHelper);
}

} // namespace ct
