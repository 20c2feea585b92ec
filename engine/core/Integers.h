#pragma once
// Whole numbers that stay in range: sums that stop at the ends of 32 bits instead of wrapping
// (totals and scores), and conversions from floating point that never hand a NaN or an
// out-of-range value to an integer conversion (grid cells, sample counts).

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// `value` clamped to the 32-bit range.
constexpr int32_t SaturatedInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// a + b, stopping at the largest or smallest 32-bit value.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
    // A 64-bit delta past what any sum of 32-bit values reaches is clamped first, so the
    // sum itself cannot overflow.
    constexpr int64_t kReach = int64_t{1} << 40;
    if (b > kReach) b = kReach;
    if (b < -kReach) b = -kReach;
    return SaturatedInt32(int64_t{a} + b);
}

// The whole number below `value`, clamped to [least, most]; NaN gives `least`.
inline int FloorToInt(double value, int least, int most) {
    if (!(value >= least)) return least;  // also NaN
    if (value >= most) return most;
    return static_cast<int>(std::floor(value));
}

// `value` rounded to the nearest whole number, clamped to [least, most]; NaN gives `least`.
inline int RoundToInt(double value, int least, int most) {
    if (!(value >= least)) return least;
    if (value >= most) return most;
    return static_cast<int>(std::lround(value));
}

}  // namespace engine
