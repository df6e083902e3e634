/*
 * Carries a bird along its waypoints and turns it whenever the waypoint step returns true. Each
 * Moove updates the target first and then moves towards it, so the target used is the current one.
 */
#include "enemies/EnemyBird.h"

#include "enemies/WaypointChain.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace ct {

void EnemyBird::Reflect(TypeBuilder<EnemyBird>& t) {
    t.Field("targetPositions", &EnemyBird::targetPositions)
        .Field("changeTarget", &EnemyBird::changeTarget)
        .Field("targetNumber", &EnemyBird::targetNumber)
        .Field("straight", &EnemyBird::straight)
        .Operation("BirdDeth", &EnemyBird::BirdDeth);
}

void EnemyBird::OnStart() {
    Enemy::OnStart();
    birdTransform = &transform();
}

void EnemyBird::Moove() {
    const Vector3 at = transform().position();
    if (waypoints::Advance(targetPositions, at, changeTarget, targetNumber, straight)) Flip();
    const Vector3 to = waypoints::Current(targetPositions, targetNumber, at);
    // No delta time enters here: a speed of 0.1 moves the bird at most 0.1 units in each step.
    MoveObjectTo(Vector3::MoveTowards(at, to, speed));
}

// The base Flip would negate speed, which here is a step length and not a direction.
void EnemyBird::Flip() {
    isRight = !isRight;
    TurnAbout();
}

void EnemyBird::BirdDeth() {
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

} // namespace ct
