/*
 * Drives the character's rigid body from commands that other components leave in its fields. Each
 * physics step applies the commanded run speed, probes for ground and wall, and then updates
 * jumps, effects and animator values from those results, so the order inside the step matters.
 * Jumps are spent in MakeJump and refilled by the step, on the ground or while sliding down a
 * wall. Contacts arrive separately and lead to stomps, damage, death or a new parent, which the
 * step undoes once the character is airborne.
 */
#include "player/PlayerMoovement.h"

#include <cmath>
#include <string>

#include "enemies/EnemyHP.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "player/DecimalText.h"
#include "player/Stomper.h"

namespace ct {

void PlayerMoovement::Reflect(TypeBuilder<PlayerMoovement>& t) {
    t.Field("addTime", &PlayerMoovement::addTime)
        .Field("runSpeed", &PlayerMoovement::runSpeed)
        .Field("horizontalMoove", &PlayerMoovement::horizontalMoove)
        .Field("rb", &PlayerMoovement::rb)
        .Field("playerTransform", &PlayerMoovement::playerTransform)
        .Field("PH", &PlayerMoovement::PH)
        .Field("whatIsGround", &PlayerMoovement::whatIsGround)
        .Field("groundCheck", &PlayerMoovement::groundCheck)
        .Field("checkRadius", &PlayerMoovement::checkRadius)
        .Field("jumpForce", &PlayerMoovement::jumpForce)
        .Field("jumpAmount", &PlayerMoovement::jumpAmount)
        .Field("isJump", &PlayerMoovement::isJump)
        .Field("isGround", &PlayerMoovement::isGround)
        .Field("isRight", &PlayerMoovement::isRight)
        .Field("wallCheck", &PlayerMoovement::wallCheck)
        .Field("wallCheckDistance", &PlayerMoovement::wallCheckDistance)
        .Field("isWall", &PlayerMoovement::isWall)
        .Field("wallSlideSpeed", &PlayerMoovement::wallSlideSpeed)
        .Field("anim", &PlayerMoovement::anim)
        .Field("fallJumpEffectDistance", &PlayerMoovement::fallJumpEffectDistance)
        .Field("fallEffect", &PlayerMoovement::fallEffect)
        .Field("jumpEffect", &PlayerMoovement::jumpEffect)
        .Field("runEffect", &PlayerMoovement::runEffect)
        .Field("wallEffect", &PlayerMoovement::wallEffect)
        .Field("isJumpEffect", &PlayerMoovement::isJumpEffect)
        .Field("jumpSound", &PlayerMoovement::jumpSound)
        .Field("enemeyDamageSound", &PlayerMoovement::enemeyDamageSound)
        .Field("damageGetSound", &PlayerMoovement::damageGetSound)
        .Field("groundedSound", &PlayerMoovement::groundedSound)
        .Field("startJump", &PlayerMoovement::startJump)
        .Field("couldown", &PlayerMoovement::couldown)
        .Operation("MakeJump", &PlayerMoovement::MakeJump)
        .Operation("FlipCharacter", &PlayerMoovement::FlipCharacter)
        .Operation("BoostSpeed", &PlayerMoovement::BoostSpeed);
}

void PlayerMoovement::OnStart() {
    // These lookups replace whatever was assigned to the four fields, so the components must sit
    // on this same object.
    rb = GetComponent<Rigidbody2D>();
    playerTransform = &transform();
    anim = GetComponent<Animator>();
    PH = GetComponent<PlayerHealth>();
}

void PlayerMoovement::OnPhysicsStep() { Moove(); }

void PlayerMoovement::Moove() {
    if (!rb) return;
    // Vertical speed is carried over so that gravity and jumps survive. Sideways speed is
    // overwritten, so a push from elsewhere lasts at most until the next step.
    rb->SetVelocity({horizontalMoove, rb->velocity().y});

    // An unset groundCheck reads as airborne, and an unset wallCheck as no wall.
    isGround = groundCheck &&
               Physics2D::OverlapCircle(scene(), groundCheck->position().xy(), checkRadius, whatIsGround) != nullptr;
    // The ray looks the way the character faces: Right() turns with FlipCharacter.
    isWall = wallCheck && bool(Physics2D::Raycast(scene(), wallCheck->position().xy(), transform().Right().xy(),
                                                  wallCheckDistance, whatIsGround));

    // Kept from before any jump this step may start: a buffered jump in JumpReset changes the
    // body's velocity but not the vy used below.
    const float vy = rb->velocity().y;
    if (isGround) {
        // Just jumped and still near the floor: rising, not landed.
        if (vy > 10) {
            // Jumps are not refilled here. The ground circle can still touch the floor just after
            // take-off, and a refill would hand back the jump just spent and could fire the
            // buffered press again.
            isJump = true;
        } else if (vy < 3) {
            // Runs on each step spent standing, so jumpAmount is held at 2 until a jump is made.
            isJump = false;
            JumpReset();
        } else if (!isJump) {
            // Between 3 and 10 the flag decides: at 5, a character marked as jumping gets no
            // refill, while one carried upwards without jumping does.
            JumpReset();
        }
        // Must come after the branches above, because it reads the isJump they have just settled.
        GenerateJumpEffect();
        SetAnimFloat("speed", std::fabs(horizontalMoove));
        SetAnimBool("isJump", false);
        SetAnimBool("doubleJump", false);
    } else {
        // Off a platform that sits under another object; a top-level parent stays.
        if (Transform* parent = transform().parent()) {
            // Undoes the riding set up in OnCollisionEnter. For a platform under a level object,
            // the root is that level object and the character moves there; a platform that is
            // itself the root stays the parent.
            Transform& root = transform().Root();
            if (&root != parent) transform().SetParent(&root);
        }
        SetAnimFloat("speed", 0);
        SetAnimBool("isJump", true);
        SetAnimFloat("jump", vy);
        // Arms the landing effect only once the character really falls, so rising or hovering does
        // not trigger it.
        if (vy < -1) isJumpEffect = true;
        // Limits the fall: -35 becomes -21, and so does -20.5. Gravity may add to that before the
        // next step clamps again.
        if (vy < -20) rb->SetVelocity({rb->velocity().x, -21});
    }

    const bool running = std::fabs(horizontalMoove) >= 0.01f && !IsWallSliding() && isGround;
    if (runEffect) runEffect->SetActive(running);

    // IsWallSliding also switches wallEffect. The call for running is skipped when the character
    // is not commanded to move, so this one keeps the effect current in every step.
    if (!IsWallSliding()) {
        SetAnimBool("isWallJump", false);
    } else if (rb->velocity().y < -wallSlideSpeed) {
        // Only a slide faster than the limit is slowed: with 5, a fall at -12 becomes -5. Slower
        // slides skip this whole branch, including the refill of jumps.
        rb->SetVelocity({0, -wallSlideSpeed});
        // Sliding refills both jumps: that is how the character climbs walls.
        jumpAmount = 2;
        SetAnimBool("doubleJump", false);
        SetAnimBool("isWallJump", true);
    }
}

void PlayerMoovement::JumpReset() {
    // The refill must come first, or a buffered press after an air jump would find jumpAmount 0
    // and be lost.
    jumpAmount = 2;
    // A press shortly before touching down jumps now.
    if (engine().time().GameTime() <= startJump + couldown) MakeJump();
}

void PlayerMoovement::MakeJump() {
    if (jumpAmount < 1) return;
    // Only the last jump counts as the double one. Stepping off a ledge without jumping leaves 2,
    // so the first jump in the air is still a plain one.
    if (jumpAmount == 1) SetAnimBool("doubleJump", true);
    GenerateEffect(jumpEffect, 0.35f);
    PlaySound(jumpSound);
    // Both components: the next step restores the horizontal one from horizontalMoove.
    if (rb) rb->SetVelocity({0, jumpForce});
    jumpAmount -= 1;
}

void PlayerMoovement::FlipCharacter() {
    // The flag and the rotation must change together: the touch controls decide by isRight, while
    // the wall ray follows the transform.
    isRight = !isRight;
    if (playerTransform) playerTransform->Rotate({0, 180, 0}, Space::Self);
}

bool PlayerMoovement::IsWallSliding() {
    // Uses the isGround and isWall of the latest step but the body's current velocity, so the
    // answer can change within a step.
    const bool sliding = isWall && !isGround && rb && rb->velocity().y < 0;
    if (wallEffect) wallEffect->SetActive(sliding);
    return sliding;
}

void PlayerMoovement::GenerateJumpEffect() {
    // While the character is rising the effect stays due instead of being dropped; once shown, it
    // waits for the next real fall.
    if (isJumpEffect && !isJump) {
        GenerateEffect(fallEffect, fallJumpEffectDistance);
        isJumpEffect = false;
    }
}

void PlayerMoovement::GenerateEffect(const Template& effect, float distance) {
    if (!effect) return;
    Vector3 p = transform().position();
    scene().Spawn(effect, {p.x, p.y - distance, 0});
}

void PlayerMoovement::BoostSpeed(float speed) {
    runSpeed += speed;
    // Keeps the direction and takes the new size: running left at -20 with a boost of 5 gives -25.
    // A standing character stays at 0.
    if (std::fabs(horizontalMoove) > 0.1f) horizontalMoove = horizontalMoove < 0 ? -runSpeed : runSpeed;
}

void PlayerMoovement::OnCollisionEnter(const Collision2D& collision) {
    // The body and the colliders on its children are one: what the stomp box
    // under the feet lands on counts as the character's own contact.
    GameObject& other = *collision.gameObject;
    Collider2D* own = collision.otherCollider;
    // True when a collider on a child object, such as the stomp box, made the contact rather than
    // one on the character itself.
    const bool feet = own && &own->gameObject() != &gameObject();

    if (other.CompareTag("Enemy")) {
        EnemyHP* enemy = other.GetComponent<EnemyHP>();
        if (!enemy || collision.contacts.empty()) return;
        // Only the first contact decides, so the empty check above has to come before this read.
        const Vector2 normal = collision.contacts[0].normal;
        Log::Info(DecimalText(normal.y) + " x= " + DecimalText(normal.x));
        if (normal.y > 0.05f) {
            // Came down on it: the normal points from the enemy up into the character.
            // A stomp box that counted this touch itself has taken its hit point.
            if (feet) {
                const Stomper* stomper = own->gameObject().GetComponent<Stomper>();
                // Leaving here skips the damage, the sound and the bounce below, so one landing is
                // not answered twice.
                if (stomper && stomper->Stomps(collision)) return;
            }
            enemy->TakeDamage(1);
            PlaySound(enemeyDamageSound);
            // The bounce sets the speed directly and spends no jump. It refills none either: after
            // an air jump, only the animation flag is cleared.
            if (rb) rb->SetVelocity({0, jumpForce});
            if (jumpAmount == 0) SetAnimBool("doubleJump", false);
        } else if (feet) {
            // The feet only touch it from the side or below: harmless, the
            // character's own collider meets the enemy when it really runs in.
        } else if (PH && engine().time().GameTime() > PH->getDamageTime + PH->delayDamage) {
            // Reached only once delayDamage has fully passed since the last hit, so repeated
            // touches within that time cost nothing.
            PH->TakeDamage(1);
        }
    } else if (other.CompareTag("turtle")) {
        if (PH) PH->TakeDamage(1);
    } else if (other.CompareTag("dethzone")) {
        if (PH) PH->DethZone();
    } else if (other.CompareTag("Ground")) {
        // Ride it: a moving parent carries the body along.
        transform().SetParent(&other.transform());
    }
}

void PlayerMoovement::OnTriggerEnter(Collider2D& other) {
    GameObject& o = other.gameObject();
    // Fatal zones are handled both here and in OnCollisionEnter, so they work as triggers and as
    // solid colliders; the "Traps" tag counts only for triggers.
    if (o.CompareTag("dethzone")) {
        if (PH) PH->DethZone();
    } else if (o.CompareTag("Traps")) {
        if (PH) PH->TakeDamage(1);
    }
}

void PlayerMoovement::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (GameManager* gm = GameManager::GM) gm->PlaySound(clip);
}

void PlayerMoovement::SetAnimBool(const char* name, bool value) {
    // The null checks sit in these two helpers so that the step can set animator values freely on
    // a character without an Animator.
    if (anim) anim->SetBool(name, value);
}

void PlayerMoovement::SetAnimFloat(const char* name, float value) {
    if (anim) anim->SetFloat(name, value);
}

} // namespace ct
