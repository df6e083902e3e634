#pragma once
// Renders one layer as one note: oscillator, pitch movement, envelope and filters.
#include "LayerSpec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

class Voice {
public:
    // Adds the note to `out` starting at sample `offset`, growing `out` when the note rings
    // past its end. `pitchHz` is the played pitch (ignored when the layer has its own `freq`),
    // `gate` how long the note is held in seconds, `level` a factor on the layer's gain, and
    // `seed` is mixed into the layer's noise seed so repeated drum hits differ.
    static void Render(const LayerSpec& layer, double pitchHz, double gate, double level,
                       std::uint32_t seed, std::vector<float>& out, std::size_t offset);

    // Samples the note occupies for that gate, release and filter ring included.
    static std::size_t LengthSamples(const LayerSpec& layer, double gate);
};

}
