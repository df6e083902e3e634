#pragma once
// Loudness measurement and normalisation of rendered clips (samples as floats, full scale 1).
//
// Loudness is the RMS over the clip's active part: 10 ms windows whose own RMS is within
// 20 dB of the loudest window. A long quiet tail therefore does not make an effect count as
// quieter than a short one that sounds just as loud.
#include <vector>

namespace synth {

class Loudness {
public:
    static constexpr double kSfxTargetDb = -16.0;   // RMS of the active part, dBFS
    static constexpr double kMusicTargetDb = -18.0;
    static constexpr double kCeilingDb = -1.0;      // no sample ever goes past this

    static double ToLinear(double db);
    static double ToDb(double linear);

    static double ActiveRms(const std::vector<float>& samples);
    static double Peak(const std::vector<float>& samples);

    // Scales the clip so its ActiveRms() meets `targetDb`; peaks that would pass `ceilingDb`
    // are bent under it by a soft limiter (per sample, no memory, so a loop stays seamless).
    // A silent clip is left silent.
    static void Normalise(std::vector<float>& samples, double targetDb, double ceilingDb);
};

}
