#include "platform/picture/ProfileCurves.h"

#include "platform/picture/ColourContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace colour {
namespace {

// Points along each ramp.
constexpr int kRampSteps = 32;
// Light is X + Y + Z, 2.79 for the connection space's white: a step rises when it gains a
// thousandth of white, falls when it loses one.
constexpr double kStep = 1.0 / 1024;
// A ramp that rises in fewer steps is one value throughout but for a jump (a gamma of 30000 is 0
// up to the last step): a switch, not a curve. Real curves may be flat in long stretches: a film's
// log curve at its toe and shoulder rises in 16 to 23 of the 32.
constexpr int kLeastRisingSteps = 2;
// Device values along each channel of the grid a table is judged on.
constexpr int kGridSteps = 9;
// Colours (XYZ, white's Y 1) nearer than this to one colour, or to a line, are on it.
constexpr double kSpread = 1.0 / 256;

cmsColorSpaceSignature spaceOf(ColourModel model) {
  switch (model) {
    case ColourModel::Grey: return cmsSigGrayData;
    case ColourModel::Rgb: return cmsSigRgbData;
    case ColourModel::Cmyk: return cmsSigCmykData;
    case ColourModel::Lab: return cmsSigLabData;
  }
  return cmsSigRgbData;
}

bool describesData(cmsHPROFILE profile) {
  switch (cmsGetDeviceClass(profile)) {
    case cmsSigInputClass:
    case cmsSigDisplayClass:
    case cmsSigOutputClass:
    case cmsSigColorSpaceClass: return true;
    default: return false;
  }
}

using Channels = std::array<cmsUInt16Number, 4>;

// A colour as a conversion in 8 or 16 bits holds it: the connection space's XYZ of 0 to 2, where
// a curve of huge values (which Little CMS evaluates in floating point unclipped) is clipped; false
// for one not finite.
bool held(cmsCIEXYZ& c) {
  if (!std::isfinite(c.X) || !std::isfinite(c.Y) || !std::isfinite(c.Z)) return false;
  constexpr double top = 1 + 32767.0 / 32768;
  c = {std::clamp(c.X, 0.0, top), std::clamp(c.Y, 0.0, top), std::clamp(c.Z, 0.0, top)};
  return true;
}

// Whether Little CMS takes the profile's colours from a table (as it does for relative
// colorimetric: a floating-point D2B1, else A2B1, else A2B0) rather than from its matrix and curves.
bool takenFromTable(cmsHPROFILE profile) {
  return cmsIsTag(profile, cmsSigDToB1Tag) || cmsIsTag(profile, cmsSigAToB1Tag) || cmsIsTag(profile, cmsSigAToB0Tag);
}

double distance(const cmsCIEXYZ& a, const cmsCIEXYZ& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

// Of `colours`, the one farthest from `from`, and how far.
std::pair<const cmsCIEXYZ*, double> farthestFrom(const std::vector<cmsCIEXYZ>& colours, auto from) {
  std::pair<const cmsCIEXYZ*, double> farthest{&colours.front(), -1.0};
  for (const cmsCIEXYZ& c : colours)
    if (const double d = from(c); d > farthest.second) farthest = {&c, d};
  return farthest;
}

// Whether a table's colours over a grid of RGB values are finite and spread beyond one colour and
// beyond a line: a table need not make ramps of one channel rise in light (XYB's channels are
// not red, green and blue), but it must give colours.
bool tableIsSound(cmsHTRANSFORM toXyz) {
  std::vector<Channels> in;
  for (int r = 0; r < kGridSteps; ++r)
    for (int g = 0; g < kGridSteps; ++g)
      for (int b = 0; b < kGridSteps; ++b) {
        auto level = [](int i) { return cmsUInt16Number(i * 65535 / (kGridSteps - 1)); };
        in.push_back({level(r), level(g), level(b), 0});
      }
  std::vector<cmsCIEXYZ> out(in.size());
  cmsDoTransform(toXyz, in.data(), out.data(), cmsUInt32Number(in.size()));
  for (cmsCIEXYZ& c : out)
    if (!held(c)) return false;
  const cmsCIEXYZ& first = out.front();
  const auto [far, spread] = farthestFrom(out, [&](const cmsCIEXYZ& c) { return distance(c, first); });
  if (spread < kSpread) return false;
  // The line through the first colour and the one farthest from it.
  const cmsCIEXYZ along{(far->X - first.X) / spread, (far->Y - first.Y) / spread, (far->Z - first.Z) / spread};
  const auto offLine = [&](const cmsCIEXYZ& c) {
    const double t = (c.X - first.X) * along.X + (c.Y - first.Y) * along.Y + (c.Z - first.Z) * along.Z;
    return distance(c, {first.X + t * along.X, first.Y + t * along.Y, first.Z + t * along.Z});
  };
  return farthestFrom(out, offLine).second >= kSpread;
}

// Whether the light of `at(0) .. at(kRampSteps)` is finite, never goes back against the way a
// sound curve takes it (rising, or, for `darkening`, falling) and goes that way somewhere.
template <typename At>
bool rampIsSound(cmsHTRANSFORM toXyz, At at, bool darkening) {
  std::array<Channels, kRampSteps + 1> in{};
  std::array<cmsCIEXYZ, kRampSteps + 1> out{};
  for (int i = 0; i <= kRampSteps; ++i) in[size_t(i)] = at(cmsUInt16Number(i * 65535 / kRampSteps));
  cmsDoTransform(toXyz, in.data(), out.data(), kRampSteps + 1);
  int moving = 0;
  double previous = 0;
  for (int i = 0; i <= kRampSteps; ++i) {
    cmsCIEXYZ& c = out[size_t(i)];
    if (!held(c)) return false;
    const double light = darkening ? -(c.X + c.Y + c.Z) : c.X + c.Y + c.Z;
    if (i > 0 && light < previous - kStep) return false;
    if (i > 0 && light > previous + kStep) ++moving;
    previous = light;
  }
  return moving >= kLeastRisingSteps;
}

}  // namespace

bool UsableProfile(cmsContext context, cmsHPROFILE profile, ColourModel model) {
  if (!profile || model == ColourModel::Lab || cmsGetColorSpace(profile) != spaceOf(model) || !describesData(profile))
    return false;
  const Context::Profile xyz(cmsCreateXYZProfileTHR(context));
  if (!xyz) return false;
  // Each sample as 16 bits in four channels, whatever the model uses of them.
  const cmsUInt32Number in = model == ColourModel::Grey ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | EXTRA_SH(3) | BYTES_SH(2))
                             : model == ColourModel::Rgb ? (COLORSPACE_SH(PT_RGB) | CHANNELS_SH(3) | EXTRA_SH(1) | BYTES_SH(2))
                                                         : TYPE_CMYK_16;
  // Not optimised: the curves as the profile gives them, in floating point, NaN and all.
  const Context::Transform toXyz(cmsCreateTransformTHR(context, profile, in, xyz.get(), TYPE_XYZ_DBL,
                                                       INTENT_RELATIVE_COLORIMETRIC,
                                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
  if (!toXyz) return false;
  if (model == ColourModel::Grey) return rampIsSound(toXyz.get(), [](cmsUInt16Number v) { return Channels{v}; }, false);
  if (model == ColourModel::Cmyk) {
    for (size_t ink = 0; ink < 4; ++ink)
      if (!rampIsSound(toXyz.get(), [ink](cmsUInt16Number v) { Channels c{}; c[ink] = v; return c; }, true)) return false;
    return true;
  }
  if (takenFromTable(profile)) return tableIsSound(toXyz.get());
  if (!rampIsSound(toXyz.get(), [](cmsUInt16Number v) { return Channels{v, v, v, 0}; }, false)) return false;
  for (size_t primary = 0; primary < 3; ++primary)
    if (!rampIsSound(toXyz.get(), [primary](cmsUInt16Number v) { Channels c{}; c[primary] = v; return c; }, false))
      return false;
  return true;
}

}  // namespace colour
