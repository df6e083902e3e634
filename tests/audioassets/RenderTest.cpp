// The synth's building blocks and renderers, checked by measuring what they produce.
#include "ClipStats.h"

#include "Biquad.h"
#include "DefinitionReader.h"
#include "Envelope.h"
#include "Loudness.h"
#include "MusicRenderer.h"
#include "Oscillator.h"
#include "SampleRate.h"
#include "SfxRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using synth::kSampleRate;
using synth::Loudness;

// Rising zero crossings per second between two times.
double Frequency(const std::vector<float>& s, double from, double to)
{
    // Both times must lie inside the clip, because the samples are indexed without a check.
    auto begin = static_cast<std::size_t>(from * kSampleRate);
    auto end = static_cast<std::size_t>(to * kSampleRate);
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        // Below zero, then at or above it: a sample that is exactly 0 on the way up is counted
        // once, not twice.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++crossings;
    }
    // Whole crossings are counted, so the result moves in steps of 1 / (to - from). A window of
    // 0.05 s resolves 20 Hz and one of 0.4 s resolves 2.5 Hz, which is why short windows need wide
    // tolerances.
    return crossings / (to - from);
}

// Wraps one or more comma-separated layer objects in a complete definition and sends it through
// the real reader, so fields left out get their usual defaults.
synth::SfxSpec Effect(const std::string& layers)
{
    return synth::DefinitionReader::ReadSfx("{\"layers\": [" + layers + "]}", "test.sfx.json");
}

struct WaveCase {
    synth::Wave wave;
    double duty;
    const char* name;
};

TEST(Oscillator, EveryWaveIsCentredOnZero)
{
    // A square of duty d spends d of its time high; uncorrected it would carry 2d - 1 of DC.
    const WaveCase cases[] = {{synth::Wave::Sine, 0.5, "sine"}, {synth::Wave::Square, 0.5, "square 50%"},
                              {synth::Wave::Square, 0.25, "square 25%"}, {synth::Wave::Square, 0.125, "square 12.5%"},
                              {synth::Wave::Triangle, 0.5, "triangle"}, {synth::Wave::Saw, 0.5, "saw"},
                              {synth::Wave::Noise, 0.5, "noise"}};
    for (const WaveCase& c : cases) {
        synth::Oscillator osc(c.wave, c.duty, 1);
        // One second of sound. At 441 Hz a cycle is 100 samples, so the clip holds whole cycles
        // and no cut-off part of one shifts the mean.
        std::vector<float> s(kSampleRate);
        for (float& v : s)
            v = static_cast<float>(osc.Next(c.wave == synth::Wave::Noise ? kSampleRate : 441.0));
        EXPECT_LT(std::fabs(audiotest::Mean(s)), 0.01) << c.name;
        // Silence would also have a mean of zero; this makes sure there is a signal.
        EXPECT_GT(audiotest::Rms(s, 0, s.size()), 0.3) << c.name;
        // The limit is 2 and not 1 because centring moves the levels of a narrow square. With a
        // duty of 0.125 the mean of a -1/1 wave is -0.75, and taking it off leaves 1.75 and -0.25.
        EXPECT_LT(Loudness::Peak(s), 2.0) << c.name;
    }
}

TEST(Oscillator, NoiseIsTheSameOnEveryRunForTheSameSeed)
{
    synth::Oscillator a(synth::Wave::Noise, 0.5, 42);
    synth::Oscillator b(synth::Wave::Noise, 0.5, 42);
    synth::Oscillator c(synth::Wave::Noise, 0.5, 43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.Next(kSampleRate);
        ASSERT_EQ(x, b.Next(kSampleRate));
        // One differing sample is enough. Once it is found the third oscillator is no longer
        // advanced, which does not matter as its later values are not used.
        differs = differs || x != c.Next(kSampleRate);
    }
    EXPECT_TRUE(differs);
}

TEST(Envelope, NeverJumpsWhenTheGateCloses)
{
    synth::EnvelopeSpec spec;
    spec.attack = 0.1;
    spec.decay = 0.1;
    spec.sustain = 0.5;
    spec.release = 0.1;
    // Gates that end during the attack, during the decay, and while sustaining.
    for (double gate : {0.05, 0.15, 0.4}) {
        synth::Envelope env(spec, gate);
        EXPECT_EQ(env.LevelAt(0.0), 0.0);
        // The two times are 2e-6 s apart. A straight attack to 1 in 0.1 s moves only 2e-5 in that
        // time, so the tolerance lets slopes pass but catches a step.
        EXPECT_NEAR(env.LevelAt(gate - 1e-6), env.LevelAt(gate + 1e-6), 1e-4) << "gate " << gate;
        EXPECT_LT(env.LevelAt(env.Length()), 1e-12) << "gate " << gate;
        // Together with the line before, this pins the length from both sides: silent at the end,
        // still sounding 0.01 s earlier.
        EXPECT_GT(env.LevelAt(env.Length() - 0.01), 0.0) << "gate " << gate;
    }
    synth::Envelope held(spec, 0.4);
    // The attack peaks at 0.1 s, and the decay is over at 0.2 s, so 0.3 s lies on the sustain
    // level.
    EXPECT_NEAR(held.LevelAt(0.1), 1.0, 1e-9);
    EXPECT_NEAR(held.LevelAt(0.3), 0.5, 1e-9);
}

