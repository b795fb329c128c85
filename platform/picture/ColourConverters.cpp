#include "platform/picture/ColourConverters.h"

#include "platform/picture/ColourContext.h"
#include "platform/picture/SampledGrid.h"
#include "platform/picture/ProfileCurves.h"
#include "platform/picture/SeparableRgb.h"

#include <QRgb>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace colour {
namespace {

// Relative colorimetric, black on black: a printer's black (CMYK profiles put it at L* 10 to 20)
// comes out black, as Photoshop and most viewers show it.
constexpr cmsUInt32Number kIntent = INTENT_RELATIVE_COLORIMETRIC;
constexpr cmsUInt32Number kFlags = cmsFLAGS_BLACKPOINTCOMPENSATION;

// sRGB's white and primaries, for profiles of other curves.
const cmsCIExyY kD65{0.3127, 0.3290, 1.0};
const cmsCIExyYTRIPLE kSrgbPrimaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};

// A QRgb as it lies in memory.
constexpr cmsUInt32Number kArgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;

cmsUInt32Number outputFormat(int bits) { return bits == 16 ? TYPE_RGBA_16 : kArgb32; }

// CMYK's own samples, or grey and RGB rows, in the output's format (L*a*b* goes through a grid).
cmsUInt32Number inputFormat(RowFormat f) {
  if (f.model != ColourModel::Cmyk) return outputFormat(f.bits);
  return COLORSPACE_SH(PT_CMYK) | CHANNELS_SH(4) | BYTES_SH(f.bits / 8) | EXTRA_SH(f.alpha ? 1 : 0) |
         FLAVOR_SH(f.inverted ? 1 : 0);
}

// Alpha where the samples carry none: what Little CMS leaves of the output's alpha is not set.
void makeOpaque(uchar* out, int width, int bits) {
  if (bits == 16) {
    auto* p = reinterpret_cast<quint16*>(out);
    for (int x = 0; x < width; ++x) p[4 * x + 3] = 0xffff;
    return;
  }
  auto* p = reinterpret_cast<QRgb*>(out);
  for (int x = 0; x < width; ++x) p[x] |= 0xff000000u;
}

// A Little CMS transform, with the context that holds its tables.
class Transformed : public Converter {
public:
  Transformed(std::unique_ptr<Context> context, Context::Transform transform, RowFormat format)
      : context_(std::move(context)), transform_(std::move(transform)), format_(format) {}

  void Convert(const void* in, uchar* out, int width) const override {
    if (width <= 0) return;
    cmsDoTransform(transform_.get(), in, out, cmsUInt32Number(width));
    const bool ownFormat = format_.model == ColourModel::Grey || format_.model == ColourModel::Rgb;
    if (!ownFormat && !format_.alpha) makeOpaque(out, width, format_.bits);
  }
  int64_t HeldBytes() const override { return context_->HeldBytes(); }

private:
  std::unique_ptr<Context> context_;
  Context::Transform transform_;
  RowFormat format_;
};

// Grey through a table of every level: a grey sample is the green of its pixel.
class GreyLevels : public Converter {
public:
  GreyLevels(std::vector<quint16> levels, int bits) : levels_(std::move(levels)), bits_(bits) {}

  void Convert(const void* in, uchar* out, int width) const override {
    if (bits_ == 16) {
      const auto* p = static_cast<const quint16*>(in);
      auto* q = reinterpret_cast<quint16*>(out);
      for (int x = 0; x < width; ++x) {
        const quint16* rgb = &levels_[size_t(p[4 * x + 1]) * 3];
        const quint16 alpha = p[4 * x + 3];
        q[4 * x] = rgb[0], q[4 * x + 1] = rgb[1], q[4 * x + 2] = rgb[2], q[4 * x + 3] = alpha;
      }
      return;
    }
    const auto* p = static_cast<const QRgb*>(in);
    auto* q = reinterpret_cast<QRgb*>(out);
    for (int x = 0; x < width; ++x) {
      const quint16* rgb = &levels_[size_t(qGreen(p[x])) * 3];
      q[x] = qRgba(rgb[0], rgb[1], rgb[2], qAlpha(p[x]));
    }
  }
  int64_t HeldBytes() const override { return int64_t(levels_.size() * sizeof(quint16)); }

private:
  std::vector<quint16> levels_;  // red, green, blue of each level, in the samples' bits
  int bits_;
};

