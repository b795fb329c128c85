/*
 * Makes ICC profiles in memory for tests and works out which 8-bit sRGB colour a sample has. The
 * table profiles start as an empty placeholder, get a pipeline of stages as their A2B0 tag and a
 * white point, and are then serialised. The builders hand their finished profile to bytesOf, which
 * also closes the handle, so nothing may touch it afterwards. The conversion functions open such
 * bytes again, or come from L*a*b* by way of XYZ, build a Little CMS transform to sRGB for that
 * one call and delete it.
 */
#include "support/ColourFixtures.h"

#include "support/ImageFixtures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <lcms2.h>

namespace testsupport {
namespace {

// A cmsHPROFILE is a plain void*, so a unique_ptr to void can own it. The deleter does not run on
// a null pointer, so a profile that failed to open is not closed.
struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Takes over the handle: the profile is closed here once its bytes are copied out, and the caller
// must not use or close it again.
QByteArray bytesOf(cmsHPROFILE profile) {
  Require(profile != nullptr, "a profile made by Little CMS");
  cmsUInt32Number size = 0;
  // With a null buffer Little CMS only reports the size it needs; the second call then fills an
  // array of exactly that size.
  Require(cmsSaveProfileToMem(profile, nullptr, &size), "the profile's size");
  QByteArray bytes(qsizetype(size), '\0');
  Require(cmsSaveProfileToMem(profile, bytes.data(), &size), "the profile saved");
  cmsCloseProfile(profile);
  return bytes;
}

// An empty profile of this version, class, colour space and connection space, for a table to go in.
cmsHPROFILE placeholderOf(double version, cmsProfileClassSignature kind, cmsColorSpaceSignature space,
                          cmsColorSpaceSignature pcs) {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, version);
  cmsSetDeviceClass(profile, kind);
  cmsSetColorSpace(profile, space);
  cmsSetPCS(profile, pcs);
  return profile;
}

// Linear sRGB (the light left under ink) as L*a*b* (D50), adapted as the sRGB profile adapts it.
void encodeLight(double r, double g, double b, cmsUInt16Number out[]) {
  // Linear sRGB to XYZ relative to D50 (sRGB's matrix, Bradford-adapted).
  cmsCIEXYZ xyz{0.4360747 * r + 0.3850649 * g + 0.1430804 * b, 0.2225045 * r + 0.7168786 * g + 0.0606169 * b,
                0.0139322 * r + 0.0971045 * g + 0.7141733 * b};
  // The 16-bit encoding puts L* 0 to 100 on 0 to 65535 and a neutral a* or b* at 32896. Full light
  // (1, 1, 1) sums to XYZ of about (0.9642, 1, 0.8252), so it comes out near 65535, 32896, 32896.
  cmsCIELab lab;
  cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
  cmsFloat2LabEncoded(out, &lab);
}

// Ink (0 none .. 1 full) to L*a*b*: each ink takes away light of every primary, most of its own.
cmsInt32Number printerSample(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  // Full black still leaves 0.12 of the light, about L* 41, so the other inks can darken it
  // further: all four at full come to about L* 10.
  const double black = 1 - 0.88 * k;
  encodeLight((1 - 0.90 * c) * (1 - 0.12 * m) * (1 - 0.05 * y) * black,
              (1 - 0.25 * c) * (1 - 0.85 * m) * (1 - 0.10 * y) * black,
              (1 - 0.10 * c) * (1 - 0.20 * m) * (1 - 0.92 * y) * black, out);
  return TRUE;
}

// Each sum is clipped at 1 before it is taken from the light, so the light never goes negative:
// cyan 0.7 with black 0.5 leaves no red, just as cyan 0.5 with black 0.5 does. A sampler must
// return nonzero, as Little CMS stops filling the table at a zero.
cmsInt32Number postScriptSample(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  encodeLight(1 - std::min(1.0, c + k), 1 - std::min(1.0, m + k), 1 - std::min(1.0, y + k), out);
  return TRUE;
}

// An output profile of a table of `points` an ink from ink to L*a*b*, of `sample`'s colours.
QByteArray cmykProfileOf(cmsSAMPLER16 sample, int points) {
  // From version 4 on, Little CMS stores an A2B0 pipeline as a lutAtoBType ("mAB "), the layout
  // CmykProfileClaimingTable looks for when it patches these bytes.
  cmsHPROFILE profile = placeholderOf(4.3, cmsSigOutputClass, cmsSigCmykData, cmsSigLabData);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points), 4, 3, nullptr);
  // The table was allocated without values; sampling visits each of its points^4 nodes, passes the
  // ink there as 0 to 65535 and stores the L*a*b* it gets back. 9 points an ink make 6561 nodes.
  Require(pipeline && table && cmsStageSampleCLut16bit(table, sample, nullptr, 0), "the ink table");
  // A table is stored between curves (here none that change anything).
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(pipeline, cmsAT_END, table);
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  Require(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline), "the A2B0 table");
  Require(cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()), "the white point");
  // Frees the inserted stages as well, since the pipeline owns them. The profile keeps its own
  // copy from cmsWriteTag, so it can still be saved.
  cmsPipelineFree(pipeline);
  return bytesOf(profile);
}

