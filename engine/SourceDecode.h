#pragma once
// Reading a source image only as large as its output needs: a JPEG is decoded by the decoder's
// DCT scaling at the smallest of 1/8, 1/4, 1/2 and 1 that still gives at least twice the output's
// pixels each way, and the resampler's Lanczos filter makes the exact output from that. The margin
// keeps what the DCT scaling loses beyond the frequencies the output keeps, so the output is as
// from the full picture; a 12-megapixel photo bound for 1024 pixels is never decoded whole. Where
// it can, the decoder feeds its rows straight to the resampler, so not even the reduced picture is
// held.
#include "engine/TargetSize.h"
#include "platform/formats/ImageReader.h"

#include <QSize>
#include <cstdint>

namespace engine {

// The decoder's scales used. libjpeg-turbo's 1/8, 1/4 and 1/2 inverse DCTs are vectorised like
// the full one; 3/8, 5/8, 6/8 and 7/8 are plain C and take up to twice the full decode's time, and
// at 6/8 and 7/8 they enlarge subsampled colour with a 12- or 14-point transform that loses detail
// a full decode keeps.
inline constexpr JpegScales kJpegScales = JpegScales::PowersOfTwo;
// How many decoded pixels each way an output pixel needs at least. Measured on real photos
// (bench_engine --scales): from twice the output on, every scale gives at least vipsthumbnail's
// PSNR; below it the DCT scaling loses 2.5 dB (1.75 to 2 times) to 8 dB (1.25 to 1.5 times),
// though 1/2 takes only 0.64 of the full decode's time.
inline constexpr double kDecodeMargin = 2.0;

// The least decoded size of a whole picture drawn onto `output` pixels: kDecodeMargin times the
// output each way, at most the whole picture.
QSize WholePictureDecodeSize(QSize picture, QSize output);

// The least decoded size of a sourceWidth x sourceHeight image for the output of `size`: twice
// the output each way, at most the whole source. In the crop mode the crop window
// must reach that; a crop window reaching beyond the source takes the whole source, so that
// the part of the output the source does not cover stays exactly as from the full picture.
QSize SourceDecodeSize(const TargetSize& size, int32_t sourceWidth, int32_t sourceHeight);

// The source picture for an output of `size`, decoded at the scale SourceDecodeSize allows
// (ImageReadResult::scale tells which).
ImageReadResult ReadSourceForOutput(const QString& path, const TargetSize& size,
                                    const ImageInfo& info);

// The output picture of `size` drawn from the file, as RenderOutputPicture draws it from
// ReadSourceForOutput's picture: streamed from the decoder where the reader can, else from the
// source read whole. `info` is the header the image was judged by, and `admittedBytes` the memory
// counted for it (DrawingMemory.h): a file that now has another header, or that must be read whole
// when less was counted, is not drawn; the result says so.
struct SourceOutput {
  PicturePtr picture;  // nullptr: unreadable (reason), or an output too large to be made
  bool unreadable = false;
  QString reason;
  bool changed = false;    // the file's header is no longer `info`
  int64_t needsBytes = 0;  // above 0: drawing from the file read whole takes this much
                           // (DecodingBytes), more than admitted
};
SourceOutput DrawOutputFromSource(const QString& path, const TargetSize& size, const ImageInfo& info,
                                  int64_t admittedBytes = INT64_MAX);

}  // namespace engine
