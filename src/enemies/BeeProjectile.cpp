/*
 * Moves a projectile along its own up axis each physics step and settles what happens when it hits
 * the ground or the character. Both outcomes end in Delete, at once or after a delay, which spawns
 * the effect and removes the object.
 */
#include "enemies/BeeProjectile.h"

#include "enemies/Projectile.h"
#include "level/PlayerHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {


void BeeProjectile::Reflect(TypeBuilder<BeeProjectile>& t) {
    t.Field("damage", &BeeProjectile::damage)
        .Field("speed", &BeeProjectile::speed)
        .Field("destroyTime", &BeeProjectile::destroyTime)
        .Field("effect", &BeeProjectile::effect)
        .Operation("Delete", &BeeProjectile::Delete);
}

void BeeProjectile::OnPhysicsStep() {
    const Vector3 at = transform().position();
    // With speed -5 and a step of 0.02 s, an upright projectile drops 0.1 units.
    const Vector3 to = at + transform().Up() * (speed * engine().time().DeltaTime());
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (body && body->bodyType != RigidbodyType2D::Static) body->MovePosition({to.x, to.y});
    else transform().SetPosition(to);
}

void BeeProjectile::OnCollisionEnter(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    // Ground is tested first, so an object that passes this test is not checked for being the
    // character.
    if (Projectile::IsGround(*other)) {
        speed = 0;
        SetEnabled(false);
        Invoke(&BeeProjectile::Delete, destroyTime);
    } else if (GameObject* player = Projectile::CharacterOf(collision)) {
        if (PlayerHealth* health = player->GetComponent<PlayerHealth>()) health->TakeDamage(damage);
        Delete();
    }
}

void BeeProjectile::Delete() {
    // Delete can be reached by a collision and by a pending Invoke; this keeps the effect from
    // spawning twice.
    if (gameObject().destroyed()) return;
    if (effect) scene().Spawn(effect, transform().position());
    scene().Destroy(&gameObject());
}

} // namespace ct