// JPEG XL's XYB: the table's points (as XYB's profile holds them), the bias the cube curves take
// away, the scales and offsets of the channels, and the matrix to XYZ (halved, as a table's XYZ is
// encoded).
constexpr cmsUInt16Number kXybCube[24] = {0,     3206,  0,     0,     3206,  28873, 62329, 65535,
                                          36662, 62329, 65535, 65535, 3206,  0,     0,     3206,
                                          0,     28873, 65535, 62329, 36662, 65535, 62329, 65535};
constexpr double kXybBias = 0.0037930732552754493;
constexpr double kXybScaledOffset[3] = {0.015386134, 0.0, 0.27770459};
constexpr double kXybScaledScale[3] = {22.995788804, 1.183000077, 1.502141333};
constexpr double kXybMatrix[9] = {1.5170095, -1.1065225, 0.071623, -0.050022, 0.5683655,
                                  -0.018344, -1.387676,  1.1145555, 0.6857255};

// An XYB profile of the table `cube` (2 points a channel, the first channel slowest).
QByteArray xybProfileOf(const cmsUInt16Number* cube) {
  cmsHPROFILE profile = placeholderOf(4.4, cmsSigInputClass, cmsSigRgbData, cmsSigXYZData);
  const double* so = kXybScaledOffset;
  const double* ss = kXybScaledScale;
  // The table's outputs are X + Y, Y - X and Y + B of the scaled channels, each stretched to 0 to
  // 1. A sum of two spans 1/ss of each, so its scale is the inverse of 1/ss[0] + 1/ss[1], about
  // 1.125, and the first channel's share is 1.125 / 22.996 = 0.0489, which is 3206 of 65535 in
  // kXybCube. In the difference X counts downwards, so its span 1/ss[0] goes into the offset.
  const double offset[3] = {so[0] + so[1], so[1] - so[0] + 1 / ss[0], so[1] + so[2]};
  const double scale[3] = {ss[0] * ss[1] / (ss[0] + ss[1]), ss[0] * ss[1] / (ss[0] + ss[1]), ss[1] * ss[2] / (ss[1] + ss[2])};
  // Each channel cubed: (x / scale - offset + cbrt(bias))^3, 0 below where that is 0.
  cmsToneCurve* cubes[3];
  for (int i = 0; i < 3; ++i) {
    const double b = -offset[i] + std::cbrt(kXybBias);
    // Type 4 takes gamma, a, b, c and d: (a * x + b)^gamma from d on and c * x below it. With c at
    // 0 the curve is flat until the cube's base turns positive. For the first two channels b is
    // positive and d is 0; for the third b is about -0.122, so the curve starts at about 0.081.
    const double parameters[5] = {3, 1 / scale[i], b, 0, std::max(0.0, -b * scale[i])};
    cubes[i] = cmsBuildParametricToneCurve(nullptr, 4, parameters);
  }
  double intercept[3];
  // The bias should come off each cube before the matrix, but M(v - bias) equals Mv less bias
  // times the sum of M's row, so the matrix stage's offset can do it. The first row sums to
  // 0.48211, which gives about -0.00183.
  for (int i = 0; i < 3; ++i) intercept[i] = -kXybBias * (kXybMatrix[3 * i] + kXybMatrix[3 * i + 1] + kXybMatrix[3 * i + 2]);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, 2, 3, 3, cube);
  Require(pipeline && table && cubes[0] && cubes[1] && cubes[2], "the XYB table");
  // A lutAtoBType with a matrix is written only from this exact order: curves, table, curves,
  // matrix, curves. The identity curves at both ends are there to complete it.
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsPipelineInsertStage(pipeline, cmsAT_END, table);
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, cubes));
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, kXybMatrix, intercept));
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  Require(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline), "the A2B0 table");
  Require(cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()), "the white point");
  cmsPipelineFree(pipeline);
  cmsFreeToneCurveTriple(cubes);
  return bytesOf(profile);
}

