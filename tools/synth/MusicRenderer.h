#pragma once
// Renders a piece of music as a seamless loop of exactly MusicSpec::LoopSamples() samples.
//
// Notes that ring past the loop's end (releases, echoes) are folded back onto its start, as
// they would sound when the loop plays again, so the last sample runs straight into the first.
// The loop then loses its DC (filtered as a loop, so the join stays seamless) and is
// normalised to the common music loudness (Loudness::kMusicTargetDb).
#include "MusicSpec.h"

#include <vector>

namespace synth {

class MusicRenderer {
public:
    explicit MusicRenderer(const MusicSpec& spec) : spec_(spec) {}

    std::vector<float> Render() const;
    // The folded loop before DC removal and normalisation.
    std::vector<float> RenderLoopRaw() const;
    // The piece played `passes` times in a row with nothing folded, tails included, before
    // DC removal and normalisation: what the loop must match from its second pass on.
    std::vector<float> RenderPasses(int passes) const;

private:
    std::vector<float> RenderTrack(const Track& track, int passes) const;

    const MusicSpec& spec_;
};

}
