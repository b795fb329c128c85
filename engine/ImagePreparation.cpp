#include "engine/ImagePreparation.h"

#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "platform/FolderItem.h"
#include "platform/ImageReaderJpeg.h"
#include "platform/JpegExport.h"

namespace engine {

namespace {

int64_t PixelBytes(int64_t width, int64_t height) { return width * height * 4; }

}  // namespace

PreparedImage JudgeImage(const QString& path, const LimitSettings& limits,
                         const SizeSettings& size) {
  PreparedImage image;
  const FolderItem source = GetFolderItem(path);
  if (source.IsNil()) {
    image.unreadable = true;
    image.error = QStringLiteral("the file does not exist");
    return image;
  }
  image.info = ReadImageInfo(source.AbsolutePath());
  if (!image.info.ok() || image.info.width < 1 || image.info.height < 1) {
    image.unreadable = true;
    image.error = image.info.ok() ? QStringLiteral("the image has no pixels") : image.info.reason;
    return image;
  }
  image.fileLength = source.Length();
  image.dates = SourceDates{source.CreationDate(), source.ModificationDate()};
  const FileDates dates{[&image] { return image.dates.creation; },
                        [&image] { return image.dates.modification; }};
  image.skip = ApplyLimitFilter(limits, image.info.width, image.info.height, dates);
  if (!image.skip) image.size = ComputeTargetSize(size, image.info.width, image.info.height);
  return image;
}

int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size) {
  const QSize least = SourceDecodeSize(size, info.width, info.height);
  int64_t decoded = 0;
  if (info.format == QLatin1String("jpeg")) {
    const int eighths = jpegread::ScaleInEighths(info.width, info.height, least.width(),
                                                 least.height(), jpegread::Steps::Eighths);
    auto side = [eighths](int64_t s) { return (s * eighths + 7) / 8; };
    decoded = PixelBytes(side(info.width), side(info.height));
    if (info.orientation != 1) decoded *= 2;  // turned upright into a second picture
    // Every coefficient of the whole picture: two bytes a sample, three samples a pixel at most.
    if (info.progressive) decoded += int64_t(info.width) * info.height * 6;
  } else if (info.format == QLatin1String("psd")) {
    // Read whole: the picture; with transparency its mask and the premultiplied copy drawn.
    decoded = PixelBytes(info.width, info.height) * (info.alpha ? 3 : 1);
  } else {
    // PNG and TIFF rows stream into the resampler: the reader's buffers (or an interlaced PNG's
    // whole picture), the resampler's rows, and the copies a turn or transparency takes.
    decoded = ResampledReadBytes(info, size.PictureSize());
  }
  const QSize out = size.PictureSize();
  const int64_t output = PixelBytes(out.width(), out.height());
  return decoded + 2 * output + output;  // the output, its turned copy, and the JPEG at most
}

int64_t HeldBytes(const PreparedImage& image) {
  const int64_t output = image.output ? PixelBytes(image.output->Width(), image.output->Height()) : 0;
  return output + image.jpeg.size();
}

void DrawImage(const QString& path, PreparedImage& image, const PreparationSettings& settings,
               const std::function<bool()>& cancelled, std::mutex& stamping) {
  SourceOutput drawn = DrawOutputFromSource(path, image.size, image.info);
  if (drawn.unreadable) {
    image.unreadable = true;
    image.error = drawn.reason;
    return;
  }
  if (cancelled()) return;
  PicturePtr picture = std::move(drawn.picture);
  if (!picture) {
    image.tooLarge = true;
    return;
  }
  if (NormalizedRotation(settings.rotation) != 0)
    picture = RotateOutputPicture(picture, settings.rotation);
  ApplyOutputResolution(*picture, settings.resolution);
  if (settings.stamp && !cancelled()) {
    std::lock_guard lock(stamping);
    settings.stamp->Apply(*picture);
  }
  if (cancelled()) return;
  image.jpeg = EncodeJpeg(*picture, ExporterQuality(settings.quality));
  image.output = std::move(picture);
}

}  // namespace engine