// sRGB of 0 to 1 as 8-bit levels, rounded, what lies beyond clipped.
QRgb levelsOf(const double* rgb) {
  // Clamping comes before rounding, so unbounded results fit a byte: -0.02 gives 0, 0.5 gives 128
  // and 1.3 gives 255.
  auto level = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return qRgb(level(rgb[0]), level(rgb[1]), level(rgb[2]));
}

}  // namespace

QByteArray ProPhotoProfile() {
  const cmsCIExyY d50{0.3457, 0.3585, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&d50, &primaries, curves);
  // All three entries of curves are the same curve, so it is freed once; freeing them as a triple
  // would free it three times.
  cmsFreeToneCurve(gamma);
  return bytesOf(profile);
}

QByteArray PrinterCmykProfile() { return cmykProfileOf(printerSample, 9); }

QByteArray PostScriptCmykProfile() { return cmykProfileOf(postScriptSample, 5); }

QByteArray XybProfile() { return xybProfileOf(kXybCube); }

// The table is 2 x 2 x 2 nodes of 3 values, 24 in all. With equal nodes the interpolation gives
// 30000 for any input, and the cube curves and matrix then turn that into one fixed colour.
QByteArray OneColourTableProfile() {
  cmsUInt16Number grey[24];
  std::fill(std::begin(grey), std::end(grey), cmsUInt16Number(30000));
  return xybProfileOf(grey);
}

QByteArray CmykProfileClaimingTable(int points) {
  QByteArray profile = PrinterCmykProfile();
  // Reads a big-endian 32-bit number, as ICC stores them; the cast to uchar keeps bytes above 127
  // from being sign-extended.
  auto number = [&profile](qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(profile.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
  };
  // The tag table after the 128-byte header: a count, then signature, offset and size of each.
  for (quint32 i = 0, count = number(128); i < count; ++i) {
    // Entries are 12 bytes each from 132 on, after the header and the count: the second begins at
    // 144.
    const qsizetype entry = 132 + qsizetype(i) * 12;
    if (profile.mid(entry, 4) != "A2B0") continue;
    const qsizetype tag = number(entry + 4);
    Require(profile.mid(tag, 4) == "mAB ", "the A2B0 table is a lutAtoBType");
    // The CLUT's offset within the tag; its first 16 bytes are the grid points of each input.
    const qsizetype table = tag + number(tag + 24);
    // Just the four inks' grid bytes change. The tag's size and its data stay those of 9 points,
    // so the claim and the contents disagree. A count is one byte, so points above 255 would be
    // cut.
    for (int input = 0; input < 4; ++input) profile[table + input] = char(points);
    return profile;
  }
  Require(false, "an A2B0 tag");
  return profile;
}

QByteArray SaturatingTableProfile() {
  Profile srgb(cmsCreate_sRGBProfile()), lab(cmsCreateLab2Profile(nullptr));
  const std::unique_ptr<void, void (*)(void*)> toLab(
      cmsCreateTransform(srgb.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0),
      cmsDeleteTransform);
  Require(toLab != nullptr, "sRGB to L*a*b*");
  cmsHPROFILE profile = placeholderOf(2.1, cmsSigDisplayClass, cmsSigRgbData, cmsSigLabData);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
  // The lambda captures nothing, so it converts to the plain function pointer Little CMS wants;
  // the transform reaches it through the sampler's last argument and must live until sampling
  // ends.
  const auto saturated = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* transform) -> cmsInt32Number {
    cmsDoTransform(transform, in, out, 1);
    // Stretches a* and b* about their neutral 32896 and leaves L* alone: 42896 becomes 43896,
    // 22896 becomes 21896. The sum is done in int, so a value past either end is clamped, not
    // wrapped.
    for (int c = 1; c < 3; ++c) out[c] = cmsUInt16Number(std::clamp(32896 + (out[c] - 32896) * 11 / 10, 0, 65535));
    return TRUE;
  };
  Require(pipeline && table && cmsStageSampleCLut16bit(table, saturated, toLab.get(), 0), "the saturating table");
  cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, table);
  Require(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline), "the A2B0 table");
  Require(cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()), "the white point");
  cmsPipelineFree(pipeline);
  return bytesOf(profile);
}

