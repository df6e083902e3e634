// math::WrapTime stands in for std::fmod in every animator every frame: it must
// give the very same float, or a replay would show another frame somewhere.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/core/Math.h"

namespace ct {
namespace {

::testing::AssertionResult SameAsFmod(float t, float period) {
    const float want = std::fmod(t, period), got = math::WrapTime(t, period);
    if (std::isnan(want) && std::isnan(got)) return ::testing::AssertionSuccess();
    if (std::bit_cast<uint32_t>(want) == std::bit_cast<uint32_t>(got)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fmod(" << t << ", " << period << ") is " << want << ", WrapTime gave "
                                         << got;
}

class WrapTime : public ::testing::TestWithParam<float> {};

::testing::AssertionResult SameAsFmod(float t, float period, uint32_t& turns) {
    const uint32_t hint = turns;
    const float want = std::fmod(t, period), got = math::WrapTime(t, period, turns);
    if (std::isnan(want) && std::isnan(got)) return ::testing::AssertionSuccess();
    if (std::bit_cast<uint32_t>(want) == std::bit_cast<uint32_t>(got)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fmod(" << t << ", " << period << ") is " << want << ", WrapTime with "
                                         << hint << " turns gave " << got;
}

TEST_P(WrapTime, IsFmodToTheBit) {
    const float period = GetParam();
    int failures = 0;
    // The form with turns keeps them from call to call, as an animator does, so
    // it meets good guesses (frame after frame) and bad ones (jumps).
    uint32_t turns = 0;
    auto check = [&](float t) {
        for (auto result : {SameAsFmod(t, period), SameAsFmod(t, period, turns)})
            if (failures < 5 && !result) {
                ADD_FAILURE() << result.message();
                ++failures;
            }
    };
    // Frame times added up as an animator adds them, for ten minutes of play.
    for (float dt : {1 / 60.f, 0.02f, 0.0137f}) {
        float t = 0;
        for (int i = 0; i < 36000; ++i, t += dt) check(t);
    }
    // Either side of whole numbers of periods, where a rounded quotient goes wrong.
    for (int k = 0; k < 200000; k = k < 64 ? k + 1 : k * 5 / 4) {
        float edge = float(double(k) * period);
        float below = edge, above = edge;
        for (int ulp = 0; ulp < 3; ++ulp) {
            check(below);
            check(above);
            below = std::nextafter(below, 0.f);
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        }
    }
    std::mt19937 rng(15);
    std::uniform_real_distribution<float> any(0, 5000);
    for (int i = 0; i < 20000; ++i) check(any(rng));
    // What takes the library's way.
    for (float t : {-0.f, -0.3f, -1234.5f, 1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
        check(t);
}

TEST(WrapTimeTurns, AnyGuessGivesFmodsAnswer) {
    std::mt19937 rng(16);
    std::uniform_real_distribution<float> time(0, 5000);
    for (float period : {1 / 60.f, 0.35f, 0.8f, 2.4f})
        for (uint32_t guess : {0u, 1u, 7u, 100000u, 268435454u, 268435455u, 268435456u, 4000000000u, 0xFFFFFFFFu})
            for (int i = 0; i < 200; ++i) {
                uint32_t turns = guess;
                const float t = time(rng);
                ASSERT_TRUE(SameAsFmod(t, period, turns)) << "guess " << guess;
                // And what it leaves is the count of whole periods.
                EXPECT_EQ(turns, uint32_t(std::round((double(t) - double(std::fmod(t, period))) / double(period))))
                    << t << " / " << period;
            }
}

INSTANTIATE_TEST_SUITE_P(Periods, WrapTime,
                         ::testing::Values(1 / 60.f, 0.02f, 0.1f, 0.35f, 0.4f, 0.5f, 0.6f, 0.8f, 1.f, 1.3f, 2.4f,
                                           3.f, 7.77f, 1e-6f, 0.f, -0.5f));

} // namespace
} // namespace ct
