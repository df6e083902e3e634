/*
 * Flies a shot by a fixed step and ends it on a timer or on contact. Ground and traps go through
 * Stop, while the character is damaged first; both paths, like the timer set in OnStart, finish in
 * Delete. Since several of these can fall together, Delete ignores a shot that is already
 * destroyed.
 */
#include "enemies/Projectile.h"

#include "level/PlayerHealth.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

namespace {
constexpr int kGroundLayer = 6;
}

bool Projectile::IsGround(const GameObject& o) { return o.CompareTag("Ground") || o.layer() == kGroundLayer; }

GameObject* Projectile::CharacterOf(const Collision2D& collision) {
    if (!collision.gameObject) return nullptr;
    if (collision.gameObject->CompareTag("Player")) return collision.gameObject;
    // The touched collider may sit on an untagged child, so the body's object is tried next; that
    // object is returned because the caller looks for PlayerHealth on it.
    if (collision.rigidbody && collision.rigidbody->gameObject().CompareTag("Player"))
        return &collision.rigidbody->gameObject();
    return nullptr;
}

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
    // Unrotated at x 5 with speed -0.2, the target is x 4.8.
    const Vector3 to = at + transform().Right() * speed;
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    // A shot with no body, or a static one, is shifted through its transform instead.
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
    if (IsGround(*other) || other->CompareTag("Traps")) {
        Stop();
    } else if (GameObject* player = CharacterOf(collision)) {
        // A character without PlayerHealth takes no damage, but the shot still bursts.
        if (PlayerHealth* health = player->GetComponent<PlayerHealth>()) health->TakeDamage(damage);
        Delete();
    }
}

void Projectile::OnTriggerEnter(Collider2D& other) {
    // Most traps are triggers: a shot bursts on them as on solid ones.
    if (other.gameObject().CompareTag("Traps")) Stop();
}

void Projectile::Delete() {
    // Without this check a second contact, or the timer, could spawn another effect for the same
    // shot.
    if (gameObject().destroyed()) return;
    if (effect) scene().Spawn(effect, transform().position());
    scene().Destroy(&gameObject());
}

} // namespace ct
