/*
 * Scales rows of 4-byte pixels one axis at a time in integer arithmetic. PlanAxis gives each
 * visible destination pixel a run of source pixels and fixed-point weights that sum to exactly
 * one, or a plain shift where no filtering is needed. The row passes multiply, add, round and
 * clamp: HorizontalRow takes its runs from an Axis, VerticalRow gets one run's weights and rows as
 * arguments. If a buffer holds just part of the source, rebase must come between planning and
 * HorizontalRow.
 */
#include "platform/picture/ResampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace resample {
namespace {

constexpr int kBits = kWeightBits;
// Half a unit in fixed point (8192): sums start from it so that the shift by kBits rounds to
// nearest instead of down.
constexpr int32_t kHalf = 1 << (kBits - 1);

// Catmull-Rom, for enlargements.
constexpr double kCubicSupport = 2.0;
double cubic(double x) {
  constexpr double a = -0.5;
  x = std::fabs(x);
  if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
  if (x < 2.0) return (((x - 5.0) * x + 8.0) * x - 4.0) * a;
  return 0.0;
}

// Lanczos-3, for reductions: a sinc windowed by a sinc three times as wide.
constexpr double kLanczosSupport = 3.0;
double lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= kLanczosSupport) return 0.0;
  const double px = M_PI * x;
  return kLanczosSupport * std::sin(px) * std::sin(px / kLanczosSupport) / (px * px);
}

// How far a destination pixel reaches into the source: Lanczos-3 to reduce, Catmull-Rom to enlarge,
// widened by the reduction.
double filterSupport(double scale) {
  return (scale > 1.0 ? kLanczosSupport : kCubicSupport) * std::max(scale, 1.0);
}

inline uint8_t clamp8(int32_t acc) {
  const int32_t v = acc >> kBits;
  return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Keeps premultiplied colour channels at or below alpha after a filter overshoot.
inline void limitToAlpha(uint8_t* px) {
  px[0] = std::min(px[0], px[3]);
  px[1] = std::min(px[1], px[3]);
  px[2] = std::min(px[2], px[3]);
}

inline int32_t load32(const void* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

#if defined(__SSE2__)
// One BGRA pixel as four 16-bit lanes.
inline __m128i widenPixel(const uint8_t* p) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(load32(p)), _mm_setzero_si128());
}
// Two consecutive 16-bit weights, repeated for the four channels.
inline __m128i weightPair(const int16_t* w) { return _mm_set1_epi32(load32(w)); }
inline __m128i narrow(__m128i a, __m128i b) {
  return _mm_packs_epi32(_mm_srai_epi32(a, kBits), _mm_srai_epi32(b, kBits));
}
#endif

}  // namespace

// Centres rise with the index, so the first run starts furthest left. A filtered axis must have a
// visible pixel here, as front() needs an element.
int Axis::sourceFirst() const { return identity ? lo + shift : first.front(); }

int Axis::sourceEnd() const {
  if (identity) return hi + shift;
  int end = 0;
  for (int i = 0; i < size(); ++i) end = std::max(end, first[i] + count[i]);
  return end;
}

void Axis::rebase(int origin) {
  // Identity axes keep their source position in shift, filtered ones in first, so both move. With
  // origin 10, a run from source pixel 12 starts at index 2.
  shift -= origin;
  for (int& f : first) f -= origin;
}

int FilterTaps(double scale) {
  // A scale of 2 gives a support of 6 and 14 taps, for runs of at most 12 pixels.
  return int(std::ceil(filterSupport(scale))) * 2 + 2;  // even, and always one more than a run needs
}

Axis PlanAxis(int srcSize, double fromStart, double fromLen, int toStart, int toLen, int clipStart,
              int clipEnd) {
  Axis a;
  const double scale = fromLen / toLen;  // source pixels per destination pixel
  auto centre = [&](int i) { return fromStart + (i + 0.5) * scale; };

  // Destination pixels whose centre falls inside the source.
  int lo = int(std::ceil(-fromStart / scale - 0.5));
  int hi = int(std::ceil((srcSize - fromStart) / scale - 0.5));
  // With fromStart -3 and scale 2, lo starts as 1, whose centre is exactly 0. The division can
  // round an end off its place, so the loops below test the centres themselves and step to it.
  lo = std::clamp(lo, 0, toLen);
  hi = std::clamp(hi, lo, toLen);
  while (lo < hi && centre(lo) < 0) ++lo;
  while (lo > 0 && centre(lo - 1) >= 0) --lo;
  while (hi > lo && centre(hi - 1) >= srcSize) --hi;
  while (hi < toLen && centre(hi) < srcSize) ++hi;
  a.lo = std::max(lo, clipStart - toStart);
  a.hi = std::min(hi, clipEnd - toStart);
  if (a.hi <= a.lo) {
    a.hi = a.lo;
    return a;
  }

  // An identity axis leaves first, count and weights empty, so its pixels must be copied by shift,
  // not passed to HorizontalRow. A scale of 1 from a fractional start still goes through the
  // cubic.
  if (scale == 1.0 && fromStart == std::floor(fromStart)) {
    a.identity = true;
    a.shift = int(fromStart);
    return a;
  }

  const bool reduce = scale > 1.0;
  const double filterScale = std::max(scale, 1.0);
  const double support = filterSupport(scale);
  a.taps = FilterTaps(scale);
  a.first.resize(a.size());
  a.count.resize(a.size());
  a.weights.assign(size_t(a.size()) * a.taps, 0);
  std::vector<double> w(a.taps);
  for (int i = a.lo; i < a.hi; ++i) {
    const double c = centre(i);
    // The run holds the source pixels whose centres lie within the support of c: for c = 11 and a
    // support of 6, pixels 5 to 16. At the source's edges it is cut short.
    const int xmin = std::max(0, int(std::floor(c - support + 0.5)));
    const int xmax = std::min(srcSize, int(std::floor(c + support + 0.5)));
    const int n = std::min(xmax - xmin, a.taps);
    double sum = 0;
    for (int k = 0; k < n; ++k) {
      const double t = (xmin + k + 0.5 - c) / filterScale;
      w[k] = reduce ? lanczos3(t) : cubic(t);
      sum += w[k];
    }
    int16_t* out = &a.weights[size_t(i - a.lo) * a.taps];
    int total = 0, largest = 0;
    for (int k = 0; k < n; ++k) {
      // Dividing by the sum makes up for taps cut off at an edge. Rounding can still miss one:
      // three equal weights become 5461 each, 16383 in all, and the first is then raised to 5462.
      out[k] = int16_t(std::lround(w[k] / sum * (1 << kBits)));
      total += out[k];
      if (out[k] > out[largest]) largest = k;
    }
    // Exactly one in fixed point, so flat areas and opaque alpha come out unchanged.
    out[largest] = int16_t(out[largest] + ((1 << kBits) - total));
    a.first[i - a.lo] = xmin;
    a.count[i - a.lo] = n;
  }
  return a;
}

