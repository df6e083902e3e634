#pragma once
// A two-pole low-pass or high-pass filter (the usual audio-cookbook biquad). The cutoff may be
// changed while running; it is clamped to 20 Hz .. 45% of the sample rate.
namespace synth {

class Biquad {
public:
    enum class Kind { LowPass, HighPass };

    Biquad(Kind kind, double cutoff, double q);

    void SetCutoff(double cutoff);
    double Process(double x);

private:
    Kind kind_;
    double q_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}
