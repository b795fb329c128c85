#include "platform/picture/SeparableRgb.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace colour {
namespace {

constexpr cmsUInt32Number kFlags = cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;
// Steps of light between 0 and 1 the sRGB levels are looked up at: one level of sRGB's darkest
// (its slope is 12.92 there) spans 20 of them.
constexpr int kLightSteps = 65535;
// How far from the sum the conversion of a mix may lie, in light: a twentieth of a level at the
// darkest.
constexpr double kMaxSumError = 1e-5;
// The most light a channel's share may hold, far beyond any colour: three of them add up in floats
// without overflow.
constexpr double kMaxShare = 1e6;

class Separable : public Converter {
public:
  // shares[channel * 256 + level]: red, green, blue light in steps of the levels' table and a
  // fourth lane of 0; the conversion of black and the half step that rounds counted in red's.
  struct alignas(16) Share {
    float light[4];
  };

  Separable(std::vector<Share> shares, std::vector<uchar> levels)
      : shares_(std::move(shares)), levels_(std::move(levels)) {}

  void Convert(const void* in, uchar* out, int width) const override {
    const auto* p = static_cast<const QRgb*>(in);
    auto* q = reinterpret_cast<QRgb*>(out);
    const Share* red = shares_.data();
    const Share* green = red + 256;
    const Share* blue = red + 512;
    const uchar* levels = levels_.data();
#if defined(__SSE2__) && defined(__x86_64__)
    // The three shares added as one vector and bounded together.
    const __m128 least = _mm_set1_ps(0.5f), most = _mm_set1_ps(float(kLightSteps) + 0.5f);
    for (int x = 0; x < width; ++x) {
      const QRgb c = p[x];
      __m128 light = _mm_add_ps(_mm_add_ps(_mm_load_ps(red[qRed(c)].light), _mm_load_ps(green[qGreen(c)].light)),
                                _mm_load_ps(blue[qBlue(c)].light));
      // max's second operand where the first is NaN: no index from a number that is none
      const __m128i index = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(light, least), most));
      const uint64_t rg = uint64_t(_mm_cvtsi128_si64(index));
      const uint32_t b = uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(index, index)));
      q[x] = (c & 0xff000000u) | uint32_t(levels[uint32_t(rg)]) << 16 | uint32_t(levels[rg >> 32]) << 8 | levels[b];
    }
#else
    for (int x = 0; x < width; ++x) {
      const QRgb c = p[x];
      const float *r = red[qRed(c)].light, *g = green[qGreen(c)].light, *b = blue[qBlue(c)].light;
      q[x] = qRgba(levels[level(r[0] + g[0] + b[0])], levels[level(r[1] + g[1] + b[1])],
                   levels[level(r[2] + g[2] + b[2])], qAlpha(c));
    }
#endif
  }
  int64_t HeldBytes() const override {
    return int64_t(shares_.size() * sizeof(shares_[0]) + levels_.size());
  }

private:
  static size_t level(float steps) {
    // NaN too: no index from it
    return size_t(steps > 0.5f ? std::min(steps, float(kLightSteps) + 0.5f) : 0.5f);
  }

  std::vector<Share> shares_;
  std::vector<uchar> levels_;
};

}  // namespace

ConverterPtr SeparableRgb(const Context& context, cmsHPROFILE profile, cmsHPROFILE srgbLight, cmsHPROFILE srgb) {
  if (!profile || !srgbLight || !srgb) return nullptr;
  const Context::Transform toLight(cmsCreateTransformTHR(context.get(), profile, TYPE_RGB_DBL, srgbLight,
                                                         TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, kFlags));
  const Context::Transform levelsToLight(cmsCreateTransformTHR(context.get(), srgb, TYPE_RGB_DBL, srgbLight,
                                                               TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, kFlags));
  if (!toLight || !levelsToLight) return nullptr;
  // Each channel's levels alone, the others 0.
  std::vector<double> ramps(3 * 256 * 3, 0.0), light(ramps.size());
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) ramps[size_t(c * 256 + v) * 3 + size_t(c)] = v / 255.0;
  cmsDoTransform(toLight.get(), ramps.data(), light.data(), 3 * 256);
  const double* black = &light[0];  // red's level 0: all three 0
  std::vector<std::array<double, 3>> shares(3 * 256);
  for (size_t i = 0; i < shares.size(); ++i)
    for (size_t o = 0; o < 3; ++o) {
      shares[i][o] = light[i * 3 + o] - (i >= 256 ? black[o] : 0.0);
      if (!std::isfinite(shares[i][o]) || std::fabs(shares[i][o]) > kMaxShare) return nullptr;
    }
  // A sum it must be, over mixes of every part of the cube.
  constexpr int kMixes = 4096;
  std::vector<double> mixes(kMixes * 3), mixed(mixes.size());
  for (int i = 0; i < kMixes; ++i)
    for (int c = 0; c < 3; ++c) mixes[size_t(i * 3 + c)] = double((i * (37 + 54 * c) + 11 * c) % 256) / 255.0;
  cmsDoTransform(toLight.get(), mixes.data(), mixed.data(), kMixes);
  for (int i = 0; i < kMixes; ++i)
    for (size_t o = 0; o < 3; ++o) {
      double sum = 0;
      for (int c = 0; c < 3; ++c) sum += shares[size_t(c * 256) + size_t(std::lround(mixes[size_t(i * 3 + c)] * 255))][o];
      if (!std::isfinite(mixed[size_t(i) * 3 + o]) || std::fabs(mixed[size_t(i) * 3 + o] - sum) > kMaxSumError)
        return nullptr;
    }
  // sRGB's level of each step of light: the light where each level rounds up to the next, and the
  // steps from there on (sRGB's curve rises throughout).
  std::vector<double> halves(255 * 3), bounds(halves.size());
  for (size_t i = 0; i < halves.size(); ++i) halves[i] = (double(i / 3) + 0.5) / 255;
  cmsDoTransform(levelsToLight.get(), halves.data(), bounds.data(), 255);
  std::vector<uchar> levels(size_t(kLightSteps) + 1);
  size_t level = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    while (level < 255 && double(i) / kLightSteps >= bounds[3 * level + 1]) ++level;
    levels[i] = uchar(level);
  }
  std::vector<Separable::Share> narrow(shares.size(), Separable::Share{});
  for (size_t i = 0; i < shares.size(); ++i)
    for (size_t o = 0; o < 3; ++o) narrow[i].light[o] = float(shares[i][o] * kLightSteps + (i < 256 ? 0.5 : 0.0));
  return std::make_shared<Separable>(std::move(narrow), std::move(levels));
}

}  // namespace colour
