/*
 * Renders each track's voices and echo, sums the tracks, and wraps what passes the loop's end back
 * onto its start. Render() builds on RenderLoopRaw(), which folds a single pass from
 * RenderPasses(). The spec is held by reference, so it must outlive the renderer.
 */
#include "MusicRenderer.h"

#include "DcBlocker.h"
#include "Loudness.h"
#include "Pitch.h"
#include "SampleRate.h"
#include "Voice.h"

#include <cmath>

namespace synth {

namespace {

// Echo repeats are rendered until they fall below this share of the first.
constexpr double kEchoFloor = 0.001;

void AddEcho(std::vector<float>& samples, const EchoSpec& echo, long long delay)
{
    if (delay <= 0)
        return;
    int repeats = 1;
    // Repeat n has feedback^(n-1) of the first one's level. Feedback 0.3 gives ceil(5.74) + 1 = 7
    // repeats, the last at about 0.0007. The formula needs feedback below 1.
    if (echo.feedback > 0.0)
        repeats = static_cast<int>(std::ceil(std::log(kEchoFloor) / std::log(echo.feedback))) + 1;
    std::size_t dryLength = samples.size();
    // The delay line reads this copy, because samples already holds echoes by the time later
    // positions are reached.
    std::vector<float> dry = samples;
    samples.resize(dryLength + static_cast<std::size_t>(delay) * repeats, 0.0f);
    std::vector<double> wet(samples.size(), 0.0);
    auto d = static_cast<std::size_t>(delay);
    for (std::size_t i = d; i < samples.size(); ++i) {
        double input = i - d < dryLength ? dry[i - d] : 0.0;
        // Reading wet one delay back makes each repeat feed the next; the first d entries stay 0.
        wet[i] = input + echo.feedback * wet[i - d];
        samples[i] += static_cast<float>(echo.mix * wet[i]);
    }
}

}

std::vector<float> MusicRenderer::RenderTrack(const Track& track, int passes) const
{
    const Instrument& instrument = spec_.instruments[track.instrument];
    long long loop = spec_.LoopSamples();
    double samplesPerTick = static_cast<double>(loop) / static_cast<double>(spec_.LoopTicks());
    std::vector<float> out;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t e = 0; e < track.events.size(); ++e) {
            const NoteEvent& event = track.events[e];
            auto start = static_cast<std::size_t>(spec_.SampleOfTick(event.startTick) + pass * loop);
            // At 120 beats per minute a 48-tick note lasts 0.5 s, so an instrument gate of 0.9
            // holds it for 0.45 s.
            double gate = event.lengthTicks * samplesPerTick * instrument.gate / kSampleRate;
            double level = event.velocity * track.gain * instrument.gain;
            for (std::size_t n = 0; n < event.notes.size(); ++n) {
                double pitch = Pitch::Frequency(event.notes[n]);
                for (std::size_t l = 0; l < instrument.layers.size(); ++l) {
                    // The seed depends on the note's place in the loop, not on the pass, so
                    // every pass sounds alike.
                    auto seed = static_cast<std::uint32_t>(e * 7919 + n * 131 + l * 17 + 1);
                    Voice::Render(instrument.layers[l], pitch, gate, level, seed, out, start);
                }
            }
        }
    }
    if (track.echo.enabled) {
        auto delay = std::llround(track.echo.delayBeats * kTicksPerBeat * samplesPerTick);
        AddEcho(out, track.echo, delay);
    }
    return out;
}

std::vector<float> MusicRenderer::RenderPasses(int passes) const
{
    // Starting at full length keeps the silence after the last note, so the mix is never shorter
    // than its passes.
    std::vector<float> mix(static_cast<std::size_t>(spec_.LoopSamples() * passes), 0.0f);
    for (const Track& track : spec_.tracks) {
        std::vector<float> part = RenderTrack(track, passes);
        if (part.size() > mix.size())
            mix.resize(part.size(), 0.0f);
        for (std::size_t i = 0; i < part.size(); ++i)
            mix[i] += part[i];
    }
    return mix;
}

std::vector<float> MusicRenderer::RenderLoopRaw() const
{
    std::vector<float> mix = RenderPasses(1);
    auto loop = static_cast<std::size_t>(spec_.LoopSamples());
    // The modulo also folds tails longer than a whole loop: with a loop of 1000, sample 2300 lands
    // on 300. One pass is enough, since each earlier repetition would leave the same tail.
    for (std::size_t i = loop; i < mix.size(); ++i)
        mix[i % loop] += mix[i];
    mix.resize(loop);
    return mix;
}

std::vector<float> MusicRenderer::Render() const
{
    std::vector<float> loop = RenderLoopRaw();
    // DC goes first, because removing it changes both the loudness and the peaks that Normalise()
    // sets.
    DcBlocker::ApplyLooped(loop);
    Loudness::Normalise(loop, Loudness::kMusicTargetDb, Loudness::kCeilingDb);
    return loop;
}

}
