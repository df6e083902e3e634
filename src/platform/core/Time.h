#pragma once
// Time: the scaled game clock, the real clock and the physics step.
//
// All values are seconds. Inside OnPhysicsStep and contact hooks DeltaTime()
// is the physics step (0.02 s) and GameTime() the time of that step.
// Time scale 0 freezes physics steps, scaled delayed calls and scaled waits;
// unscaled values keep running.
#include <cstdint>

namespace ct {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxStepsPerFrame = 5;

    float DeltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    /// Scaled game time since the game started; it runs on across scene loads.
    float GameTime() const { return inPhysicsStep_ ? fixedTime_ : gameTime_; }
    float UnscaledTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    /// Negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Frames per second the main loop sleeps to; 0 or less means uncapped.
    int TargetFrameRate() const { return targetFrameRate_; }
    /// Ignored while the cap is locked (the player chose it on the command line).
    void SetTargetFrameRate(int fps) {
        if (!frameRateLocked_) targetFrameRate_ = fps;
    }
    /// Sets the cap for good: later SetTargetFrameRate calls change nothing.
    void LockTargetFrameRate(int fps) {
        targetFrameRate_ = fps;
        frameRateLocked_ = true;
    }
    uint64_t FrameCount() const { return frameCount_; }
    /// The scaled clock as the frame sees it, even inside a physics step (delayed calls use it).
    float ScaledClock() const { return gameTime_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }
    /// How far the scaled clock is past the last physics step, as a fraction of a
    /// step (0..1): drawn positions blend the last two physics poses by it.
    float StepAlpha() const { float a = accumulator_ / kFixedDeltaTime; return a < 0 ? 0 : (a > 1 ? 1 : a); }

    // Engine bookkeeping.
    void BeginFrame(float realDelta);
    /// How many physics steps this frame owes (consumes them from the accumulator).
    int TakeDueSteps();
    void BeginStep() { inPhysicsStep_ = true; }
    void EndStep() { inPhysicsStep_ = false; fixedTime_ += kFixedDeltaTime; }

private:
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float gameTime_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float accumulator_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 60;
    bool frameRateLocked_ = false;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

} // namespace ct
