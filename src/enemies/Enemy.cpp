/*
 * Gives enemies a shared patrol step and the helpers for turning and moving that the kinds build
 * on. OnStart caches the body, then each Moove tests the wall probe, calls the virtual Flip if
 * needed and writes the horizontal velocity.
 */
#include "enemies/Enemy.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.Field("speed", &Enemy::speed)
        .Field("damage", &Enemy::damage)
        .Field("whatIsWall", &Enemy::whatIsWall)
        .Field("wallCheck", &Enemy::wallCheck)
        .Field("checkRadius", &Enemy::checkRadius)
        .Field("wallIsDown", &Enemy::wallIsDown)
        .Field("isRight", &Enemy::isRight)
        .Field("isWall", &Enemy::isWall)
        .Operation("Moove", &Enemy::Moove)
        .Operation("Flip", &Enemy::Flip);
}

void Enemy::OnStart() {
    enemyTransform = &transform();
    rb = GetComponent<Rigidbody2D>();
}

bool Enemy::CheckWall() const {
    if (!wallCheck) return false;
    const Vector3 p = wallCheck->position();
    return Physics2D::OverlapCircle(scene(), {p.x, p.y}, checkRadius, whatIsWall) != nullptr;
}

// Rotating the transform also swings its child objects round to the new front.
void Enemy::TurnAbout() { transform().Rotate({0, 180, 0}); }

void Enemy::MoveObjectTo(Vector3 to) {
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    // A static body is not carried by the physics step, so it is placed directly, like an object
    // without a body.
    if (body && body->bodyType != RigidbodyType2D::Static) body->MovePosition({to.x, to.y});
    else transform().SetPosition({to.x, to.y, 0});
}

void Enemy::Moove() {
    // Without a wallCheck this is false, so wallIsDown must stay false for such an enemy, or it
    // would turn on every step.
    isWall = CheckWall();
    // Turn first, so the step that turns already runs the new way.
    if (isWall != wallIsDown) Flip();
    // Only x is replaced; keeping the body's own y lets a fall go on undisturbed.
    if (rb) rb->SetVelocity({speed, rb->velocity().y});
}

void Enemy::Flip() {
    isRight = !isRight;
    speed = -speed;
    TurnAbout();
}

} // namespace ct
