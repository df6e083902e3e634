/*
 * Moves the object a bounded distance per physics step toward the current point of its path,
 * choosing the next point when it gets close. Moove does the checks and the movement, and calls
 * NextTarget, which changes only targetNumber and straight.
 */
#include "mechanisms/Saw.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

void Saw::OnStart() {
    sawTransform = &transform();
    if (targetPositions.size() < 2)
        Log::Warning("Saw on \"" + gameObject().name + "\": a path needs at least 2 points; it holds still at its first");
}

void Saw::OnPhysicsStep() { Moove(); }

void Saw::NextTarget() {
    const int last = int(targetPositions.size()) - 1;
    if (straight) {
        // With 4 points last is 3: on reaching 3 the target becomes 2 and the direction turns, so
        // the end point is not visited twice in a row.
        if (targetNumber >= last) {
            targetNumber -= 1;
            straight = false;
        } else {
            targetNumber += 1;
        }
    } else {
        if (targetNumber > 0) {
            targetNumber -= 1;
        } else {
            // Index 1 exists because Moove calls this only when the path has at least 2 points.
            targetNumber = 1;
            straight = true;
        }
    }
}

void Saw::Moove() {
    if (!sawTransform || targetPositions.empty()) return;
    // Scene data may name an index past the end of the list.
    if (targetNumber < 0 || targetNumber >= int(targetPositions.size())) targetNumber = 0;
    const Transform* target = targetPositions[size_t(targetNumber)].get();
    if (!target) return;
    const Vector2 p = sawTransform->position().xy();
    // The point is switched before moving, so the step that detects arrival already heads for the
    // next point and the saw does not pause.
    if (Vector2::Distance(p, target->position().xy()) < changeTarget && targetPositions.size() >= 2) {
        NextTarget();
        target = targetPositions[size_t(targetNumber)].get();
        if (!target) return;
    }
    // MoveTowards stops at the target instead of overshooting it, so a large speed still lands on
    // the point.
    sawTransform->SetPosition(Vector3::MoveTowards(Vector3(p), Vector3(target->position().xy()), speed));
}

void Saw::Reflect(TypeBuilder<Saw>& t) {
    t.Field("targetPositions", &Saw::targetPositions)
        .Field("speed", &Saw::speed)
        .Field("changeTarget", &Saw::changeTarget)
        .Field("sawTransform", &Saw::sawTransform)
        .Field("targetNumber", &Saw::targetNumber)
        .Field("straight", &Saw::straight);
}

} // namespace ct
