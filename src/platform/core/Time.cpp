#include "platform/core/Time.h"

namespace ct {

void Time::BeginFrame(float realDelta) {
    // A long stall (debugger, suspended app) must not become a burst of game time.
    if (realDelta > 0.25f) realDelta = 0.25f;
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    unscaledTime_ += realDelta;
    gameTime_ += deltaTime_;
    accumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::TakeDueSteps() {
    int steps = 0;
    // A small tolerance keeps float drift from dropping a step at exact multiples.
    while (accumulator_ + 1e-6 >= kFixedDeltaTime && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ > kFixedDeltaTime) accumulator_ = 0;
    return steps;
}

} // namespace ct
