#pragma once
// The output size of one image by the size mode of the current preset, the crop window of the
// crop mode, and what the destination box shows for them.
#include "settings/SettingModes.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace engine {

// A JPEG's fields hold no longer side; larger settings make pictures of this side (which are then
// too large to be written: PictureSizeLimit).
constexpr int32_t kMaxPictureSide = 65535;

struct SizeSettings {
  SizeModeSetting sizeMode;   // a mode only when its stored text is the mode's own
  int32_t percent = 100;      // percentage
  int32_t width = 0;          // the stored target width and height: inputs of the ratio 4:3,
  int32_t height = 0;         // fixed-side, free-size and crop modes
  QString fixedSide;          // fixed side: "W" or "H"
  int32_t longestSide = 0;    // longest side
  int32_t cropFactor = 0;     // crop: 0 .. 100
  QString landscapeSide;      // landscape and portrait: "W" or "H" for sources at least as wide as high
  int32_t landscapeValue = 0;
  QString portraitSide;       // "W" or "H" for sources higher than wide
  int32_t portraitValue = 0;
};

// Source pixels cut out in the crop mode, centred on the source.
struct CropWindow {
  int32_t width = 1;
  int32_t height = 1;
};

// The note a size mode puts beside a side's number in the destination box.
enum class SizeNote { None, Percent, Fixed, Calculated, LongestSide, Cropped, Landscape, Portrait };

struct SizeLabel {
  int32_t value = 0;
  SizeNote note = SizeNote::None;
  friend bool operator==(const SizeLabel&, const SizeLabel&) = default;
};

struct TargetSize {
  // False when the stored size mode names no mode: nothing was computed and no label is written;
  // the picture is made at the stored size. True: the quality and resolution labels are written.
  bool modeKnown = false;
  // The new values of the settings' target width and height (unchanged where the mode does not
  // compute them). Computed sides are at least 1.
  int32_t width = 0;
  int32_t height = 0;
  // The width and height labels; nullopt leaves that label as it is.
  std::optional<SizeLabel> widthLabel;
  std::optional<SizeLabel> heightLabel;
  int32_t percent = 0;  // percentage mode: the percentage beside both sides
  // Set in the crop mode.
  std::optional<CropWindow> crop;

  // The size of the picture to make: width x height, each side kept within 1 .. kMaxPictureSide.
  QSize PictureSize() const;
  // The size asked for: width x height, each side at least 1 and as long as asked. What is judged
  // against the picture limits (PictureSizeLimit) and named where it goes beyond them: a side
  // beyond kMaxPictureSide is beyond a JPEG's side already.
  QSize AskedSize() const;
};

// The target size for a source of sourceWidth x sourceHeight pixels (both at least 1).
TargetSize ComputeTargetSize(const SizeSettings& settings, int32_t sourceWidth,
                             int32_t sourceHeight);

// Whether the target size one image stores can change the next image's: only in the landscape and
// portrait mode where one orientation's side is neither "W" nor "H", so that its images keep the
// size stored last, which the other orientation's images set.
bool SizePassesOn(const SizeSettings& settings);

// What keeps an output picture from being made.
enum class PictureLimit {
  JpegSide,  // a side longer than a JPEG is written with (kMaxJpegSide)
  Pixels,    // more pixels than a picture may have (Picture::kMaxPixels)
  Memory,    // within both, but its memory could not be had
};

// The limit an output picture of this size goes beyond, known from the size alone (never Memory);
// nullopt: it may be made and written.
std::optional<PictureLimit> PictureSizeLimit(QSize picture);

// The crop window for an output picture of target's size; the crop factor says how much of the
// source beyond the target's size along its longer side is taken in (0 none, 100 all of it).
CropWindow ComputeCropWindow(QSize target, int32_t sourceWidth, int32_t sourceHeight,
                             int32_t cropFactor);

}  // namespace engine
