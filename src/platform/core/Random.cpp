#include "platform/core/Random.h"

namespace ct {

float Random::Value() {
    // 24 random bits over 2^24 - 1: both 0 and 1 are reachable.
    return float(gen_() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

} // namespace ct
