#pragma once
// ShakeEffect: shakes the follow camera on its own object for a short time.
//
// A shake sets the camera's noise amplitude gain and counts its length down in
// physics steps (so the pause holds a shake where it is); at the end the gain
// drops to 0 at once, with no fade, and the component disables itself.
//
// Trap: only an enabled component counts down. ShakeCamera on a disabled one
// leaves the camera shaking until something enables it again, so callers
// enable it first (ShakeObject does).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class FollowCamera;

class ShakeEffect : public Behaviour {
public:
    /// Shake length (seconds) and noise gain that ShakeObject uses.
    float duration = 0.15f;
    float magnitude = 0.4f;
    /// The follow camera on this object, taken on creation.
    Ref<FollowCamera> followCamera;
    /// Seconds of shake left; 0 or less when not shaking.
    float shakeTimer = 0;

    /// Shakes at gain `intesity` for `time` seconds, replacing any shake under way.
    void ShakeCamera(float intesity, float time);
    /// Enables the component and shakes with `magnitude` for `duration` seconds
    /// (for level events wired in the editor).
    void ShakeObject();

    void OnCreate() override;
    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<ShakeEffect>& t);

private:
    void SetGain(float gain);
};

} // namespace ct
