/*
 * Outputs each sample's change from the previous one plus the last output scaled by Pole().
 */
#include "DcBlocker.h"

#include "SampleRate.h"

#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kCorner = 15.0;

struct State {
    double x1 = 0.0;
    double y1 = 0.0;
};

double Pole()
{
    return std::exp(-2.0 * std::numbers::pi * kCorner / kSampleRate);
}

void Run(std::vector<float>& samples, State& state, bool write)
{
    double r = Pole();
    for (float& s : samples) {
        // A constant input of 1 gives 1, r, r*r and so on towards 0.
        double y = s - state.x1 + r * state.y1;
        state.x1 = s;
        state.y1 = y;
        if (write)
            s = static_cast<float>(y);
    }
}

}

void DcBlocker::Apply(std::vector<float>& samples)
{
    State state;
    Run(samples, state, true);
}

void DcBlocker::ApplyLooped(std::vector<float>& samples)
{
    State state;
    // Settles the state only; the second pass must still find the unfiltered loop.
    Run(samples, state, false);
    Run(samples, state, true);
}

}
