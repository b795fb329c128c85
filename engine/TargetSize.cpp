/*
 * Computes an image's output size from the size mode and the source's sides, plus the crop window
 * and the labels that go with it. ComputeTargetSize starts from the stored width and height and
 * lets the mode replace them, so whatever a mode leaves alone stays as stored. The sides in the
 * result may be out of range; PictureSize clamps them for making the picture, while AskedSize
 * keeps their full length for PictureSizeLimit to judge.
 */
#include "engine/TargetSize.h"

#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Picture.h"
#include "platform/text/Int32Math.h"
#include "platform/text/Text.h"

#include <cfloat>

namespace engine {
namespace {

// A side kept at kMaxPictureSide was asked longer than a JPEG's side already: the asked size and
// the picture's are beyond the same limits.
static_assert(kMaxPictureSide > kMaxJpegSide);

int32_t AtLeastOne(int32_t side) { return side < 1 ? 1 : side; }

int32_t PictureSide(int32_t side) { return std::clamp(side, 1, kMaxPictureSide); }

// The source side scaled by value / divisor, rounded: a side that keeps the source's shape.
int32_t ScaledSide(int32_t sourceSide, int32_t value, int32_t divisor) {
  // The product is formed as a double because two 32-bit factors can overflow. A source of 4000 x
  // 3000 brought to width 1024 gets height 3000 x 1024 / 4000 = 768. The divisor must not be 0:
  // callers pass 100 or a source side already raised to at least 1.
  return AtLeastOne(ToInt32(Round(ProductAsDouble(sourceSide, value) / divisor)));
}

// The crop figures are kept in single precision, as the crop window has always been computed.
double Single(double value) {
  // Narrowing a double outside float's range is undefined, hence the clamp. The digits beyond
  // single precision are lost on purpose: 4 / 3 becomes about 1.33333337, which can decide a pixel
  // in the window.
  return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX),
                                       static_cast<double>(FLT_MAX)));
}

void SetLabels(TargetSize& result, SizeLabel width, SizeLabel height) {
  result.widthLabel = width;
  result.heightLabel = height;
}

// The fixed-side mode and both halves of the landscape and portrait mode: one side given, the
// other following the source's shape.
// Returns false when side names neither "W" nor "H".
bool SizeFromOneSide(TargetSize& result, const QString& side, int32_t value, int32_t sourceWidth,
                     int32_t sourceHeight, SizeNote givenNote, SizeNote derivedNote) {
  // The derived side is scaled from the value as given, not from the raised one; with value 0 both
  // sides still end at 1. If neither letter matches, result is left untouched, so it keeps the
  // stored size and has no labels.
  if (TextEquals(side, "W")) {
    result.width = AtLeastOne(value);
    result.height = ScaledSide(sourceHeight, value, sourceWidth);
    SetLabels(result, {result.width, givenNote}, {result.height, derivedNote});
    return true;
  }
  if (TextEquals(side, "H")) {
    result.height = AtLeastOne(value);
    result.width = ScaledSide(sourceWidth, value, sourceHeight);
    SetLabels(result, {result.width, derivedNote}, {result.height, givenNote});
    return true;
  }
  return false;
}

}  // namespace

QSize TargetSize::PictureSize() const { return QSize(PictureSide(width), PictureSide(height)); }

QSize TargetSize::AskedSize() const { return QSize(AtLeastOne(width), AtLeastOne(height)); }

std::optional<PictureLimit> PictureSizeLimit(QSize picture) {
  if (picture.width() > kMaxJpegSide || picture.height() > kMaxJpegSide) return PictureLimit::JpegSide;
  // Widened before multiplying, since 50000 x 50000 already exceeds 32 bits. A picture beyond both
  // limits is reported as JpegSide.
  if (int64_t(picture.width()) * picture.height() > Picture::kMaxPixels) return PictureLimit::Pixels;
  return std::nullopt;
}

