#pragma once
// One oscillator voice as written in a definition: the building block of effects and of
// music instruments. Times are seconds, pitch offsets semitones, levels 0..1.
// The JSON names of these fields are listed in assets/audio/README.md.
#include <cstdint>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct EnvelopeSpec {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;  // level held while the gate is open
    double release = 0.05; // from the level at gate end down to 0
};

// A two-pole filter; the cutoff moves exponentially from `cutoff` to `to` over `time`
// (time 0: over the whole voice), then stays.
struct FilterSpec {
    bool enabled = false;
    double cutoff = 1000.0; // Hz
    double to = 1000.0;     // Hz
    double time = 0.0;
    double q = 0.707;
};

struct LayerSpec {
    Wave wave = Wave::Square;
    double duty = 0.5; // square only: share of the period spent high
    double gain = 1.0;
    double transpose = 0.0; // semitones added to the played pitch
    double detune = 0.0;    // cents added to the played pitch
    double freq = 0.0;      // Hz; when set the layer ignores the played pitch (drums, fixed blips)

    // Effects only: where the layer starts and how long its gate stays open.
    double start = 0.0;
    double length = 0.1;
    double pitchHz = 0.0; // the layer's own pitch in an effect (from "note" or "freq")

    EnvelopeSpec envelope;

    // Pitch movement, all summed in semitones.
    double sweepSemitones = 0.0; // glide by this much...
    double sweepTime = 0.0;      // ...over this long (0: over the gate), then hold
    double slide = 0.0;          // semitones per second, for as long as the voice sounds
    double vibratoRate = 0.0;    // Hz
    double vibratoDepth = 0.0;   // semitones, peak
    double vibratoDelay = 0.0;   // seconds before the vibrato starts
    std::vector<double> arpeggio; // semitone steps cycled through...
    double arpeggioRate = 0.05;   // ...this long each

    FilterSpec lowpass;
    FilterSpec highpass;

    std::uint32_t seed = 1; // noise generator start, so every build renders the same bytes
};

}