// CMYK or L*a*b* through a grid (SampledGrid.h).
class Gridded : public Converter {
public:
  Gridded(SampledGrid grid, RowFormat format) : grid_(std::move(grid)), format_(format) {}
  void Convert(const void* in, uchar* out, int width) const override {
    const int stride = (format_.model == ColourModel::Cmyk ? 4 : 3) + (format_.alpha ? 1 : 0);
    if (format_.bits == 16)
      grid_.Convert(static_cast<const uint16_t*>(in), stride, format_.alpha, reinterpret_cast<uint16_t*>(out), width);
    else
      grid_.Convert(static_cast<const uint8_t*>(in), stride, format_.alpha, reinterpret_cast<QRgb*>(out), width);
  }
  int64_t HeldBytes() const override { return grid_.HeldBytes(); }

private:
  SampledGrid grid_;
  RowFormat format_;
};

Context::Profile srgbOf(const Context& context) { return Context::Profile(cmsCreate_sRGBProfileTHR(context.get())); }

// RGB of sRGB's white and primaries with a plain power curve of `gamma` (1: linear, light itself).
Context::Profile srgbPrimariesOfGamma(const Context& context, double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(context.get(), gamma);
  if (!curve) return nullptr;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  Context::Profile profile(cmsCreateRGBProfileTHR(context.get(), &kD65, &kSrgbPrimaries, curves));
  cmsFreeToneCurve(curve);
  return profile;
}

Context::Transform transformOf(const Context& context, cmsHPROFILE from, RowFormat format) {
  const Context::Profile srgb = srgbOf(context);
  if (!from || !srgb) return nullptr;
  // Grey and RGB rows carry their alpha in their own format, kept in place and copied otherwise.
  const bool alpha = format.alpha || format.model == ColourModel::Grey || format.model == ColourModel::Rgb;
  const cmsUInt32Number flags = kFlags | (alpha ? cmsFLAGS_COPY_ALPHA : 0);
  return Context::Transform(cmsCreateTransformTHR(context.get(), from, inputFormat(format), srgb.get(),
                                                  outputFormat(format.bits), kIntent, flags));
}

// Whether RGB or grey rows come out as they went in, within a level, over a grid of levels: most
// photos that carry a profile carry sRGB's own, with curves as tables.
bool showsAsSrgb(const Converter& converter, RowFormat format) {
  static constexpr int kLevels[] = {0, 1, 8, 30, 64, 100, 128, 170, 200, 235, 254, 255};
  std::vector<QRgb> in;
  for (int r : kLevels)
    for (int g : kLevels)
      for (int b : kLevels)
        if (format.model == ColourModel::Rgb || (r == g && g == b)) in.push_back(qRgb(r, g, b));
  const int width = int(in.size());
  auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
  if (format.bits == 16) {
    std::vector<quint16> wide(in.size() * 4);
    for (size_t i = 0; i < in.size(); ++i) {
      quint16* p = &wide[4 * i];
      p[0] = quint16(qRed(in[i]) * 257), p[1] = quint16(qGreen(in[i]) * 257), p[2] = quint16(qBlue(in[i]) * 257);
      p[3] = 0xffff;
    }
    std::vector<quint16> out(wide.size());
    converter.Convert(wide.data(), reinterpret_cast<uchar*>(out.data()), width);
    for (size_t i = 0; i < wide.size(); ++i)
      if (i % 4 != 3 && !close(wide[i] / 257, (out[i] + 128) / 257)) return false;
    return true;
  }
  std::vector<QRgb> out(in.size());
  converter.Convert(in.data(), reinterpret_cast<uchar*>(out.data()), width);
  for (size_t i = 0; i < in.size(); ++i)
    if (!close(qRed(in[i]), qRed(out[i])) || !close(qGreen(in[i]), qGreen(out[i])) || !close(qBlue(in[i]), qBlue(out[i])))
      return false;
  return true;
}

ConverterPtr greyLevels(const Context& context, cmsHPROFILE profile, int bits) {
  const Context::Profile srgb = srgbOf(context);
  const Context::Transform t(cmsCreateTransformTHR(context.get(), profile, TYPE_GRAY_16, srgb.get(), TYPE_RGB_16, kIntent, kFlags));
  if (!t) return nullptr;
  const int levels = bits == 16 ? 65536 : 256;
  std::vector<quint16> grey(static_cast<size_t>(levels)), rgb(static_cast<size_t>(levels) * 3);
  for (int v = 0; v < levels; ++v) grey[size_t(v)] = quint16(bits == 16 ? v : v * 257);
  cmsDoTransform(t.get(), grey.data(), rgb.data(), cmsUInt32Number(levels));
  if (bits == 8)
    for (quint16& c : rgb) c = quint16((c * 255 + 32767) / 65535);
  return std::make_shared<GreyLevels>(std::move(rgb), bits);
}

