#include "platform/picture/ColourConverters.h"

#include "platform/picture/ColourContext.h"
#include "platform/picture/InkGrid.h"
#include "platform/picture/ProfileCurves.h"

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

// A QRgb as it lies in memory.
constexpr cmsUInt32Number kArgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;

cmsUInt32Number outputFormat(int bits) { return bits == 16 ? TYPE_RGBA_16 : kArgb32; }

cmsUInt32Number inputFormat(RowFormat f) {
  const cmsUInt32Number bytes = BYTES_SH(f.bits / 8), extra = EXTRA_SH(f.alpha ? 1 : 0);
  switch (f.model) {
    case ColourModel::Grey:
    case ColourModel::Rgb: return outputFormat(f.bits);
    case ColourModel::Cmyk: return COLORSPACE_SH(PT_CMYK) | CHANNELS_SH(4) | bytes | extra | FLAVOR_SH(f.inverted ? 1 : 0);
    case ColourModel::Lab: return COLORSPACE_SH(PT_Lab) | CHANNELS_SH(3) | bytes | extra;
  }
  return outputFormat(f.bits);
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

// 8-bit CMYK through InkGrid.
class Inks : public Converter {
public:
  Inks(InkGrid grid, bool alpha) : grid_(std::move(grid)), alpha_(alpha) {}
  void Convert(const void* in, uchar* out, int width) const override {
    grid_.Convert(static_cast<const uint8_t*>(in), alpha_ ? 5 : 4, reinterpret_cast<QRgb*>(out), width);
  }
  int64_t HeldBytes() const override { return int64_t(InkGrid::kNodes) * InkGrid::kNodes * InkGrid::kNodes * InkGrid::kNodes * 16; }

private:
  InkGrid grid_;
  bool alpha_;
};

Context::Profile srgbOf(const Context& context) { return Context::Profile(cmsCreate_sRGBProfileTHR(context.get())); }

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
    for (size_t i = 0; i < in.size(); ++i)
      for (int c = 0; c < 4; ++c) wide[4 * i + size_t(c)] = quint16(((in[i] >> (16 - 8 * c)) & 0xff) * 257);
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

ConverterPtr inkGrid(const Context& context, cmsHPROFILE profile, RowFormat format) {
  const Context::Profile srgb = srgbOf(context);
  const cmsUInt32Number in = format.inverted ? TYPE_CMYK_16_REV : TYPE_CMYK_16;
  const Context::Transform t(cmsCreateTransformTHR(context.get(), profile, in, srgb.get(), TYPE_RGB_16, kIntent, kFlags));
  if (!t) return nullptr;
  constexpr int n = InkGrid::kNodes;
  std::vector<quint16> inks(size_t(n) * n * n * n * 4), rgb(size_t(n) * n * n * n * 3);
  size_t at = 0;
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < n; ++c)
      for (int m = 0; m < n; ++m)
        for (int y = 0; y < n; ++y, at += 4) {
          inks[at] = InkGrid::NodeValue(c), inks[at + 1] = InkGrid::NodeValue(m);
          inks[at + 2] = InkGrid::NodeValue(y), inks[at + 3] = InkGrid::NodeValue(k);
        }
  cmsDoTransform(t.get(), inks.data(), rgb.data(), cmsUInt32Number(inks.size() / 4));
  return std::make_shared<Inks>(InkGrid(rgb), format.alpha);
}

// The chromaticity of a white a file declares, as XYZ of Y 1; false for none that can be a white.
bool whiteOf(double x, double y, cmsCIEXYZ& white) {
  if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0.01 || x + y >= 1) return false;
  const cmsCIExyY xyY{x, y, 1.0};
  cmsxyY2XYZ(&white, &xyY);
  return true;
}

// An abstract profile taking L*a*b* relative to `white` to L*a*b* relative to D50 (the connection
// space's white), adapted by Bradford, as relative colorimetric adapts: white stays white.
struct Adaptation {
  cmsCIEXYZ white;
};

cmsInt32Number adaptSample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto* a = static_cast<const Adaptation*>(cargo);
  cmsCIELab lab;
  cmsCIEXYZ xyz, adapted;
  cmsLabEncoded2Float(&lab, in);
  cmsLab2XYZ(&a->white, &xyz, &lab);
  cmsAdaptToIlluminant(&adapted, &a->white, cmsD50_XYZ(), &xyz);
  cmsXYZ2Lab(cmsD50_XYZ(), &lab, &adapted);
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

Context::Profile whiteAdaptation(const Context& context, const cmsCIEXYZ& white) {
  Context::Profile profile(cmsCreateProfilePlaceholder(context.get()));
  if (!profile) return nullptr;
  cmsSetProfileVersion(profile.get(), 4.3);
  cmsSetDeviceClass(profile.get(), cmsSigAbstractClass);
  cmsSetColorSpace(profile.get(), cmsSigLabData);
  cmsSetPCS(profile.get(), cmsSigLabData);
  Adaptation adaptation{white};
  cmsPipeline* pipeline = cmsPipelineAlloc(context.get(), 3, 3);
  cmsStage* grid = cmsStageAllocCLut16bit(context.get(), 33, 3, 3, nullptr);
  const bool made = pipeline && grid && cmsStageSampleCLut16bit(grid, adaptSample, &adaptation, 0) &&
                    cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
  if (!made && grid) cmsStageFree(grid);
  const bool written = made && cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline) &&
                       cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
  if (pipeline) cmsPipelineFree(pipeline);
  return written ? std::move(profile) : nullptr;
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
  static const cmsCIExyY kD65{0.3127, 0.3290, 1.0};
  static const cmsCIExyYTRIPLE kSrgbPrimaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* curve = cmsBuildGamma(context->get(), gamma);
  if (!curve) return nullptr;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  Context::Profile profile(cmsCreateRGBProfileTHR(context->get(), &kD65, &kSrgbPrimaries, curves));
  cmsFreeToneCurve(curve);
  const RowFormat format{ColourModel::Rgb, bits, false, false};
  Context::Transform transform = transformOf(*context, profile.get(), format);
  profile.reset();
  if (!transform) return nullptr;
  return std::make_shared<Transformed>(std::move(context), std::move(transform), format);
}

ConverterPtr LabConverter(double whiteX, double whiteY, RowFormat format) {
  if (format.model != ColourModel::Lab) return nullptr;
  auto context = std::make_unique<Context>();
  Context::Profile lab(cmsCreateLab4ProfileTHR(context->get(), nullptr));
  Context::Profile srgb = srgbOf(*context);
  if (!lab || !srgb) return nullptr;
  cmsCIEXYZ white;
  const bool d50 = std::fabs(whiteX - RowColour::kD50X) < 5e-4 && std::fabs(whiteY - RowColour::kD50Y) < 5e-4;
  Context::Profile adaptation = !d50 && whiteOf(whiteX, whiteY, white) ? whiteAdaptation(*context, white) : nullptr;
  cmsHPROFILE chain[3] = {lab.get(), adaptation.get(), srgb.get()};
  if (!adaptation) chain[1] = srgb.get();
  const cmsUInt32Number flags = kFlags | (format.alpha ? cmsFLAGS_COPY_ALPHA : 0);
  Context::Transform transform(cmsCreateMultiprofileTransformTHR(context->get(), chain, adaptation ? 3 : 2,
                                                                 inputFormat(format), outputFormat(format.bits),
                                                                 kIntent, flags));
  adaptation.reset(), srgb.reset(), lab.reset();
  if (!transform) return nullptr;
  return std::make_shared<Transformed>(std::move(context), std::move(transform), format);
}

}  // namespace colour
