/*
 * Runs a camera shake as a gain plus a countdown: starting one sets both, and the physics step
 * that uses up the time clears the gain and switches the component off.
 */
#include "presentation/ShakeEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/FollowCamera.h"

namespace ct {

void ShakeEffect::OnCreate() {
    // Assigned only when found, so a camera already set by the scene survives.
    if (FollowCamera* own = GetComponent<FollowCamera>()) followCamera = own;
}

void ShakeEffect::SetGain(float gain) {
    if (followCamera) followCamera->amplitudeGain = gain;
}

void ShakeEffect::ShakeCamera(float intesity, float time) {
    SetGain(intesity);
    shakeTimer = time;
}

void ShakeEffect::ShakeObject() {
    SetEnabled(true);
    ShakeCamera(magnitude, duration);
}

void ShakeEffect::OnPhysicsStep() {
    if (shakeTimer <= 0) return;
    shakeTimer -= engine().time().DeltaTime();
    // With 0.15 seconds and steps of 0.02, seven steps leave 0.01 and the eighth ends the shake.
    if (shakeTimer <= 0) {
        SetGain(0);
        SetEnabled(false);
    }
}

void ShakeEffect::Reflect(TypeBuilder<ShakeEffect>& t) {
    // ShakeCamera takes two values, which an event list cannot pass: code calls it.
    t.Field("duration", &ShakeEffect::duration)
        .Field("magnitude", &ShakeEffect::magnitude)
        .Field("followCamera", &ShakeEffect::followCamera)
        .Field("shakeTimer", &ShakeEffect::shakeTimer)
        .Operation("ShakeObject", &ShakeEffect::ShakeObject);
}

} // namespace ct
