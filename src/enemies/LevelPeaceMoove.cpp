/*
 * Runs an arena change as a chain of two routines: the shake with its wait, then the timed slide.
 * The public MoovePeace stores the piece number and starts ShakeObjects, which in turn starts the
 * MoovePeace routine that reads the number back. Stopping all routines first means one sequence at
 * a time owns that shared number. SpawnEnemy stands apart from the chain and takes effect at once.
 */
#include "enemies/LevelPeaceMoove.h"

#include "platform/core/Codec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "presentation/ShakeEffect.h"

namespace ct {

void LevelPeaceInfo::Reflect(StructBuilder<LevelPeaceInfo>& b) {
    b.Field("peaceTransform", &LevelPeaceInfo::peaceTransform).Field("targetPos", &LevelPeaceInfo::targetPos);
}

void LevelPeaceMoove::MoovePeace(int peaceNumber) {
    peaceNumberToMoove = peaceNumber;
    StopAllRoutines();
    StartRoutine(ShakeObjects());
}

void LevelPeaceMoove::SpawnEnemy(int spawnPeaceNumber) {
    // The negative test comes first, so the conversion to size_t sees no negative number.
    if (spawnPeaceNumber < 0 || size_t(spawnPeaceNumber) >= enemys.size()) return;
    if (GameObject* group = enemys[size_t(spawnPeaceNumber)].get()) group->SetActive(true);
}

Routine LevelPeaceMoove::ShakeObjects() {
    if (ShakeEffect* shake = shakeEffectCamera.get()) {
        shake->SetEnabled(true);
        // This is the shake effect's own duration; the mover's field of the same name sets the
        // length of the slide.
        shake->ShakeCamera(shake->magnitude, shake->duration);
    }
    co_await Seconds(waitAfterShake);
    StartRoutine(MoovePeace());
}

Routine LevelPeaceMoove::MoovePeace() {
    // The piece is looked up once and held by pointer, so levelPeaceInfo must not be resized
    // during a slide.
    const LevelPeaceInfo* piece = peaceNumberToMoove >= 0 && size_t(peaceNumberToMoove) < levelPeaceInfo.size()
                                      ? &levelPeaceInfo[size_t(peaceNumberToMoove)]
                                      : nullptr;
    // A float counter on purpose: its rounding gives the 101st tick.
    for (float t = 0; t < duration; t += delay) {
        if (piece) {
            for (size_t i = 0; i < piece->peaceTransform.size() && i < piece->targetPos.size(); ++i) {
                Transform* object = piece->peaceTransform[i].get();
                if (!object) continue;
                // MoveTowards does not overshoot: an object 10 units away arrives after 20 ticks
                // at speed 0.5 and then rests there for the remaining ticks.
                object->SetPosition(
                    Vector3::MoveTowards(Vector3(object->position().xy()), Vector3(piece->targetPos[i]), speed));
            }
        }
        co_await Seconds(delay);
    }
}

// MoovePeace is overloaded, so the cast picks the version that takes a piece number, not the
// routine.
void LevelPeaceMoove::Reflect(TypeBuilder<LevelPeaceMoove>& t) {
    t.Field("levelPeaceInfo", &LevelPeaceMoove::levelPeaceInfo)
        .Field("speed", &LevelPeaceMoove::speed)
        .Field("duration", &LevelPeaceMoove::duration)
        .Field("delay", &LevelPeaceMoove::delay)
        .Field("waitAfterShake", &LevelPeaceMoove::waitAfterShake)
        .Field("shakeEffectCamera", &LevelPeaceMoove::shakeEffectCamera)
        .Field("peaceNumberToMoove", &LevelPeaceMoove::peaceNumberToMoove)
        .Field("enemys", &LevelPeaceMoove::enemys)
        .Operation("MoovePeace", static_cast<void (LevelPeaceMoove::*)(int)>(&LevelPeaceMoove::MoovePeace))
        .Operation("SpawnEnemy", &LevelPeaceMoove::SpawnEnemy);
}

} // namespace ct