// 8-bit CMYK: the profile's transform taken on the grid of 17 points an ink that Little CMS
// itself builds for four inputs, laid out and interpolated as Little CMS's (cyan slowest, and
// linear between its nodes).
ConverterPtr inkGrid(const Context& context, cmsHPROFILE profile, RowFormat format) {
  const Context::Profile srgb = srgbOf(context);
  const cmsUInt32Number in = format.inverted ? TYPE_CMYK_16_REV : TYPE_CMYK_16;
  const Context::Transform t(cmsCreateTransformTHR(context.get(), profile, in, srgb.get(), TYPE_RGB_16, kIntent, kFlags));
  if (!t) return nullptr;
  constexpr int n = 17;
  auto node = [](int i) { return cmsUInt16Number((i * 65535 + (n - 1) / 2) / (n - 1)); };
  std::vector<cmsUInt16Number> inks(size_t(n) * n * n * n * 4), rgb(size_t(n) * n * n * n * 3);
  size_t at = 0;
  for (int c = 0; c < n; ++c)
    for (int m = 0; m < n; ++m)
      for (int y = 0; y < n; ++y)
        for (int k = 0; k < n; ++k, at += 4)
          inks[at] = node(c), inks[at + 1] = node(m), inks[at + 2] = node(y), inks[at + 3] = node(k);
  cmsDoTransform(t.get(), inks.data(), rgb.data(), cmsUInt32Number(inks.size() / 4));
  std::vector<float> nodes(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) nodes[i] = float(rgb[i]) / 65535.0f;
  const SampledGrid::Axis ink{n, float(n - 1) / 255.0f};
  return std::make_shared<Gridded>(SampledGrid({ink, ink, ink, ink}, nodes, 255), format);
}

// Whether Bradford can adapt from a white of Y 1: adapting divides by each of its cone responses,
// which for a real white are 0.01 or more (that of a 1000 K light), never near 0.
bool bradfordAdaptsFrom(const cmsCIEXYZ& white) {
  static constexpr double kBradford[3][3] = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
  for (const auto& cone : kBradford)
    if (!(cone[0] * white.X + cone[1] * white.Y + cone[2] * white.Z > 1.0 / 1024)) return false;
  return true;
}

// The chromaticity of a white a file declares, as XYZ of Y 1; false for none that can be a white
// or that Bradford cannot adapt from.
bool whiteOf(double x, double y, cmsCIEXYZ& white) {
  if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0.01 || x + y >= 1) return false;
  const cmsCIExyY xyY{x, y, 1.0};
  cmsxyY2XYZ(&white, &xyY);
  return bradfordAdaptsFrom(white);
}

// L* at 17 nodes over its range; a* and b* every 8 units from -128, so that L* 100, a* b* 0 (sRGB's
// white) and every neutral lie on nodes. 8-bit samples: L* 0..255, a* and b* 128 for 0; 16-bit:
// 257 times those.
constexpr int kLNodes = 17, kAbNodes = 33;

// L*a*b* relative to `white` at each node, as XYZ adapted to D50 (Bradford); empty where Little CMS
// cannot adapt from the white or a node comes out not finite.
std::vector<cmsCIEXYZ> labNodesOf(const cmsCIEXYZ& white) {
  std::vector<cmsCIEXYZ> at;
  at.reserve(size_t(kLNodes) * kAbNodes * kAbNodes);
  for (int l = 0; l < kLNodes; ++l)
    for (int a = 0; a < kAbNodes; ++a)
      for (int b = 0; b < kAbNodes; ++b) {
        const cmsCIELab lab{l * 100.0 / (kLNodes - 1), a * 8.0 - 128, b * 8.0 - 128};
        cmsCIEXYZ relative, adapted;
        cmsLab2XYZ(&white, &relative, &lab);
        if (!cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &relative) || !std::isfinite(adapted.X) ||
            !std::isfinite(adapted.Y) || !std::isfinite(adapted.Z))
          return {};
        at.push_back(adapted);
      }
  return at;
}

}  // namespace

