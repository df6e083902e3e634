/*
 * Derives normalised coefficients from kind, cutoff and q, then filters sample by sample from the
 * last two inputs and outputs. SetCutoff leaves that history alone, so a sweep carries on without
 * a restart.
 */
#include "Biquad.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Biquad::Biquad(Kind kind, double cutoff, double q) : kind_(kind), q_(std::max(q, 0.1))
{
    SetCutoff(cutoff);
}

void Biquad::SetCutoff(double cutoff)
{
    // The upper limit keeps w below pi, so alpha stays positive.
    double f = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
    double w = 2.0 * std::numbers::pi * f / kSampleRate;
    double cosw = std::cos(w);
    double alpha = std::sin(w) / (2.0 * q_);
    double a0 = 1.0 + alpha;
    if (kind_ == Kind::LowPass) {
        b0_ = (1.0 - cosw) / 2.0 / a0;
        b1_ = (1.0 - cosw) / a0;
    } else {
        b0_ = (1.0 + cosw) / 2.0 / a0;
        b1_ = -(1.0 + cosw) / a0;
    }
    b2_ = b0_;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x)
{
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}