void HorizontalRow(const uint8_t* in, uint8_t* out, const Axis& ax, bool premultiplied) {
  for (int i = 0; i < ax.size(); ++i) {
    const int16_t* w = &ax.weights[size_t(i) * ax.taps];
    const uint8_t* p = in + 4 * ax.first[i];
    const int n = ax.count[i];
    uint8_t* o = out + 4 * i;
#if defined(__SSE2__)
    // Pixels k and k + 1 interleaved channel by channel, times their two weights, summed.
    __m128i acc = _mm_set1_epi32(kHalf);
    int k = 0;
    for (; k + 1 < n; k += 2) {
      const __m128i pair = _mm_unpacklo_epi16(widenPixel(p + 4 * k), widenPixel(p + 4 * k + 4));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, weightPair(w + k)));
    }
    if (k < n) {  // the weight after the last is 0
      const __m128i single = _mm_unpacklo_epi16(widenPixel(p + 4 * k), _mm_setzero_si128());
      acc = _mm_add_epi32(acc, _mm_madd_epi16(single, weightPair(w + k)));
    }
    // The signed, then unsigned saturating packs clamp to 0..255 just as clamp8 does.
    const __m128i bytes = _mm_packus_epi16(narrow(acc, acc), _mm_setzero_si128());
    const int32_t v = _mm_cvtsi128_si32(bytes);
    std::memcpy(o, &v, 4);
#else
    int32_t acc[4] = {kHalf, kHalf, kHalf, kHalf};
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < 4; ++c) acc[c] += p[4 * k + c] * w[k];
    for (int c = 0; c < 4; ++c) o[c] = clamp8(acc[c]);
#endif
    if (premultiplied) limitToAlpha(o);
  }
}

// With SSE2 and an odd n, w[n] is read as well, though multiplied by zero, so w must reach one
// entry past the run; the taps PlanAxis reserves leave room for it. With premultiplied, bytes must
// be a multiple of 4.
void VerticalRow(const uint8_t* const* rows, const int16_t* w, int n, uint8_t* out, int bytes,
                 bool premultiplied) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= bytes; x += 16) {
    __m128i a0 = _mm_set1_epi32(kHalf), a1 = a0, a2 = a0, a3 = a0;
    for (int k = 0; k < n; k += 2) {
      // Rows k and k + 1 interleaved byte by byte, times their two weights, summed.
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
      const __m128i r1 =
          k + 1 < n ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + x)) : zero;
      const __m128i wk = weightPair(w + k);
      const __m128i lo0 = _mm_unpacklo_epi8(r0, zero), hi0 = _mm_unpackhi_epi8(r0, zero);
      const __m128i lo1 = _mm_unpacklo_epi8(r1, zero), hi1 = _mm_unpackhi_epi8(r1, zero);
      a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi16(lo0, lo1), wk));
      a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi16(lo0, lo1), wk));
      a2 = _mm_add_epi32(a2, _mm_madd_epi16(_mm_unpacklo_epi16(hi0, hi1), wk));
      a3 = _mm_add_epi32(a3, _mm_madd_epi16(_mm_unpackhi_epi16(hi0, hi1), wk));
    }
    const __m128i result = _mm_packus_epi16(narrow(a0, a1), narrow(a2, a3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), result);
  }
#endif
  // The bytes left after the blocks of 16, or the whole row without SSE2, rounded and clamped
  // alike so that a pixel's value does not depend on its position in the row.
  for (; x < bytes; ++x) {
    int32_t acc = kHalf;
    for (int k = 0; k < n; ++k) acc += rows[k][x] * w[k];
    out[x] = clamp8(acc);
  }
  if (premultiplied)
    for (int i = 0; i < bytes; i += 4) limitToAlpha(out + i);
}

}  // namespace resample
