#include "platform/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PoseInterpolation.h"

namespace ct {

namespace {

/// A smooth wobble in -1..1 on each axis: sines at unrelated rates so that it
/// never visibly repeats.
Vector2 Wobble(float t) {
    constexpr float Tau = 2 * math::Pi;
    float x = (std::sin(Tau * t) + 0.5f * std::sin(Tau * 2.13f * t + 1.3f)) / 1.5f;
    float y = (std::sin(Tau * 1.07f * t + 2.1f) + 0.5f * std::sin(Tau * 2.71f * t + 0.4f)) / 1.5f;
    return {x, y};
}

float Approach(float from, float to, float damping, float dt) {
    if (damping <= 0) return to;
    return from + (to - from) * (1 - std::exp(-dt / damping));
}

/// Below this vertical speed (units per second) the target counts as standing.
constexpr float kStillSpeed = 0.5f;
/// Standing this long (seconds) makes its height the one to keep.
constexpr float kStillTime = 0.1f;

} // namespace

void FollowCamera::RestAt(float y) {
    restY_ = lastGoalY_ = y;
    stillFor_ = 0;
}

float FollowCamera::HeldHeight(float y, float dt) {
    // Paused (dt 0) nothing counts as standing: a jump frozen mid-air is no landing.
    if (dt > 0) {
        stillFor_ = std::fabs(y - lastGoalY_) <= kStillSpeed * dt ? stillFor_ + dt : 0;
        if (stillFor_ >= kStillTime) restY_ = y;
    }
    lastGoalY_ = y;
    restY_ = std::min(restY_, y);                 // a fall is followed at once
    return std::max(restY_, y - deadZone.y);      // rising: only out of the zone's top
}

Vector2 FollowCamera::Goal(float alpha) const {
    return InterpolatedDrawPosition(*target, alpha).xy() + offset;
}

Vector2 FollowCamera::Clamp(Vector2 p) const {
    if (!useBounds) return p;
    Vector2 half{0, 0};
    if (const Camera* cam = GetComponent<Camera>()) {
        Vector2 screen = cam->ScreenSize();
        half = {cam->HalfWidth(screen), cam->orthographicSize > 0 ? cam->orthographicSize
                                                                   : Camera::kDefaultOrthographicSize};
    }
    auto axis = [](float v, float lo, float hi, float h) {
        if (hi - lo <= 2 * h) return (lo + hi) / 2;  // level smaller than the view
        return math::Clamp(v, lo + h, hi - h);
    };
    return {axis(p.x, boundsMin.x, boundsMax.x, half.x), axis(p.y, boundsMin.y, boundsMax.y, half.y)};
}

void FollowCamera::SnapToTarget() {
    if (!target) return;
    tracked_ = Clamp(Goal(1));
    RestAt(Goal(1).y);
    hasTracked_ = true;
    transform().SetPosition({tracked_.x + noise_.x, tracked_.y + noise_.y, transform().position().z});
}

void FollowCamera::UpdateCamera(float dt, float alpha) {
    if (!hasTracked_) {
        tracked_ = transform().position().xy();
        hasTracked_ = true;
    }
    bool hasTarget = bool(target);
    // Without a target the camera stays wherever code puts it (noise aside).
    if (!hasTarget) tracked_ = transform().position().xy() - noise_;
    if (hasTarget && !hadTarget_) {
        tracked_ = Clamp(Goal(alpha));
        RestAt(Goal(alpha).y);
    } else if (hasTarget) {
        Vector2 goal = Goal(alpha);
        Vector2 want = tracked_;
        Vector2 half = deadZone / 2.f;
        if (goal.x > tracked_.x + half.x) want.x = goal.x - half.x;
        else if (goal.x < tracked_.x - half.x) want.x = goal.x + half.x;
        if (holdHeight) want.y = HeldHeight(goal.y, dt);
        else if (goal.y > tracked_.y + half.y) want.y = goal.y - half.y;
        else if (goal.y < tracked_.y - half.y) want.y = goal.y + half.y;
        tracked_ = Clamp({Approach(tracked_.x, want.x, damping.x, dt), Approach(tracked_.y, want.y, damping.y, dt)});
    }
    hadTarget_ = hasTarget;

    noiseTime_ += dt * noiseFrequency * frequencyGain;
    noise_ = amplitudeGain > 0 ? Wobble(noiseTime_) * (noiseAmplitude * amplitudeGain) : Vector2{};
    transform().SetPosition({tracked_.x + noise_.x, tracked_.y + noise_.y, transform().position().z});
}

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("damping", &FollowCamera::damping)
        .Field("deadZone", &FollowCamera::deadZone)
        .Field("holdHeight", &FollowCamera::holdHeight)
        .Field("useBounds", &FollowCamera::useBounds)
        .Field("boundsMin", &FollowCamera::boundsMin)
        .Field("boundsMax", &FollowCamera::boundsMax)
        .Field("amplitudeGain", &FollowCamera::amplitudeGain)
        .Field("frequencyGain", &FollowCamera::frequencyGain)
        .Field("noiseAmplitude", &FollowCamera::noiseAmplitude)
        .Field("noiseFrequency", &FollowCamera::noiseFrequency)
        .Operation("SnapToTarget", &FollowCamera::SnapToTarget);
}

} // namespace ct
