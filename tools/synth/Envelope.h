#pragma once
// ADSR amplitude envelope over a voice's life. The gate opens at time 0 and closes at
// `gate` seconds; the release runs from whatever level the envelope had then, so a gate
// shorter than attack + decay never jumps. Attack and release are at least a millisecond:
// anything faster is a click.
#include "LayerSpec.h"

namespace synth {

class Envelope {
public:
    Envelope(const EnvelopeSpec& spec, double gate);

    // Level 0..1 at `t` seconds after the gate opened.
    double LevelAt(double t) const;
    // Seconds from gate open until the level is back at 0 (a percussive envelope, sustain 0,
    // is done once its decay has run, however long the gate).
    double Length() const;

private:
    double HeldLevel(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
    double gate_;
    double levelAtGateEnd_;
};

}
