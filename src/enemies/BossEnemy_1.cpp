/*
 * Holds back the patrol inherited from Enemy until the player enters the trigger, then starts the
 * fight through the music and BossHP. The bossStart flag links the two: OnTriggerEnter sets it and
 * Moove tests it.
 */
#include "enemies/BossEnemy_1.h"

#include "enemies/BossHP.h"
#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace ct {

void BossEnemy_1::Reflect(TypeBuilder<BossEnemy_1>& t) {
    t.Field("bossStart", &BossEnemy_1::bossStart)
        .Field("barToFlip", &BossEnemy_1::barToFlip)
        .Field("bHP", &BossEnemy_1::bHP)
        .Field("bossMusic", &BossEnemy_1::bossMusic);
}

void BossEnemy_1::OnStart() { Enemy::OnStart(); }

void BossEnemy_1::OnTriggerEnter(Collider2D& other) {
    if (bossStart || !other.gameObject().CompareTag("Player")) return;
    if (GameManager* gm = GameManager::GM) gm->ChangeMusic(bossMusic);
    if (bHP) {
        bHP->ActivateShield();
        // This also raises levelPeaceNumber, so from a start of 0 the first damage reaction moves
        // piece 1.
        bHP->ChangeLevelPeace(0);
    }
    bossStart = true;
}

void BossEnemy_1::Moove() {
    if (!bossStart) return;
    Enemy::Moove();
}

void BossEnemy_1::Flip() {
    Enemy::Flip();
    // The bar turns with its parent, so a second half turn cancels the first.
    FlipBar();
}

void BossEnemy_1::FlipBar() {
    if (barToFlip) barToFlip->Rotate({0, 180, 0});
}

} // namespace ct
