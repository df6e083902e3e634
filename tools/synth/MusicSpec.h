#pragma once
// A piece of music: instruments, tracks of timed notes, and the loop they fill exactly.
// Time inside a piece is counted in ticks, kTicksPerBeat to a beat (a quarter note), so that
// every note starts on an exact sample of the loop.
#include "LayerSpec.h"
#include "SampleRate.h"

#include <cmath>

#include <string>
#include <vector>

namespace synth {

constexpr int kTicksPerBeat = 48;

struct Instrument {
    std::string name;
    std::vector<LayerSpec> layers;
    double gain = 1.0;
    double gate = 0.9; // share of a note's length the gate stays open (release follows)
};

struct NoteEvent {
    long long startTick = 0;
    long long lengthTicks = 0;
    std::vector<int> notes; // MIDI note numbers; several make a chord
    double velocity = 1.0;
};

struct EchoSpec {
    bool enabled = false;
    double delayBeats = 0.75;
    double feedback = 0.3;
    double mix = 0.3;
};

struct Track {
    std::string name;
    int instrument = 0; // index into MusicSpec::instruments
    double gain = 1.0;
    EchoSpec echo;
    std::vector<NoteEvent> events; // in start order, all inside the loop
};

struct MusicSpec {
    double tempo = 120.0; // beats per minute
    int beatsPerBar = 4;
    int bars = 16;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;

    long long LoopTicks() const { return static_cast<long long>(bars) * beatsPerBar * kTicksPerBeat; }
    // The loop's exact length: bars x beatsPerBar beats at the tempo, rounded to a sample.
    long long LoopSamples() const
    {
        return std::llround(static_cast<double>(bars) * beatsPerBar * 60.0 / tempo * kSampleRate);
    }
    // First sample of a tick; ticks spread evenly over the loop so its end lands exactly on
    // LoopSamples().
    long long SampleOfTick(long long tick) const { return tick * LoopSamples() / LoopTicks(); }
};

}