TEST(Envelope, APercussiveEnvelopeEndsWithItsDecay)
{
    synth::EnvelopeSpec drum;
    drum.attack = 0.001;
    drum.decay = 0.1;
    drum.sustain = 0.0;
    // With a sustain of 0 nothing is left to hold or release after 0.001 + 0.1 s, so the gate of 2
    // s does not lengthen the sound.
    EXPECT_NEAR(synth::Envelope(drum, 2.0).Length(), 0.101, 1e-9);
}

TEST(Biquad, PassesItsBandAndCutsTheOther)
{
    // Returns the filter's gain for a steady tone: the RMS that comes out divided by sqrt(0.5),
    // the RMS of the unit sine that goes in. The first tenth of a second is skipped so that the
    // filter's settling is not measured, which leaves the 0.9 s in the divisor.
    auto throughFilter = [](synth::Biquad::Kind kind, double cutoff, double tone) {
        synth::Biquad filter(kind, cutoff, 0.707);
        double sum = 0.0;
        for (int i = 0; i < kSampleRate; ++i) {
            double y = filter.Process(std::sin(2.0 * std::numbers::pi * tone * i / kSampleRate));
            if (i > kSampleRate / 10)
                sum += y * y;
        }
        return std::sqrt(sum / (kSampleRate * 0.9)) / std::sqrt(0.5);
    };
    EXPECT_GT(throughFilter(synth::Biquad::Kind::LowPass, 2000, 200), 0.95);
    // A second-order filter falls with the square of the frequency ratio: ten times the cutoff
    // leaves about 1/100. The high-pass case below is a factor of 20 away, about 1/400.
    EXPECT_LT(throughFilter(synth::Biquad::Kind::LowPass, 500, 5000), 0.02);
    EXPECT_GT(throughFilter(synth::Biquad::Kind::HighPass, 500, 5000), 0.95);
    EXPECT_LT(throughFilter(synth::Biquad::Kind::HighPass, 2000, 100), 0.01);
}

TEST(SfxRenderer, PlaysTheNoteItIsGiven)
{
    std::vector<float> s = synth::SfxRenderer::RenderRaw(Effect(R"({"wave": "sine", "note": "A4", "length": 0.5})"));
    // The window keeps clear of the attack and the release. It is 0.4 s long, so the tolerance of
    // 5 Hz is two crossings.
    EXPECT_NEAR(Frequency(s, 0.05, 0.45), 440.0, 5.0);
    // Length: the gate, the release (default 0.05 s), and room for the DC filter to settle.
    EXPECT_NEAR(static_cast<double>(s.size()) / kSampleRate, 0.5 + 0.05 + 0.02 + 0.03, 0.002);
}

TEST(SfxRenderer, MovesThePitchAsTold)
{
    // A sweep up an octave over the gate; a slide down 24 semitones per second; an arpeggio
    // up a fifth on the second step.
    std::vector<float> sweep = synth::SfxRenderer::RenderRaw(
        Effect(R"({"wave": "sine", "note": "A4", "length": 0.5, "sweep": {"semitones": 12}})"));
    // The count averages over the window, so it is compared with the pitch at the window's middle.
    // The sweep is even in semitones, so at 0.025 s of 0.5 s it has covered a twentieth of an
    // octave, about 455 Hz.
    EXPECT_NEAR(Frequency(sweep, 0.0, 0.05), 440.0 * std::exp2(0.025 / 0.5), 25.0);
    EXPECT_NEAR(Frequency(sweep, 0.45, 0.5), 880.0 * std::exp2(-0.025 / 0.5), 40.0);

    std::vector<float> slide = synth::SfxRenderer::RenderRaw(
        Effect(R"({"wave": "sine", "note": "A5", "length": 0.5, "slide": -24})"));
    // At the window's middle, 0.475 s, the slide has gone down 11.4 semitones, or 0.95 octaves.
    EXPECT_NEAR(Frequency(slide, 0.45, 0.5), 880.0 * std::exp2(-24.0 * 0.475 / 12.0), 20.0);

    std::vector<float> arpeggio = synth::SfxRenderer::RenderRaw(
        Effect(R"({"wave": "sine", "note": "A4", "length": 0.4, "arpeggio": {"steps": [0, 7], "rate": 0.1}})"));
    // Both windows stay 0.01 s away from the step change at 0.1 s, so neither mixes two pitches.
    EXPECT_NEAR(Frequency(arpeggio, 0.01, 0.09), 440.0, 30.0);
    EXPECT_NEAR(Frequency(arpeggio, 0.11, 0.19), 440.0 * std::exp2(7.0 / 12.0), 30.0);
}

