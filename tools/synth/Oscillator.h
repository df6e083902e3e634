#pragma once
// One band-limited oscillator. Every wave is centred on zero (the square's duty-cycle offset
// is removed) so that clips carry no DC. Square and saw edges are smoothed with polyBLEP,
// which keeps high notes from aliasing into grit while keeping the chip sound.
//
// Noise is sample-and-hold: a new random value each period of the given frequency, so a
// low "pitch" gives a coarse rumble and 44100 Hz or more gives white noise.
#include "LayerSpec.h"

#include <cstdint>

namespace synth {

class Oscillator {
public:
    Oscillator(Wave wave, double duty, std::uint32_t seed);

    // The next sample (about -1..1) at `frequency` Hz.
    double Next(double frequency);

private:
    double NextNoise();

    Wave wave_;
    double duty_;
    double phase_ = 0.0; // 0..1
    std::uint32_t noiseState_;
    double noiseValue_ = 0.0;
};

}
