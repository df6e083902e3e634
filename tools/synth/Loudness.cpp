/*
 * Measures clips in short windows and scales them to a target loudness under a peak ceiling.
 * Normalise() takes its first gain from ActiveRms(), runs the samples through Limit(), then
 * measures again and corrects the gain. The functions keep no state between calls.
 */
#include "Loudness.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr std::size_t kWindow = kSampleRate / 100;
constexpr double kActiveRangeDb = 20.0;
// The limiter leaves everything below this share of the ceiling untouched.
constexpr double kKnee = 0.6;

// The curve leaves the knee with slope 1, so there is no corner, and flattens towards the ceiling.
// With ceiling 1 the knee is 0.6 and the room 0.4, so an input of 1.0 gives 0.6 + 0.4 * tanh(1),
// about 0.905.
double Limit(double x, double ceiling)
{
    double knee = kKnee * ceiling;
    double magnitude = std::fabs(x);
    if (magnitude <= knee)
        return x;
    double room = ceiling - knee;
    double bent = knee + room * std::tanh((magnitude - knee) / room);
    return x < 0.0 ? -bent : bent;
}

}

double Loudness::ToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

double Loudness::ToDb(double linear)
{
    return linear > 0.0 ? 20.0 * std::log10(linear) : -300.0;
}

double Loudness::ActiveRms(const std::vector<float>& samples)
{
    std::vector<double> windowPower;
    for (std::size_t start = 0; start < samples.size(); start += kWindow) {
        std::size_t end = std::min(start + kWindow, samples.size());
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        // The last window may be short, so it is divided by its own length.
        windowPower.push_back(sum / static_cast<double>(end - start));
    }
    if (windowPower.empty())
        return 0.0;
    double loudest = *std::max_element(windowPower.begin(), windowPower.end());
    // These are powers, not amplitudes, so the 20 dB factor of 0.1 applies twice: the threshold is
    // 0.01 of the loudest.
    double threshold = loudest * ToLinear(-kActiveRangeDb) * ToLinear(-kActiveRangeDb);
    double sum = 0.0;
    int count = 0;
    for (double power : windowPower) {
        // In a silent clip the threshold is 0 too; the second test keeps the count at 0.
        if (power >= threshold && power > 0.0) {
            sum += power;
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

double Loudness::Peak(const std::vector<float>& samples)
{
    double peak = 0.0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void Loudness::Normalise(std::vector<float>& samples, double targetDb, double ceilingDb)
{
    double target = ToLinear(targetDb);
    double ceiling = ToLinear(ceilingDb);
    double rms = ActiveRms(samples);
    if (rms <= 0.0)
        return;
    // The limiter takes a little loudness off the peaks; a few rounds of correction make up
    // for it (each round measures the limited result).
    std::vector<float> result;
    double gain = target / rms;
    for (int round = 0; round < 6; ++round) {
        result.resize(samples.size());
        // Each round starts again from the untouched samples, so limiting never compounds.
        for (std::size_t i = 0; i < samples.size(); ++i)
            result[i] = static_cast<float>(Limit(samples[i] * gain, ceiling));
        double reached = ActiveRms(result);
        if (reached <= 0.0 || std::fabs(ToDb(reached / target)) < 0.05)
            break;
        gain *= target / reached;
    }
    samples = std::move(result);
}

}