TEST(SfxRenderer, LayersStartAtTheirOwnTimes)
{
    std::vector<float> s = synth::SfxRenderer::RenderRaw(Effect(
        R"({"wave": "sine", "note": "A4", "length": 0.05, "envelope": {"release": 0.01}},
           {"wave": "sine", "note": "A4", "start": 0.3, "length": 0.05})"));
    // The first layer is over at 0.06 s and the second starts at 0.3 s. The window begins well
    // after the first ends and allows a small remainder instead of demanding exact zeros.
    EXPECT_LT(audiotest::Rms(s, static_cast<std::size_t>(0.15 * kSampleRate), static_cast<std::size_t>(0.29 * kSampleRate)), 1e-3);
    EXPECT_GT(audiotest::Rms(s, static_cast<std::size_t>(0.31 * kSampleRate), static_cast<std::size_t>(0.34 * kSampleRate)), 0.3);
}

// A test clip at the given peak scale. The seed is fixed, so noise clips are the same on every
// run; noise gets a new value per sample and the other waves play at 330 Hz.
std::vector<float> Tone(double seconds, double amplitude, synth::Wave wave)
{
    synth::Oscillator osc(wave, 0.5, 3);
    std::vector<float> s(static_cast<std::size_t>(seconds * kSampleRate));
    for (float& v : s)
        v = static_cast<float>(amplitude * osc.Next(wave == synth::Wave::Noise ? kSampleRate : 330.0));
    return s;
}

TEST(Loudness, BringsEveryKindOfClipToTheTarget)
{
    // A pluck that dies away fast has peaks far above its loudness: the limiter has to work.
    std::vector<float> pluck = Tone(0.3, 1.0, synth::Wave::Saw);
    for (std::size_t i = 0; i < pluck.size(); ++i)
        pluck[i] *= static_cast<float>(std::exp(-30.0 * static_cast<double>(i) / kSampleRate));
    // The gain has to work in both directions: the faint sine starts near -43 dB and the square
    // near +9.5 dB, against a target of -16.
    std::vector<std::vector<float>> clips = {Tone(0.3, 0.01, synth::Wave::Sine), Tone(0.3, 3.0, synth::Wave::Square),
                                             Tone(0.3, 0.5, synth::Wave::Noise), pluck};
    for (std::vector<float>& clip : clips) {
        Loudness::Normalise(clip, -16.0, -1.0);
        EXPECT_NEAR(Loudness::ToDb(Loudness::ActiveRms(clip)), -16.0, 0.5);
        // No tolerance here, unlike the loudness: the ceiling of about 0.891 is a hard limit.
        EXPECT_LE(Loudness::Peak(clip), Loudness::ToLinear(-1.0));
    }
}

TEST(Loudness, NeverPassesTheCeiling)
{
    // Lone clicks cannot reach the target without distortion; they stop at the ceiling.
    std::vector<float> clicks(kSampleRate / 2, 0.0f);
    // A click every 0.05 s, ten in all, with digital silence between them.
    for (std::size_t i = 0; i < clicks.size(); i += 2205)
        clicks[i] = 0.01f;
    Loudness::Normalise(clicks, -16.0, -1.0);
    EXPECT_LE(Loudness::Peak(clicks), Loudness::ToLinear(-1.0));
    // Guards against passing by leaving the clicks at their original 0.01.
    EXPECT_GT(Loudness::Peak(clicks), 0.5);

    // Silence has no level to scale from, and a gain found by dividing by its RMS would not be
    // finite. The clip must come back unchanged.
    std::vector<float> silent(1000, 0.0f);
    Loudness::Normalise(silent, -16.0, -1.0);
    EXPECT_EQ(Loudness::Peak(silent), 0.0);
}

TEST(Loudness, AQuietTailDoesNotCountAsQuieter)
{
    std::vector<float> loud = Tone(0.2, 0.5, synth::Wave::Sine);
    std::vector<float> tailed = loud;
    // Ten times as long as the loud part and 30 dB below it. A plain RMS over the whole clip would
    // drop by about 10 dB, far outside the tolerance.
    std::vector<float> tail = Tone(2.0, 0.5 * Loudness::ToLinear(-30.0), synth::Wave::Sine);
    tailed.insert(tailed.end(), tail.begin(), tail.end());
    EXPECT_NEAR(Loudness::ToDb(Loudness::ActiveRms(tailed)), Loudness::ToDb(Loudness::ActiveRms(loud)), 0.1);
}

// Builds a piece with one instrument, one pattern and one track. The pattern has to fill the given
// bars exactly, or the reader rejects it. The last argument is pasted into the track object after
// the sequence, so it must begin with a comma.
synth::MusicSpec Piece(const std::string& tempo, const std::string& bars, const std::string& instrument,
                       const std::string& pattern, const std::string& track = "")
{
    return synth::DefinitionReader::ReadMusic(R"({"tempo": )" + tempo + R"(, "bars": )" + bars +
                                                  R"(, "instruments": {"i": )" + instrument + R"(},
        "patterns": {"p": ")" + pattern + R"("}, "tracks": [{"instrument": "i", "sequence": ["p"])" + track + "}]}",
                                              "test.music.json");
}

