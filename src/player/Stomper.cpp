/*
 * Turns a landing on an enemy into one point of damage, a sound and an upward bounce for the
 * parent character. OnStart takes the parent's body and animator, which OnCollisionEnter later
 * drives. Stomps answers the same question without side effects, for a caller that must know
 * whether this object will count the touch. Both read the first contact's normal against one
 * shared constant, so they agree at the boundary.
 */
#include "player/Stomper.h"

#include "enemies/EnemyHP.h"
#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision2D.h"
#include "player/DecimalText.h"

namespace ct {

void Stomper::Reflect(TypeBuilder<Stomper>& t) {
    t.Field("bounceForce", &Stomper::bounceForce)
        .Field("rb", &Stomper::rb)
        .Field("anim", &Stomper::anim)
        .Field("enemyDamageSound", &Stomper::enemyDamageSound);
}

void Stomper::OnStart() {
    // Without a parent, rb and anim keep whatever they held; with one, both are overwritten, even
    // by null.
    if (GameObject* character = gameObject().Parent()) {
        rb = character->GetComponent<Rigidbody2D>();
        anim = character->GetComponent<Animator>();
    }
}

namespace {
constexpr float kStompNormal = 0.7f;
}

bool Stomper::Stomps(const Collision2D& collision) const {
    if (!IsLive() || !collision.gameObject || !collision.gameObject->CompareTag("Enemy")) return false;
    if (!collision.gameObject->GetComponent<EnemyHP>() || collision.contacts.empty()) return false;
    return collision.contacts[0].normal.y > kStompNormal;
}

void Stomper::OnCollisionEnter(const Collision2D& collision) {
    GameObject& other = *collision.gameObject;
    if (!other.CompareTag("Enemy")) return;
    Log::Info("Enemy");
    EnemyHP* enemy = other.GetComponent<EnemyHP>();
    if (!enemy || collision.contacts.empty()) return;
    // The normal points from the enemy towards the feet: up when landing on it.
    const float up = collision.contacts[0].normal.y;
    Log::Info(DecimalText(up));
    if (up <= kStompNormal) return;
    enemy->TakeDamage(1);
    if (GameManager* gm = GameManager::GM) gm->PlaySound(enemyDamageSound);
    // Replaces the whole velocity, so sideways speed is lost too.
    if (rb) rb->SetVelocity({0, bounceForce});
    if (anim) anim->SetBool("isJump", true);
}

} // namespace ct
