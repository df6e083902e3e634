/*
 * Mixes the layers into one buffer, sets its final length, removes DC, fades the end and, in
 * Render, normalises the loudness. The fade has to follow the DC blocker, whose output need not
 * end on zero.
 */
#include "SfxRenderer.h"

#include "DcBlocker.h"
#include "Loudness.h"
#include "SampleRate.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Room after the last note for the DC blocker to settle, then a fade so the clip ends on 0.
constexpr double kSettle = 0.03;
constexpr double kEndFade = 0.005;

// Counts back from the last sample, which is multiplied by 0. A clip shorter than the fade is
// faded over its whole length.
void FadeEnd(std::vector<float>& samples)
{
    auto fade = std::min(samples.size(), static_cast<std::size_t>(kEndFade * kSampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        double level = static_cast<double>(i) / static_cast<double>(fade);
        samples[samples.size() - 1 - i] *= static_cast<float>(level);
    }
}

}

std::vector<float> SfxRenderer::RenderRaw(const SfxSpec& spec)
{
    std::vector<float> mix;
    for (std::size_t i = 0; i < spec.layers.size(); ++i) {
        const LayerSpec& layer = spec.layers[i];
        auto offset = static_cast<std::size_t>(std::llround(layer.start * kSampleRate));
        // Each layer gets its own seed, so two noise layers with equal settings do not play the
        // same noise.
        Voice::Render(layer, layer.pitchHz, layer.length, 1.0, static_cast<std::uint32_t>(i + 1), mix, offset);
    }
    // A set duration cuts or pads the mix to exactly that length, with no settling time added.
    if (spec.duration > 0.0)
        mix.resize(static_cast<std::size_t>(std::llround(spec.duration * kSampleRate)), 0.0f);
    else
        mix.resize(mix.size() + static_cast<std::size_t>(kSettle * kSampleRate), 0.0f);
    DcBlocker::Apply(mix);
    FadeEnd(mix);
    return mix;
}

std::vector<float> SfxRenderer::Render(const SfxSpec& spec)
{
    std::vector<float> mix = RenderRaw(spec);
    Loudness::Normalise(mix, Loudness::kSfxTargetDb, Loudness::kCeilingDb);
    return mix;
}

}
