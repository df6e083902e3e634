/*
 * Evaluates an ADSR level at a given time from a clamped copy of the spec. The constructor caches
 * the level at gate end, and LevelAt() scales that value down during the release, so the two
 * phases meet without a step.
 */
#include "Envelope.h"

#include <algorithm>

namespace synth {

namespace {
constexpr double kShortest = 0.001;
}

Envelope::Envelope(const EnvelopeSpec& spec, double gate)
    : attack_(std::max(spec.attack, kShortest)),
      decay_(std::max(spec.decay, 0.0)),
      sustain_(std::clamp(spec.sustain, 0.0, 1.0)),
      release_(std::max(spec.release, kShortest)),
      gate_(std::max(gate, 0.0)),
      levelAtGateEnd_(0.0)
{
    // With attack 0.1 and gate 0.05 this is 0.5, so the release falls from half level.
    levelAtGateEnd_ = HeldLevel(gate_);
}

double Envelope::HeldLevel(double t) const
{
    if (t < attack_)
        return t / attack_;
    t -= attack_;
    if (t < decay_)
        return 1.0 - (1.0 - sustain_) * (t / decay_);
    return sustain_;
}

double Envelope::Length() const
{
    // The clamp turns a negative sustain into exactly 0, so comparing with == is enough.
    if (sustain_ == 0.0 && gate_ >= attack_ + decay_)
        return attack_ + decay_;
    return gate_ + release_;
}

double Envelope::LevelAt(double t) const
{
    if (t < 0.0)
        return 0.0;
    if (t < gate_)
        return HeldLevel(t);
    double r = (t - gate_) / release_;
    if (r >= 1.0)
        return 0.0;
    // Quadratic fall: quick at first like a plucked note, and it meets zero with a flat slope.
    double left = 1.0 - r;
    return levelAtGateEnd_ * left * left;
}

}
