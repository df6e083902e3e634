// Shape keys compare number by number, as floats, across the part kept in the
// key itself and the part kept after it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/ShapeKey.h"

namespace ct {
namespace {

// Builds pairs of shape keys from lists of floats and checks that == gives the answer written down
// for each pair. Of adds the numbers in order to an empty key, and every pair is compared both
// ways round. The first key is then made once more from one that was filled and cleared, which
// must change nothing.
ShapeKey Of(const std::vector<float>& numbers) {
    ShapeKey k;
    for (float v : numbers) k.Add(v);
    return k;
}

struct KeyCase {
    const char* name;
    std::vector<float> a, b;
    bool equal;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ShapeKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShapeKeys, CompareAsTheirNumbersDo) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(Of(c.a) == Of(c.b), c.equal);
    EXPECT_EQ(Of(c.b) == Of(c.a), c.equal);
    // A key cleared and filled again is the key of its new numbers.
    ShapeKey reused = Of({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    // Twelve old numbers are more than all but the twenty-number cases put back, so a leftover
    // count or value would upset the comparison.
    reused.Clear();
    for (float v : c.a) reused.Add(v);
    EXPECT_EQ(reused == Of(c.b), c.equal);
}

// NaN differs even from itself, while 0 and -0 are equal. A key that compared raw bytes would get
// both of the last two cases wrong.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeKeys,
    ::testing::Values(KeyCase{"Empty", {}, {}, true}, KeyCase{"Same", {1, 2, 3}, {1, 2, 3}, true},
                      KeyCase{"OneDiffers", {1, 2, 3}, {1, 2.5f, 3}, false},
                      KeyCase{"Longer", {1, 2}, {1, 2, 0}, false},
                      KeyCase{"NinthDiffers", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9.5f, 10}, false},
                      KeyCase{"LastOfManyDiffers",
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21}, false},
                      KeyCase{"ManySame",
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, true},
                      KeyCase{"EightThenNine", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 0}, false},
                      KeyCase{"ZeroAndMinusZero", {0, 1}, {-0.f, 1}, true},
                      KeyCase{"NaNNeverEqual", {kNaN}, {kNaN}, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ct
