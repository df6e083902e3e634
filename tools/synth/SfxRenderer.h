#pragma once
// Renders a sound effect: layers mixed at their start times, DC removed, and the result
// normalised to the common effect loudness (Loudness::kSfxTargetDb, never past the ceiling).
#include "SfxSpec.h"

#include <vector>

namespace synth {

class SfxRenderer {
public:
    static std::vector<float> Render(const SfxSpec& spec);
    // The mix before normalisation, for tests of the mix itself.
    static std::vector<float> RenderRaw(const SfxSpec& spec);
};

}
