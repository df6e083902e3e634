/*
 * Produces one sample per call from a phase that runs from 0 to 1 and advances by frequency /
 * kSampleRate. Since only the increment depends on the frequency, the pitch can change on any call
 * without a jump in the wave.
 */
#include "Oscillator.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Correction for a unit step at phase 0, given the phase increment per sample.
double PolyBlep(double t, double dt)
{
    // The correction runs from -1 at the edge to 0 one sample later; the branch below covers the
    // sample before the edge, from 0 up to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}

// A zero seed is replaced because xorshift would stay at zero forever.
Oscillator::Oscillator(Wave wave, double duty, std::uint32_t seed)
    : wave_(wave), duty_(std::clamp(duty, 0.01, 0.99)), noiseState_(seed != 0 ? seed : 0x9e3779b9u)
{
    if (wave_ == Wave::Noise)
        noiseValue_ = NextNoise();
}

double Oscillator::NextNoise()
{
    // xorshift32: cheap, and the same on every machine.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<double>(noiseState_) / 2147483648.0 - 1.0;
}

double Oscillator::Next(double frequency)
{
    double dt = std::clamp(frequency / kSampleRate, 0.0, 1.0);
    double t = phase_;
    double out = 0.0;
    switch (wave_) {
    case Wave::Sine:
        out = std::sin(2.0 * std::numbers::pi * t);
        break;
    case Wave::Triangle:
        out = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    case Wave::Saw:
        out = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case Wave::Square: {
        out = t < duty_ ? 1.0 : -1.0;
        // The square rises at phase 0 and falls at duty_. Shifting the phase lets the same
        // correction serve the fall: with duty 0.25, phase 0.1 becomes 0.85.
        out += PolyBlep(t, dt);
        double fall = t - duty_;
        if (fall < 0.0)
            fall += 1.0;
        out -= PolyBlep(fall, dt);
        out -= 2.0 * duty_ - 1.0; // the mean of a square of this duty
        break;
    }
    case Wave::Noise:
        out = noiseValue_;
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= std::floor(phase_);
        if (wave_ == Wave::Noise)
            noiseValue_ = NextNoise();
    }
    return out;
}

}
