/*
 * Carries one image from its path to a finished JPEG in memory, with a PreparedImage as the state
 * passed between the steps. JudgeImage fills it from the header and dates and stops at the first
 * reason not to go on. DrawImage then relies on that size and header, so it must follow a
 * judgement that NeedsDrawing accepts. Failures of the image are written into the struct, while a
 * Redraw is returned only when the drawing has to be admitted or judged again.
 */
#include "engine/ImagePreparation.h"

#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "platform/files/FolderItem.h"
#include "platform/files/RegularFile.h"
#include "platform/formats/jpeg/JpegExport.h"

#include <cerrno>

namespace engine {

namespace {

// The parameters are 64-bit so the product is too: 40000 x 30000 pixels take 4,800,000,000 bytes,
// beyond 32 bits.
int64_t PixelBytes(int64_t width, int64_t height) { return width * height * 4; }

int64_t StampBytes(const TargetSize& size, const PreparationSettings& settings) {
  return settings.stamp ? settings.stamp->ImageStampBytes(size.PictureSize()) : 0;
}

}  // namespace

PreparedImage JudgeImage(const QString& path, const LimitSettings& limits,
                         const SizeSettings& size) {
  PreparedImage image;
  const FolderItem source = GetFolderItem(path);
  if (source.IsNil()) {
    image.unreadable = true;
    image.error = FileErrorReason(ENOENT);
    return image;
  }
  image.info = ReadImageInfo(source.AbsolutePath());
  // A header can read well and still give a side of 0; the reader then has no reason to offer, so
  // one is supplied here.
  if (!image.info.ok() || image.info.width < 1 || image.info.height < 1) {
    image.unreadable = true;
    image.error = image.info.ok() ? QStringLiteral("the image has no pixels") : image.info.reason;
    return image;
  }
  image.fileLength = source.Length();
  image.dates = SourceDates{source.CreationDate(), source.ModificationTime()};
  // Both callbacks refer to the local image, so they must not outlive this call. The filter runs
  // them only for date rules.
  const FileDates dates{[&image] { return image.dates.creation; },
                        [&image] { return image.dates.ModificationDate(); }};
  image.skip = ApplyLimitFilter(limits, image.info.width, image.info.height, dates);
  if (image.skip) return image;
  image.size = ComputeTargetSize(size, image.info.width, image.info.height);
  image.tooLarge = PictureSizeLimit(image.size.AskedSize());
  return image;
}

int64_t PreparationBytes(const ImageInfo& info, const TargetSize& size,
                         const PreparationSettings& settings, DecodeRoad road) {
  // Rotation is normalized just as in DrawImage, so the turn is counted exactly when it will
  // happen.
  const OutputFinish finish{NormalizedRotation(settings.rotation) != 0, settings.quality};
  return DrawingBytes(info, size, road, finish) + StampBytes(size, settings);
}

int64_t PreparationBytes(const ImageInfo& info, const TargetSize& size,
                         const PreparationSettings& settings) {
  return PreparationBytes(info, size, settings, UsualRoad(info));
}

int64_t HeldBytes(const PreparedImage& image) {
  const int64_t output = image.output ? PixelBytes(image.output->Width(), image.output->Height()) : 0;
  return output + image.jpeg.size();
}

std::optional<Redraw> DrawImage(const QString& path, PreparedImage& image,
                                const PreparationSettings& settings,
                                const std::function<bool()>& cancelled, std::mutex& stamping,
                                int64_t admittedBytes) {
  const int64_t stamp = StampBytes(image.size, settings);
  // The stamp's share is held back from the decoder: of 100 MB admitted with 20 MB for the stamp,
  // drawing may use 80 MB.
  SourceOutput drawn = DrawOutputFromSource(path, image.size, image.info, admittedBytes - stamp);
  if (drawn.needsBytes > 0)
    return Redraw{Redraw::MoreMemory, PreparationBytes(image.info, image.size, settings, DecodeRoad::Whole)};
  if (drawn.changed) return Redraw{Redraw::FileChanged};
  if (drawn.unreadable) {
    image.unreadable = true;
    image.error = drawn.reason;
    return std::nullopt;
  }
  if (cancelled()) return std::nullopt;
  PicturePtr picture = std::move(drawn.picture);
  // No picture, though the source was readable and unchanged, is taken as a lack of memory.
  if (!picture) {
    image.tooLarge = PictureLimit::Memory;
    return std::nullopt;
  }
  // Turning comes before stamping, so the watermark is not turned with the picture.
  if (NormalizedRotation(settings.rotation) != 0)
    picture = RotateOutputPicture(picture, settings.rotation);
  ApplyOutputResolution(*picture, settings.resolution);
  if (settings.stamp && !cancelled()) {
    // The lock covers the stamping alone; turning and encoding can overlap between threads.
    std::lock_guard lock(stamping);
    settings.stamp->Apply(*picture);
  }
  if (cancelled()) return std::nullopt;
  image.jpeg = EncodeJpeg(*picture, settings.quality);
  // Output and JPEG are set only at the end, so a cancelled drawing leaves both empty although it
  // also returns nullopt.
  image.output = std::move(picture);
  return std::nullopt;
}

// An image refused as too large still passes its size on, because tooLarge is not tested here.
QSize StoredAfter(const PreparedImage& image, QSize storedBefore) {
  const bool sized = !image.unreadable && !image.skip && image.size.modeKnown;
  return sized ? QSize(image.size.width, image.size.height) : storedBefore;
}

}  // namespace engine
