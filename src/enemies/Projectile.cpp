#include "enemies/Projectile.h"

#include "level/PlayerHealth.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void Projectile::Reflect(TypeBuilder<Projectile>& t) {
    t.Field("damage", &Projectile::damage)
        .Field("speed", &Projectile::speed)
        .Field("destroyTime", &Projectile::destroyTime)
        .Field("effect", &Projectile::effect)
        .Operation("Delete", &Projectile::Delete);
}

void Projectile::OnStart() { Invoke(&Projectile::Delete, destroyTime); }

void Projectile::OnPhysicsStep() {
    const Vector3 at = transform().position();
    const Vector3 to = at + transform().Right() * speed;
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (body && body->bodyType != RigidbodyType2D::Static) body->MovePosition({to.x, to.y});
    else transform().Translate({speed, 0, 0});
}

void Projectile::Stop() {
    speed = 0;
    SetEnabled(false);
    Delete();
}

void Projectile::OnCollisionEnter(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Ground") || other->CompareTag("Traps")) {
        Stop();
    } else if (other->CompareTag("Player")) {
        if (PlayerHealth* health = other->GetComponent<PlayerHealth>()) health->TakeDamage(damage);
        Delete();
    }
}

void Projectile::OnTriggerEnter(Collider2D& other) {
    // Most traps are triggers: a shot bursts on them as on solid ones.
    if (other.gameObject().CompareTag("Traps")) Stop();
}

void Projectile::Delete() {
    if (gameObject().destroyed()) return;
    if (effect) scene().Spawn(effect, transform().position());
    scene().Destroy(&gameObject());
}

} // namespace ct