ConverterPtr ProfileConverter(const QByteArray& bytes, RowFormat format) {
  if (format.model == ColourModel::Lab) return nullptr;
  auto context = std::make_unique<Context>();
  Context::Profile profile = context->Open(bytes);
  if (!profile || !UsableProfile(context->get(), profile.get(), format.model)) return nullptr;
  if (format.model == ColourModel::Grey) {
    const ConverterPtr levels = greyLevels(*context, profile.get(), format.bits);
    return levels && !showsAsSrgb(*levels, format) ? levels : nullptr;
  }
  if (format.model == ColourModel::Cmyk && format.bits == 8) return inkGrid(*context, profile.get(), format);
  if (format.model == ColourModel::Rgb && format.bits == 8)
    if (ConverterPtr sum = SeparableRgb(*context, profile.get(), srgbPrimariesOfGamma(*context, 1.0).get(),
                                        srgbOf(*context).get()))
      return showsAsSrgb(*sum, format) ? nullptr : sum;
  Context::Transform transform = transformOf(*context, profile.get(), format);
  profile.reset();  // closed in its context, before the context goes with the conversion
  if (!transform) return nullptr;
  auto converter = std::make_shared<Transformed>(std::move(context), std::move(transform), format);
  if (format.model == ColourModel::Rgb && showsAsSrgb(*converter, format)) return nullptr;
  return converter;
}

ConverterPtr GammaConverter(double gamma, int bits) {
  if (!std::isfinite(gamma) || std::fabs(gamma - 2.2) < 0.05 || gamma < 0.1 || gamma > 10) return nullptr;
  auto context = std::make_unique<Context>();
  Context::Profile profile = srgbPrimariesOfGamma(*context, gamma);
  const RowFormat format{ColourModel::Rgb, bits, false, false};
  Context::Transform transform = transformOf(*context, profile.get(), format);
  profile.reset();
  if (!transform) return nullptr;
  return std::make_shared<Transformed>(std::move(context), std::move(transform), format);
}

ConverterPtr LabConverter(double whiteX, double whiteY, RowFormat format) {
  if (format.model != ColourModel::Lab) return nullptr;
  // L*a*b* relative to the white, to XYZ, adapted to D50 (Bradford) for the sRGB profile, which
  // adapts D50 to its own D65 by Bradford: the file's white comes out sRGB's.
  cmsCIEXYZ white;
  std::vector<cmsCIEXYZ> at;
  if (whiteOf(whiteX, whiteY, white)) at = labNodesOf(white);
  // A white that cannot be used counts as none: D50, as the file that declares none has it.
  if (at.empty() && whiteOf(RowColour::kD50X, RowColour::kD50Y, white)) at = labNodesOf(white);
  if (at.empty()) return nullptr;
  Context context;
  // sRGB's primaries and white with linear curves: the nodes in light, unoptimised and in double
  // precision, beyond sRGB's range where they lie there (clipped only once interpolated).
  const Context::Profile light = srgbPrimariesOfGamma(context, 1.0);
  const Context::Profile xyz(cmsCreateXYZProfileTHR(context.get())), srgb = srgbOf(context);
  if (!light || !xyz || !srgb) return nullptr;
  const Context::Transform toLight(cmsCreateTransformTHR(context.get(), xyz.get(), TYPE_XYZ_DBL, light.get(),
                                                         TYPE_RGB_DBL, kIntent, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
  // sRGB's curve, from light to levels, at 4096 steps.
  const Context::Transform toLevels(cmsCreateTransformTHR(context.get(), light.get(), TYPE_RGB_DBL, srgb.get(),
                                                          TYPE_RGB_DBL, kIntent, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
  if (!toLight || !toLevels) return nullptr;
  constexpr int kSteps = 4096;
  std::vector<double> ramp(size_t(kSteps + 1) * 3), encoded(ramp.size());
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = double(i / 3) / kSteps;
  cmsDoTransform(toLevels.get(), ramp.data(), encoded.data(), kSteps + 1);
  std::vector<float> curve(kSteps + 1);
  for (size_t i = 0; i < curve.size(); ++i) curve[i] = float(encoded[3 * i + 1]);
  std::vector<double> rgb(at.size() * 3);
  cmsDoTransform(toLight.get(), at.data(), rgb.data(), cmsUInt32Number(at.size()));
  const std::vector<float> nodes(rgb.begin(), rgb.end());
  const float full = format.bits == 16 ? 65535.0f : 255.0f;
  const SampledGrid::Axis lightness{kLNodes, float(kLNodes - 1) / full}, chroma{kAbNodes, 1.0f / (8.0f * (full / 255.0f))};
  return std::make_shared<Gridded>(SampledGrid({lightness, chroma, chroma}, nodes, int(full), std::move(curve)), format);
}

}  // namespace colour
