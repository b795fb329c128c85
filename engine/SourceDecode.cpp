/*
 * Works out how few pixels of a source must be decoded for a given output, then reads the source
 * at that size or draws the output from it. Both readers take their least size from
 * SourceDecodeSize, which rests on MarginShare. Drawing tries the streamed road first and reads
 * the whole source only when no streamed result comes back and the admitted memory covers it.
 */
#include "engine/SourceDecode.h"

#include "engine/DrawingMemory.h"
#include "engine/OutputPicture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// kDecodeMargin times `part` of `whole`, as a share of `extent`: ceil(extent x kDecodeMargin x part / whole),
// kept within 1 .. extent.
int32_t MarginShare(int32_t extent, int32_t part, int32_t whole) {
  if (whole < 1) return extent;
  // For a source 4000 wide, an output 800 wide and a crop window 2000 wide this gives 4000 x 2 x
  // 800 / 2000 = 3200, at which the window itself is 1600 wide, twice the output.
  const double share = std::ceil(static_cast<double>(extent) * kDecodeMargin * part / whole);
  return static_cast<int32_t>(std::clamp(share, 1.0, static_cast<double>(std::max(extent, 1))));
}

}  // namespace

QSize WholePictureDecodeSize(QSize picture, QSize output) {
  return QSize(MarginShare(picture.width(), output.width(), picture.width()),
               MarginShare(picture.height(), output.height(), picture.height()));
}

QSize SourceDecodeSize(const TargetSize& size, int32_t sourceWidth, int32_t sourceHeight) {
  const QSize out = size.PictureSize();
  if (!size.crop) return WholePictureDecodeSize(QSize(sourceWidth, sourceHeight), out);
  if (size.crop->width > sourceWidth || size.crop->height > sourceHeight)
    return QSize(sourceWidth, sourceHeight);
  return QSize(MarginShare(sourceWidth, out.width(), size.crop->width),
               MarginShare(sourceHeight, out.height(), size.crop->height));
}

ImageReadResult ReadSourceForOutput(const QString& path, const TargetSize& size,
                                    const ImageInfo& info) {
  const QSize least = SourceDecodeSize(size, info.width, info.height);
  return ReadImageScaled(path, least.width(), least.height(), kJpegScales);
}

SourceOutput DrawOutputFromSource(const QString& path, const TargetSize& size, const ImageInfo& info,
                                  int64_t admittedBytes) {
  const QSize least = SourceDecodeSize(size, info.width, info.height);
  const QSize full(info.width, info.height);
  SourceOutput changed;
  changed.changed = true;
  const std::optional<ImageReadResult> streamed =
      ReadImageResampled(path, least.width(), least.height(), kJpegScales,
                         SourceRectForOutput(size, full, 1.0), size.PictureSize(), &info);
  if (streamed) {
    // A streamed result is final, even a failed one; only nullopt goes on to the whole read below.
    if (streamed->changed) return changed;
    if (!streamed->ok()) return SourceOutput{nullptr, true, streamed->reason};
    return SourceOutput{streamed->picture, false, QString()};
  }
  const int64_t whole = DecodingBytes(info, size, DecodeRoad::Whole);
  // Checked before anything is decoded, so a refusal costs no picture memory. The caller gets no
  // picture, but neither unreadable nor changed is set.
  if (whole > admittedBytes) {
    SourceOutput more;
    more.needsBytes = whole;
    return more;
  }
  const ImageReadResult read =
      ReadImageScaled(path, least.width(), least.height(), kJpegScales, &info);
  if (read.changed) return changed;
  if (!read.ok()) return SourceOutput{nullptr, true, read.reason};
  return SourceOutput{RenderOutputPicture(read, full, size), false, QString()};
}

}  // namespace engine
