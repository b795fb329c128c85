#pragma once
// Whole-number arithmetic on 32-bit values (pixel sides, positions, running numbers). Products and
// sums are formed in 64 bits, where no overflow can happen, so a value blown up to 30 digits
// gives a large result instead of undefined behaviour.
#include <algorithm>
#include <cstdint>
#include <limits>

// The exact product of two 32-bit values, as a double ready for the division that follows it.
inline double ProductAsDouble(int32_t a, int32_t b) {
  return static_cast<double>(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

// The sum, held within the 32-bit range.
inline int32_t AddSaturating(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The difference, held within the 32-bit range.
inline int32_t SubtractSaturating(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) - b,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
