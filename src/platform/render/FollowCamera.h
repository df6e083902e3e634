#pragma once
// FollowCamera: moves its object (the one with the Camera) after a target.
//
// Updated once per frame by the RenderSystem, after every OnFrame and before
// drawing, with the scaled frame time (time scale 0 holds it still). It
// follows the target's drawn position (between physics steps, see
// PoseInterpolation.h) plus `offset`:
//   - dead zone: a deadZone.x by deadZone.y box (world units) around the view
//     centre inside which the target moves without moving the camera;
//   - damping: seconds for the camera to close about 63% of the remaining gap
//     (exponential, frame-rate independent); 0 snaps;
//   - bounds: with useBounds the view is kept inside boundsMin..boundsMax
//     (centred where the level is smaller than the view).
// When a target is set on a camera that had none, the camera jumps to it.
//
// Noise (shakes): while amplitudeGain > 0 the camera is displaced by a smooth
// wobble of noiseAmplitude x amplitudeGain world units at about
// noiseFrequency x frequencyGain Hz. The wobble never accumulates into the
// followed position: at gain 0 the camera is exactly where following puts it.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Transform;

class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;
    Vector2 offset;
    Vector2 damping{0.25f, 0.25f};
    Vector2 deadZone{0, 0};
    bool useBounds = false;
    Vector2 boundsMin, boundsMax;
    float amplitudeGain = 0;
    float frequencyGain = 1;
    /// The noise profile: displacement (world units) and rate (Hz) at gain 1.
    float noiseAmplitude = 0.5f;
    float noiseFrequency = 10;

    void SetTarget(Transform* t) { target = t; }
    /// Puts the camera on the target at once (level start, after a teleport).
    void SnapToTarget();
    /// Where following puts the camera, without the noise.
    Vector2 trackedPosition() const { return tracked_; }
    /// The current noise displacement.
    Vector2 noiseOffset() const { return noise_; }

    /// One update of `dt` scaled seconds; `alpha` places bodies between steps.
    /// The RenderSystem calls it; tests may too.
    void UpdateCamera(float dt, float alpha);

    static void Reflect(TypeBuilder<FollowCamera>& t);

private:
    Vector2 Goal(float alpha) const;
    Vector2 Clamp(Vector2 p) const;

    Vector2 tracked_;
    Vector2 noise_;
    float noiseTime_ = 0;
    bool hasTracked_ = false;
    bool hadTarget_ = false;
};

} // namespace ct
