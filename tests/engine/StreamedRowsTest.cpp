// The output drawn from a PNG or TIFF whose rows stream into the resampler against the output
// drawn from the same file read whole: the very same pixels for every kind of file, crop and
// scale; turned, within the level or two a mirrored weight may round apart.
#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "support/ColourFixtures.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"
#include "tests/engine/TargetSizes.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace testsupport;
using enginetest::Cropped;
using enginetest::Plain;

namespace {

// One kind of source file. The write function already holds the format options; alpha picks the
// test picture and orientation picks the allowed difference. Nothing ties these two to the options
// inside write, so a new entry must state them in both places.
struct File {
  const char* name;
  std::function<void(const QString&, const QImage&)> write;
  bool alpha = false;
  int orientation = 1;
};

// The options are captured by value, so the writer stays usable after the table entry that built
// it is gone.
std::function<void(const QString&, const QImage&)> png(PngOptions o) {
  return [o](const QString& path, const QImage& image) { WritePngFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> tiff(TiffOptions o) {
  return [o](const QString& path, const QImage& image) { WriteTiffFile(path, image, o); };
}

// Outputs as parts of the upright source: reductions, the same size, an enlargement, and crop
// windows inside the source, off its centre by a pixel, and beyond it.
std::vector<TargetSize> outputsFor(QSize s) {
  const int w = s.width(), h = s.height();
  // The + 1 keeps a reduced side from reaching 0 in the integer division. An upright 203 x 151
  // source gives plain outputs of 146 x 108, 68 x 51, 16 x 9, 203 x 151 and 304 x 226, then crop
  // windows of 121 x 90, 200 x 149 and 253 x 226, the last one larger than the source on both
  // sides.
  return {Plain(w * 5 / 7 + 1, h * 5 / 7 + 1), Plain(w / 3 + 1, h / 3 + 1),
          Plain(w / 13 + 1, h / 17 + 1),       Plain(w, h),
          Plain(w * 3 / 2, h * 3 / 2),         Cropped(w / 4 + 1, h / 4 + 1, w * 3 / 5, h * 3 / 5),
          Cropped(w / 5 + 1, h / 5 + 1, w - 3, h - 2), Cropped(w / 2, h / 2, w * 5 / 4, h * 3 / 2)};
}

// The upright size from info goes along with the read picture, because crop windows are given in
// pixels of the full source. A failed read gives null, which the caller asserts against.
PicturePtr drawnFromWhole(const QString& path, const TargetSize& size, const ImageInfo& info) {
  const ImageReadResult read = ReadSourceForOutput(path, size, info);
  if (!read.ok()) return nullptr;
  return RenderOutputPicture(read, QSize(info.width, info.height), size);
}

}  // namespace

TEST(StreamedRows, AgreeWithTheWholePictureForEveryKindTurnCropAndScale) {
  TempDir dir;
  using C = TiffCompression;
  std::vector<File> files = {
      {"rgb.png", png({})},
      {"rgba.png", png({.colour = PngColour::Rgba}), true},
      {"rgb16-adobe.png", png({.depth = 16, .iccProfile = AdobeRgbProfile()})},
      {"rgba16.png", png({.colour = PngColour::Rgba, .depth = 16}), true},
      {"grey.png", png({.colour = PngColour::Grey})},
      {"palette.png", png({.colour = PngColour::Palette, .transparentColour = true}), true},
      {"interlaced.png", png({.colour = PngColour::Rgba, .interlaced = true}), true},
      {"gamma.png", png({.gamma = 1.0})},
      {"none.tif", tiff({})},
      {"lzw-adobe.tif", tiff({.compression = C::Lzw, .iccProfile = AdobeRgbProfile()})},
      {"deflate.tif", tiff({.compression = C::Deflate})},
      {"tiled.tif", tiff({.tiled = true})},
      {"tiled-alpha.tif", tiff({.compression = C::Lzw, .alpha = true, .tiled = true}), true},
      {"rgb16.tif", tiff({.bits = 16})},
      {"rgba.tif", tiff({.alpha = true}), true},
      {"cmyk.tif", tiff({.colour = TiffColour::Cmyk})},
      {"cmyk-printer-planes.tif", tiff({.colour = TiffColour::Cmyk, .alpha = true, .separatePlanes = true,
                                       .iccProfile = PrinterCmykProfile()}), true},
      {"cmyk16-printer.tif", tiff({.compression = C::Lzw, .colour = TiffColour::Cmyk, .bits = 16,
                                   .iccProfile = PrinterCmykProfile()})},
      {"grey16-profile.png", png({.colour = PngColour::GreyAlpha, .depth = 16, .iccProfile = GreyProfile(1.0)}), true},
      {"prophoto.png", png({.iccProfile = ProPhotoProfile()})},
  };
  // The names repeat from turn to turn. That works because each file is written, read and compared
  // before the next entry writes to the same path.
  for (int orientation = 2; orientation <= 8; ++orientation) {
    files.push_back({"turned.tif", tiff({.compression = C::Deflate, .orientation = orientation}), false, orientation});
    files.push_back({"turned-alpha.png", png({.colour = PngColour::Rgba, .orientation = orientation}), true, orientation});
  }
  for (const File& file : files) {
    const QString path = dir.qpath() + "/" + file.name;
    file.write(path, RampImage(203, 151, file.alpha));
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_TRUE(info.ok()) << file.name;
    for (const TargetSize& size : outputsFor(QSize(info.width, info.height))) {
      SCOPED_TRACE(testing::Message() << file.name << " turned " << file.orientation << ": " << size.width
                                      << " x " << size.height << (size.crop ? " cropped" : ""));
      // Asking the reader directly makes a file it declines to stream fail at the assert, as an
      // empty optional. The source rectangle is taken at scale 1.0, in full-size pixels.
      const std::optional<ImageReadResult> streamed = ReadImageResampled(
          path, 0, 0, JpegScales::Eighths, SourceRectForOutput(size, QSize(info.width, info.height), 1.0),
          size.PictureSize());
      ASSERT_TRUE(streamed && streamed->ok());
      const PicturePtr whole = drawnFromWhole(path, size, info);
      ASSERT_TRUE(whole);
      const int difference = LargestChannelDifference(streamed->picture->Image(), whole->Image());
      // Without this lower bound a negative result would pass the upper one.
      EXPECT_GE(difference, 0);
      EXPECT_LE(difference, file.orientation > 1 ? 2 : 0);
      // The way the job draws it takes the same road.
      const SourceOutput drawn = DrawOutputFromSource(path, size, info);
      // No allowance for a turn here: both pictures come from the same streaming, so even a turned
      // file must match exactly.
      ASSERT_TRUE(drawn.picture);
      EXPECT_EQ(LargestChannelDifference(drawn.picture->Image(), streamed->picture->Image()), 0);
    }
  }
}
