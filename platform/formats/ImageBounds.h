#pragma once
// The arithmetic and the words of the readers' size checks. Sides come as the files declare them
// (up to 2^32 - 1 each); every product is formed so that it cannot overflow, and every message
// names the numbers the file declares.
#include <QString>
#include <cstdint>
#include <limits>

namespace imagebounds {

// width x height x bytesPerPixel, held at INT64_MAX when it would go beyond.
inline int64_t Bytes(uint64_t width, uint64_t height, uint64_t bytesPerPixel) {
  uint64_t product = 0;
  if (__builtin_mul_overflow(width, height, &product) ||
      __builtin_mul_overflow(product, bytesPerPixel, &product) ||
      product > uint64_t(std::numeric_limits<int64_t>::max()))
    return std::numeric_limits<int64_t>::max();
  return int64_t(product);
}

// The sum, held at INT64_MAX.
inline int64_t Add(int64_t a, int64_t b) {
  int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

inline QString TooLarge(uint64_t width, uint64_t height) {
  return QStringLiteral("the image is too large: %1 x %2 pixels").arg(width).arg(height);
}

inline QString NoPixels(uint64_t width, uint64_t height) {
  return QStringLiteral("the image has no pixels (%1 x %2)").arg(width).arg(height);
}

// A reader that met missing or corrupt data, with what it said.
inline QString Damaged(const QString& detail) {
  return QStringLiteral("the image data is damaged or incomplete (%1)").arg(detail);
}

inline QString NotEnoughMemory(uint64_t width, uint64_t height) {
  return QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(height);
}

inline QString NotAnImage() { return QStringLiteral("it is not a JPEG, PNG, TIFF or PSD image"); }

}  // namespace imagebounds
