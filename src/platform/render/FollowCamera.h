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
//   - holdHeight (platformers): vertically the camera keeps the height the
//     target last stood at (came to rest for 0.1 s), so hops up and down move
//     nothing. It moves up when the target stands still higher, or rises more
//     than deadZone.y above that height; it follows down at once whenever the
//     target goes below it (a fall). deadZone.x still works sideways.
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
    bool holdHeight = false;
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
    /// The height to follow with holdHeight, for a goal height `y`.
    float HeldHeight(float y, float dt);
    void RestAt(float y);

    Vector2 tracked_;
    Vector2 noise_;
    float noiseTime_ = 0;
    bool hasTracked_ = false;
    bool hadTarget_ = false;
    float restY_ = 0;      // the height the target last stood at
    float lastGoalY_ = 0;
    float stillFor_ = 0;   // seconds the target has not moved vertically
};

} // namespace ct
