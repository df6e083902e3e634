/*
 * Chases the player while the player is inside its trigger, and alternates between hidden and
 * visible. OnStart caches the target, the trigger callbacks set isFollow, and Moove acts on it
 * each step. Shower and Fader keep the alternation going by starting each other, while the
 * callbacks stop the running routine before they choose the next state.
 */
#include "enemies/EnemyGhost.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace ct {

void EnemyGhost::Reflect(TypeBuilder<EnemyGhost>& t) {
    t.Field("fadeTime", &EnemyGhost::fadeTime)
        .Field("effectRun", &EnemyGhost::effectRun)
        .Field("isFollow", &EnemyGhost::isFollow);
}

void EnemyGhost::OnStart() {
    Enemy::OnStart();
    if (GameManager* gm = GameManager::GM; gm && gm->activePlayer) target = &gm->activePlayer->transform();
    anim = GetComponent<Animator>();
}

void EnemyGhost::ShowEffect(bool on) {
    if (effectRun) effectRun->SetActive(on);
}

void EnemyGhost::SetDesappear(bool on) {
    if (anim) anim->SetBool("desappear", on);
}

void EnemyGhost::Moove() {
    if (!isFollow || !target) return;
    const Vector3 at = transform().position();
    const Vector3 to = TargetPoint();
    MoveObjectTo(Vector3::MoveTowards(at, to, speed * engine().time().DeltaTime()));
    // isRight means facing lower x, so a target further left with isRight false needs a turn. An
    // equal x causes none, which keeps the ghost from flickering when it is lined up with the
    // target.
    if ((to.x < at.x && !isRight) || (to.x > at.x && isRight)) Flip();
}

Vector3 EnemyGhost::TargetPoint() const {
    Vector3 p = target->position();
    // The character's origin is at its feet: chasing that, the ghost would slip
    // under it and be stomped. It goes for the middle of the character's body.
    if (const Collider2D* body = target->gameObject().GetComponent<Collider2D>()) p = p + Vector3{0, body->offset.y, 0};
    return p;
}

void EnemyGhost::Flip() {
    isRight = !isRight;
    TurnAbout();
}

void EnemyGhost::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    isFollow = true;
    ShowEffect(false);
    SetDesappear(true);
    // Ends a cycle still running, so that two of them do not switch the same flags against each
    // other.
    StopAllRoutines();
    StartRoutine(Shower());
}

void EnemyGhost::OnTriggerExit(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    isFollow = false;
    StopAllRoutines();
    ShowEffect(false);
    SetDesappear(false);
}

void EnemyGhost::OnCollisionEnter(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // Drops the wait in progress so that the visible spell starts afresh: with fadeTime 5, a touch
    // 3 seconds into a hidden spell shows the ghost now and hides it 5 seconds later.
    StopAllRoutines();
    SetDesappear(false);
    ShowEffect(true);
    StartRoutine(Fader());
}

Routine EnemyGhost::Shower() {
    co_await Seconds(fadeTime);
    SetDesappear(false);
    ShowEffect(true);
    // Starts the other half and then ends, so the cycle has one routine waiting at a time instead
    // of a growing chain.
    StartRoutine(Fader());
}

Routine EnemyGhost::Fader() {
    co_await Seconds(fadeTime);
    SetDesappear(true);
    ShowEffect(false);
    StartRoutine(Shower());
}

} // namespace ct