QByteArray GreyProfile(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  return bytesOf(profile);
}

// The samples must hold one value for each channel of the model (1, 3 or 4), as Little CMS reads
// that many without checking. Without optimisation the stages run as they stand, not through a
// precomputed table.
QRgb SrgbOf(const QByteArray& bytes, ColourModel model, const std::vector<double>& samples) {
  const Profile profile(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
  const Profile srgb(cmsCreate_sRGBProfile());
  const cmsUInt32Number in = model == ColourModel::Grey ? TYPE_GRAY_DBL : model == ColourModel::Rgb ? TYPE_RGB_DBL : TYPE_CMYK_DBL;
  cmsHTRANSFORM t = cmsCreateTransform(profile.get(), in, srgb.get(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  Require(t != nullptr, "a transform to sRGB");
  // Double-precision CMYK is in percent of ink.
  std::vector<double> scaled = samples;
  if (model == ColourModel::Cmyk)
    for (double& s : scaled) s *= 100;
  double rgb[3] = {};
  cmsDoTransform(t, scaled.data(), rgb, 1);
  cmsDeleteTransform(t);
  return levelsOf(rgb);
}

std::vector<QRgb> SrgbOfInkByLittleCms(const QByteArray& bytes, const std::vector<uint8_t>& inks, bool inverted) {
  const Profile profile(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
  const Profile srgb(cmsCreate_sRGBProfile());
  cmsHTRANSFORM t = cmsCreateTransform(profile.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
  Require(t != nullptr, "an 8-bit transform to sRGB");
  // Only whole pixels are converted: 10 bytes of ink give 2 colours and the last 2 bytes are left
  // out.
  const size_t pixels = inks.size() / 4;
  std::vector<uint8_t> rgb(pixels * 3);
  cmsDoTransform(t, inks.data(), rgb.data(), cmsUInt32Number(pixels));
  cmsDeleteTransform(t);
  std::vector<QRgb> colours(pixels);
  for (size_t i = 0; i < pixels; ++i) colours[i] = qRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return colours;
}

// The Y of the white is taken as 1, so L* 100 with a* and b* 0 is the white itself, becomes D50
// and ends as sRGB white. Unlike SrgbOf, this asks for no black point compensation.
QRgb SrgbOfLab(double l, double a, double b, double whiteX, double whiteY) {
  const cmsCIExyY whitexyY{whiteX, whiteY, 1.0};
  cmsCIEXYZ white, xyz, adapted;
  cmsxyY2XYZ(&white, &whitexyY);
  const cmsCIELab lab{l, a, b};
  cmsLab2XYZ(&white, &xyz, &lab);
  // Adapted to D50, the sRGB profile's connection space, which it adapts to D65 by Bradford.
  cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &xyz);
  const Profile xyzProfile(cmsCreateXYZProfile());
  const Profile srgb(cmsCreate_sRGBProfile());
  cmsHTRANSFORM t = cmsCreateTransform(xyzProfile.get(), TYPE_XYZ_DBL, srgb.get(), TYPE_RGB_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  Require(t != nullptr, "a transform from XYZ to sRGB");
  double rgb[3] = {};
  cmsDoTransform(t, &adapted, rgb, 1);
  cmsDeleteTransform(t);
  return levelsOf(rgb);
}

// The brightest channel sets K, and the others are rounded shares of it: (200, 100, 50) has k =
// 200 and gives inks 0, 127, 191 and 55. Pure black has k = 0, where the division is skipped and
// the result is 0, 0, 0, 255.
std::array<int, 4> NaiveInk(QRgb colour) {
  const int k = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
  auto ink = [k](int value) { return k ? 255 - (value * 255 + k / 2) / k : 0; };
  return {ink(qRed(colour)), ink(qGreen(colour)), ink(qBlue(colour)), 255 - k};
}

}  // namespace testsupport
