#pragma once
// Sums and products of values read from files and profiles, which may hold anything a 32-bit
// field can, are computed in 64 bits (or as real numbers); a result that goes back into a
// 32-bit value stops at the ends of its range instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace rt {

inline std::int32_t SaturateInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace rt
