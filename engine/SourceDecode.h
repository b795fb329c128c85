#pragma once
// Reading a source image only as large as its output needs: a JPEG is decoded by the decoder's
// DCT scaling at the smallest scale N/8 that still gives at least twice the output's pixels each
// way, and the resampler's Lanczos filter makes the exact output from that. The margin keeps what
// the DCT scaling loses beyond the frequencies the output keeps, so the output is as from the full
// picture; a 12-megapixel photo bound for 1024 pixels is never decoded whole. Where it can, the
// decoder feeds its rows straight to the resampler, so not even the reduced picture is held.
#include "engine/TargetSize.h"
#include "platform/ImageReader.h"

#include <QSize>

namespace engine {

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
// source read whole.
struct SourceOutput {
  PicturePtr picture;  // nullptr: unreadable (reason), or an output too large to be made
  bool unreadable = false;
  QString reason;
};
SourceOutput DrawOutputFromSource(const QString& path, const TargetSize& size,
                                  const ImageInfo& info);

}  // namespace engine
