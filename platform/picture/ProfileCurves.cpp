#include "platform/picture/ProfileCurves.h"

#include "platform/picture/ColourContext.h"

#include <array>
#include <cmath>

namespace colour {
namespace {

// Points along each ramp; a real curve takes a distinct value at nearly every one.
constexpr int kRampSteps = 32;
// Light is X + Y + Z, 2.79 for the connection space's white: a step rises when it gains a
// thousandth of white, falls when it loses one.
constexpr double kStep = 1.0 / 1024;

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

// Whether the light of `at(0) .. at(kRampSteps)` rises (or, for `darkening`, falls) as a sound
// curve makes it.
template <typename At>
bool rampIsSound(cmsHTRANSFORM toXyz, At at, bool darkening) {
  std::array<Channels, kRampSteps + 1> in{};
  std::array<cmsCIEXYZ, kRampSteps + 1> out{};
  for (int i = 0; i <= kRampSteps; ++i) in[size_t(i)] = at(cmsUInt16Number(i * 65535 / kRampSteps));
  cmsDoTransform(toXyz, in.data(), out.data(), kRampSteps + 1);
  int moving = 0;
  double previous = 0;
  for (int i = 0; i <= kRampSteps; ++i) {
    const cmsCIEXYZ& c = out[size_t(i)];
    if (!std::isfinite(c.X) || !std::isfinite(c.Y) || !std::isfinite(c.Z)) return false;
    const double light = darkening ? -(c.X + c.Y + c.Z) : c.X + c.Y + c.Z;
    if (i > 0 && light < previous - kStep) return false;
    if (i > 0 && light > previous + kStep) ++moving;
    previous = light;
  }
  return moving >= kRampSteps * 3 / 4;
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
  if (!rampIsSound(toXyz.get(), [](cmsUInt16Number v) { return Channels{v, v, v, 0}; }, false)) return false;
  for (size_t primary = 0; primary < 3; ++primary)
    if (!rampIsSound(toXyz.get(), [primary](cmsUInt16Number v) { Channels c{}; c[primary] = v; return c; }, false))
      return false;
  return true;
}

}  // namespace colour
