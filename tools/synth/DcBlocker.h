#pragma once
// Removes DC from a clip with a one-pole high-pass at 15 Hz, well below anything a phone
// speaker plays. Decaying kicks and sweeps leave a little offset behind; without this it
// adds up over a loop.
#include <vector>

namespace synth {

class DcBlocker {
public:
    // For a clip with silence before it.
    static void Apply(std::vector<float>& samples);
    // For a loop: the filter is run over the loop once to settle, so that the end of the
    // loop feeds the start and the join stays seamless.
    static void ApplyLooped(std::vector<float>& samples);
};

}
