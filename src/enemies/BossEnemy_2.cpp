/*
 * Replaces the patrol with a chase whenever the player is near the boss's height, and falls back
 * to Enemy's patrol otherwise. Both modes share isRight and speed, whose signs must change
 * together.
 */
#include "enemies/BossEnemy_2.h"

#include <cmath>

#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void BossEnemy_2::Reflect(TypeBuilder<BossEnemy_2>& t) {
    t.Field("distanceChangeReaction", &BossEnemy_2::distanceChangeReaction)
        .Field("player", &BossEnemy_2::player)
        .Field("PH", &BossEnemy_2::PH);
}

void BossEnemy_2::OnStart() {
    Enemy::OnStart();
    if (GameManager* gm = GameManager::GM) player = gm->activePlayer;
    if (player) PH = player->GetComponent<PlayerHealth>();
}

void BossEnemy_2::Moove() {
    if (!bossStart || !player || !PH || PH->currentHealth < 1) return;
    const Vector3 hero = player->transform().position();
    const Vector3 self = transform().position();
    const float d = std::fabs(std::fabs(hero.y) - std::fabs(self.y));
    if (d < distanceChangeReaction) {
        // With the boss at x 5, the player at x 2 and isRight false, Flip makes speed negative and
        // the boss runs toward the player. The 0.1 margin stops it turning back and forth when
        // their positions almost match.
        if (self.x > hero.x + 0.1f && !isRight) Flip();
        else if (self.x < hero.x - 0.1f && isRight) Flip();
        // Keeps the vertical velocity, so falling is not interrupted.
        if (rb) rb->SetVelocity({speed, rb->velocity().y});
    } else {
        Enemy::Moove();
    }
}

void BossEnemy_2::Flip() {
    isRight = !isRight;
    speed = -speed;
    FlipBar();
    TurnAbout();
}

} // namespace ct
