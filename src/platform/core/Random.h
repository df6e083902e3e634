#pragma once
// Random: the engine's seedable generator. Tests seed it so that every run is the same.
#include <cstdint>
#include <random>

namespace ct {

class Random {
public:
    explicit Random(uint32_t seed = 12345) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform integer in [min, max): max excluded, like an index range. Returns min when max <= min.
    int Range(int min, int max);

private:
    std::mt19937 gen_;
};

} // namespace ct
