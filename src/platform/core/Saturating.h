#pragma once
// Saturating int arithmetic for counters that only ever grow by play (score,
// wallet, time budget): at the type's limits they stop instead of wrapping
// round to a negative number (which would also be undefined behaviour).
#include <climits>

namespace ct {

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingSub(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT_MAX : INT_MIN;
}

/// a × 2, the score doubler's shift by one bit.
inline int SaturatingDouble(int a) { return SaturatingAdd(a, a); }

} // namespace ct