CropWindow ComputeCropWindow(QSize target, int32_t sourceWidth, int32_t sourceHeight,
                             int32_t cropFactor) {
  const double tw = AtLeastOne(target.width());
  const double th = AtLeastOne(target.height());
  const double c = cropFactor;
  int32_t cw = 0;
  int32_t ch = 0;
  // The window grows from the target's longer side, and the other side follows the target's shape.
  // Target 800 x 400, source width 4000, factor 50: excess 4, share 2, so cw = 800 x 2 + 800 =
  // 2400 and ch = 2400 / 2 = 1200. The source's other side is not consulted, so the window can
  // reach beyond it; SourceDecodeSize handles that case.
  if (th < tw) {
    const double ratio = Single(tw / th);
    const double excess = Single((sourceWidth - tw) / tw);
    const double share = Single((c * excess) / 100.0);
    cw = ToInt32(tw * share + tw);
    ch = ToInt32(cw / ratio);
  } else {
    const double ratio = tw < th ? Single(th / tw) : 1.0;
    const double excess = Single((sourceHeight - th) / th);
    const double share = Single((c * excess) / 100.0);
    ch = ToInt32(Round(th * share) + th);
    cw = tw < th ? ToInt32(ch / ratio) : ch;
  }
  return {AtLeastOne(cw), AtLeastOne(ch)};
}

bool SizePassesOn(const SizeSettings& s) {
  auto names = [](const QString& side) { return TextEquals(side, "W") || TextEquals(side, "H"); };
  // Unequal means exactly one orientation computes its size. If both do, no image depends on the
  // one before; if neither does, the stored size never changes.
  return s.sizeMode.Is(SizeMode::LandscapePortrait) && names(s.landscapeSide) != names(s.portraitSide);
}

TargetSize ComputeTargetSize(const SizeSettings& s, int32_t sourceWidth, int32_t sourceHeight) {
  const int32_t w = AtLeastOne(sourceWidth);
  const int32_t h = AtLeastOne(sourceHeight);
  TargetSize result;
  result.width = s.width;
  result.height = s.height;
  const std::optional<SizeMode> mode = s.sizeMode.Named();
  // Leaves before modeKnown is set, with the stored size and no labels.
  if (!mode) return result;
  switch (*mode) {
    case SizeMode::Percentage:
      result.width = ScaledSide(w, s.percent, 100);
      result.height = ScaledSide(h, s.percent, 100);
      result.percent = s.percent;
      SetLabels(result, {result.width, SizeNote::Percent}, {result.height, SizeNote::Percent});
      break;
    case SizeMode::Ratio4x3:
    case SizeMode::FreeSize:
      SetLabels(result, {s.width, SizeNote::None}, {s.height, SizeNote::None});
      break;
    case SizeMode::FixedSide:
      SizeFromOneSide(result, s.fixedSide, TextEquals(s.fixedSide, "W") ? s.width : s.height, w, h,
                      SizeNote::Fixed, SizeNote::Calculated);
      break;
    case SizeMode::LongestSide:
      // A square source counts as landscape here, as it does in the landscape and portrait mode.
      // With longest side 1600, 4000 x 3000 becomes 1600 x 1200 and 3000 x 4000 becomes 1200 x
      // 1600.
      if (h <= w) {
        result.width = AtLeastOne(s.longestSide);
        result.height = ScaledSide(h, s.longestSide, w);
        SetLabels(result, {result.width, SizeNote::LongestSide}, {result.height, SizeNote::None});
      } else {
        result.height = AtLeastOne(s.longestSide);
        result.width = ScaledSide(w, s.longestSide, h);
        SetLabels(result, {result.width, SizeNote::None}, {result.height, SizeNote::LongestSide});
      }
      break;
    case SizeMode::Crop:
      // Uses the clamped picture size, so that the window has the shape of the picture really
      // made; the labels show the stored numbers.
      result.crop = ComputeCropWindow(result.PictureSize(), w, h, s.cropFactor);
      SetLabels(result, {s.width, SizeNote::Cropped}, {s.height, SizeNote::Cropped});
      break;
    case SizeMode::LandscapePortrait:
      if (h <= w) {
        SizeFromOneSide(result, s.landscapeSide, s.landscapeValue, w, h, SizeNote::Landscape, SizeNote::None);
      } else {
        SizeFromOneSide(result, s.portraitSide, s.portraitValue, w, h, SizeNote::Portrait, SizeNote::None);
      }
      break;
  }
  result.modeKnown = true;
  return result;
}

}  // namespace engine
