#pragma once
// A sound effect: layers that start at their own times and are mixed into one clip.
#include "LayerSpec.h"

#include <vector>

namespace synth {

struct SfxSpec {
    std::vector<LayerSpec> layers;
    double duration = 0.0; // seconds; 0: until the last layer's release ends
};

}
