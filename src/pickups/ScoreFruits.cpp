/*
 * Turns the character's touch into points and removes the fruit in the same call.
 */
#include "pickups/ScoreFruits.h"

#include "level/GameManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void ScoreFruits::Reflect(TypeBuilder<ScoreFruits>& t) {
    t.Field("score", &ScoreFruits::score).Field("collectEffect", &ScoreFruits::collectEffect);
}

void ScoreFruits::OnTriggerEnter(Collider2D& other) {
    // The tag is read from the touching collider's own object, not from its body as TouchingPlayer
    // does.
    if (!other.gameObject().CompareTag("Player") || gameObject().destroyed()) return;
    if (GameManager* gm = GameManager::GM) gm->AddScore(score);
    if (collectEffect) scene().Spawn(collectEffect, transform().position());
    scene().Destroy(&gameObject());
}

} // namespace ct
