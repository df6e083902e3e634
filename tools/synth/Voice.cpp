/*
 * Computes one note sample by sample and adds it to a shared mix. For each sample the pitch
 * movement sets the oscillator's frequency, the envelope shapes the result, and the lowpass and
 * highpass follow in that order. LengthSamples fixes how long this goes on, so Render and callers
 * that plan ahead agree on the note's size.
 */
#include "Voice.h"

#include "Biquad.h"
#include "Envelope.h"
#include "Oscillator.h"
#include "SampleRate.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace synth {

namespace {

// Filters keep ringing a little after the envelope has closed.
constexpr double kFilterRing = 0.02;
// Cutoffs are recomputed this often (samples); finer steps are inaudible.
constexpr int kCutoffBlock = 32;
// Vibrato fades in over this long after its delay so held notes bloom instead of wobbling at once.
constexpr double kVibratoFadeIn = 0.15;

// Moves the cutoff by equal ratios in equal times, which sounds even to the ear: from 200 to 3200
// Hz it passes 800 Hz halfway. With no time of its own, the move spans the whole voice.
double CutoffAt(const FilterSpec& f, double t, double voiceLength)
{
    double time = f.time > 0.0 ? f.time : voiceLength;
    double progress = time > 0.0 ? std::min(t / time, 1.0) : 1.0;
    return f.cutoff * std::pow(f.to / f.cutoff, progress);
}

// Lets Render skip the per-sample pitch calculation for steady notes. A movement added to
// PitchOffset must be listed here too, or a layer using only that one would stay at its base
// pitch.
bool Modulated(const LayerSpec& layer)
{
    return layer.sweepSemitones != 0.0 || layer.slide != 0.0 ||
           (layer.vibratoDepth != 0.0 && layer.vibratoRate > 0.0) || !layer.arpeggio.empty();
}

// Adds up the movements in semitones. The sweep stops at its target, whereas the slide goes on for
// as long as the voice sounds.
double PitchOffset(const LayerSpec& layer, double t, double gate)
{
    double semis = 0.0;
    if (layer.sweepSemitones != 0.0) {
        double time = layer.sweepTime > 0.0 ? layer.sweepTime : gate;
        semis += layer.sweepSemitones * (time > 0.0 ? std::min(t / time, 1.0) : 1.0);
    }
    semis += layer.slide * t;
    if (layer.vibratoDepth != 0.0 && layer.vibratoRate > 0.0 && t > layer.vibratoDelay) {
        // Counting from the end of the delay starts the sine at zero, so the pitch does not jump
        // when vibrato sets in.
        double since = t - layer.vibratoDelay;
        double depth = layer.vibratoDepth * std::min(since / kVibratoFadeIn, 1.0);
        semis += depth * std::sin(2.0 * std::numbers::pi * layer.vibratoRate * since);
    }
    if (!layer.arpeggio.empty()) {
        double rate = layer.arpeggioRate > 0.0 ? layer.arpeggioRate : 0.05;
        // The rate is in seconds per step, and the list repeats: at t = 0.17 with rate 0.05 and
        // three entries, step 3 wraps to entry 0.
        auto step = static_cast<std::size_t>(t / rate) % layer.arpeggio.size();
        semis += layer.arpeggio[step];
    }
    return semis;
}

}

std::size_t Voice::LengthSamples(const LayerSpec& layer, double gate)
{
    Envelope envelope(layer.envelope, gate);
    return static_cast<std::size_t>(std::ceil((envelope.Length() + kFilterRing) * kSampleRate));
}

void Voice::Render(const LayerSpec& layer, double pitchHz, double gate, double level,
                   std::uint32_t seed, std::vector<float>& out, std::size_t offset)
{
    Envelope envelope(layer.envelope, gate);
    std::size_t length = LengthSamples(layer, gate);
    // Only ever grows the buffer; samples already there belong to other notes and are added to.
    if (out.size() < offset + length)
        out.resize(offset + length, 0.0f);

    double base = layer.freq > 0.0 ? layer.freq : pitchHz;
    // Transpose is in semitones and detune in hundredths of one.
    base *= std::exp2((layer.transpose + layer.detune / 100.0) / 12.0);
    bool modulated = Modulated(layer);
    double voiceLength = envelope.Length();

    // The multiplier keeps swapped pairs apart: layer seed 1 with note seed 2 differs from 2 with
    // 1, which a plain sum would make equal.
    Oscillator osc(layer.wave, layer.duty, layer.seed * 2654435761u + seed);
    std::unique_ptr<Biquad> lowpass;
    std::unique_ptr<Biquad> highpass;
    if (layer.lowpass.enabled)
        lowpass = std::make_unique<Biquad>(Biquad::Kind::LowPass, layer.lowpass.cutoff, layer.lowpass.q);
    if (layer.highpass.enabled)
        highpass = std::make_unique<Biquad>(Biquad::Kind::HighPass, layer.highpass.cutoff, layer.highpass.q);
    // True only for an enabled filter, so the pointer used in the loop is set whenever this is.
    bool lowpassMoves = layer.lowpass.enabled && layer.lowpass.to != layer.lowpass.cutoff;
    bool highpassMoves = layer.highpass.enabled && layer.highpass.to != layer.highpass.cutoff;

    double amplitude = layer.gain * level;
    for (std::size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % kCutoffBlock == 0) {
            if (lowpassMoves)
                lowpass->SetCutoff(CutoffAt(layer.lowpass, t, voiceLength));
            if (highpassMoves)
                highpass->SetCutoff(CutoffAt(layer.highpass, t, voiceLength));
        }
        double frequency = modulated ? base * std::exp2(PitchOffset(layer, t, gate) / 12.0) : base;
        // The envelope comes before the filters, so they can ring on after it closes; kFilterRing
        // leaves room for that.
        double x = osc.Next(frequency) * envelope.LevelAt(t);
        if (lowpass)
            x = lowpass->Process(x);
        if (highpass)
            x = highpass->Process(x);
        out[offset + i] += static_cast<float>(x * amplitude);
    }
}

}