TEST(MusicRenderer, StartsEveryNoteOnItsExactSample)
{
    // 132 beats a minute does not divide the sample rate: the loop is rounded once and every
    // note start is placed on that loop's grid.
    synth::MusicSpec spec = Piece("132", "3", R"({"wave": "sine"})", "r 4, A4 4, r 2, r 1, A4 4, r 2.");
    // 12 beats come to 240545.45 samples, rounded to 240545.
    EXPECT_EQ(spec.LoopSamples(), std::llround(12 * 60.0 / 132.0 * kSampleRate));
    std::vector<float> loop = synth::MusicRenderer(spec).RenderLoopRaw();
    ASSERT_EQ(loop.size(), static_cast<std::size_t>(spec.LoopSamples()));
    std::size_t first = 0;
    // The bound keeps a silent loop from being read past its end; the check below then fails
    // instead.
    while (first < loop.size() && loop[first] == 0.0f)
        ++first;
    EXPECT_EQ(first, static_cast<std::size_t>(spec.SampleOfTick(48)) + 1); // the envelope starts at 0
    // The tick at the loop's end must land exactly on its length, so no error builds up from one
    // repeat to the next.
    EXPECT_EQ(spec.SampleOfTick(spec.LoopTicks()), spec.LoopSamples());
}

TEST(MusicRenderer, FoldsWhatRingsPastTheEndOntoTheStart)
{
    // One long-released note on the last beat: its release must sound at the loop's start.
    synth::MusicSpec spec = Piece("120", "1", R"({"wave": "sine", "envelope": {"release": 0.4}})", "r 2., A4 4");
    synth::MusicRenderer renderer(spec);
    std::vector<float> once = renderer.RenderPasses(1);
    std::vector<float> loop = renderer.RenderLoopRaw();
    auto length = static_cast<std::size_t>(spec.LoopSamples());
    // Must stop the test if it fails: the subtraction below is unsigned and would wrap round if
    // the pass were no longer than the loop.
    ASSERT_GT(once.size(), length + kSampleRate / 4);
    EXPECT_GT(audiotest::Rms(loop, 0, kSampleRate / 10), 0.05);
    // The pattern opens with 1.5 s of rest, so at the start of the loop there is only the folded
    // tail. It can be compared directly with what the single pass plays beyond the loop's length.
    for (std::size_t i = 0; i < once.size() - length; i += 97)
        ASSERT_FLOAT_EQ(loop[i], once[length + i]) << i;
    // The step from the last sample back to the first may not exceed what is usual inside the
    // loop, or the seam would click.
    EXPECT_LE(std::fabs(loop.front() - loop.back()), audiotest::StepQuantile(loop, 0.99));
}

TEST(MusicRenderer, EchoesAfterTheDelay)
{
    synth::MusicSpec spec = Piece("120", "1", R"({"wave": "sine", "envelope": {"release": 0.01}})", "A4 16, r 8., r 2.",
                                  R"(, "echo": {"delay": 1, "feedback": 0.5, "mix": 0.5})");
    std::vector<float> s = synth::MusicRenderer(spec).RenderPasses(1);
    // The delay is one beat, 0.5 s at this tempo. The sixteenth note lasts 0.125 s, a quarter of a
    // beat, so the note and its echoes fit windows of that size without overlapping.
    std::size_t beat = kSampleRate / 2;
    double direct = audiotest::Rms(s, 0, beat / 4);
    double first = audiotest::Rms(s, beat, beat + beat / 4);
    double second = audiotest::Rms(s, 2 * beat, 2 * beat + beat / 4);
    EXPECT_LT(audiotest::Rms(s, beat / 2, beat - 100), 1e-4);
    // The first echo is the note times the mix, and each one after it is the echo before times the
    // feedback. Both are 0.5 here.
    EXPECT_NEAR(first / direct, 0.5, 0.02);
    EXPECT_NEAR(second / first, 0.5, 0.02);
}

}
