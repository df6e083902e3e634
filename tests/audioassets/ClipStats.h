#pragma once
// Measurements the asset tests make on rendered clips (floats, full scale 1).
#include <algorithm>
#include <cmath>
#include <vector>

namespace audiotest {

inline double Mean(const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += v;
    return s.empty() ? 0.0 : sum / static_cast<double>(s.size());
}

inline double Rms(const std::vector<float>& s, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// The given quantile (0..1) of |s[i+1] - s[i]| over the whole clip.
inline double StepQuantile(const std::vector<float>& s, double quantile)
{
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    if (steps.empty())
        return 0.0;
    auto at = steps.begin() + static_cast<std::ptrdiff_t>(quantile * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

// The quietest RMS of any window of `window` samples stepping by half a window.
inline double QuietestWindow(const std::vector<float>& s, std::size_t window)
{
    double quietest = 1e9;
    for (std::size_t start = 0; start + window <= s.size(); start += window / 2)
        quietest = std::min(quietest, Rms(s, start, start + window));
    return quietest;
}

}
