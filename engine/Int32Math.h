#pragma once
// Whole-number arithmetic on the 32-bit values the job works with (pixel sides, positions, the
// rename number). Products and sums are formed in 64 bits, where no overflow can happen, so a
// value a preset file blows up to 30 digits gives a large result instead of undefined behaviour.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

inline int32_t SaturateInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The exact product of two 32-bit values, as a double ready for the division that follows it.
inline double ProductAsDouble(int32_t a, int32_t b) {
  return static_cast<double>(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

inline int32_t AddSaturating(int32_t a, int32_t b) {
  return SaturateInt32(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

inline int32_t SubtractSaturating(int32_t a, int32_t b) {
  return SaturateInt32(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

}  // namespace engine
