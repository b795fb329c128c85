// What DrawingBytes counts for a PNG, TIFF or PSD against what drawing it really takes, measured in a
// child process: the peak stays within the count, and (but for an interlaced PNG, which the format
// makes whole) far below the decoded picture, which is never held.
#include "engine/ImagePreparation.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace testsupport;

namespace {

struct File {
  const char* name;
  std::function<void(const QString&, const QImage&)> write;
  bool whole = false;  // the reader holds the whole picture
};

std::function<void(const QString&, const QImage&)> png(PngOptions o) {
  return [o](const QString& path, const QImage& image) { WritePngFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> tiff(TiffOptions o) {
  return [o](const QString& path, const QImage& image) { WriteTiffFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> psd(PsdOptions o) {
  return [o](const QString& path, const QImage& image) { WritePsd(path, image, o); };
}

}  // namespace

TEST(DrawingMemory, APngTiffOrPsdTakesNoMoreThanItsCountAndNeverItsWholePicture) {
  TempDir dir;
  using C = TiffCompression;
  const File files[] = {
      {"rgb.png", png({})},
      {"rgba16.png", png({.colour = PngColour::Rgba, .depth = 16})},
      {"palette.png", png({.colour = PngColour::Palette, .transparentColour = true})},
      {"interlaced.png", png({.colour = PngColour::Rgba, .interlaced = true}), true},
      {"lzw.tif", tiff({.compression = C::Lzw})},
      {"one-strip.tif", tiff({.compression = C::Deflate, .rowsPerStrip = 1 << 20})},
      {"rgba16.tif", tiff({.bits = 16, .alpha = true})},
      {"tiled.tif", tiff({.compression = C::Lzw, .alpha = true, .tiled = true})},
      {"turned.tif", tiff({.compression = C::PackBits, .orientation = 6})},
      {"planes.tif", tiff({.separatePlanes = true})},
      {"rgb-rle.psd", psd({.rle = true})},
      {"cmyk-alpha-16.psd", psd({.depth = 16, .mode = PsdMode::Cmyk, .alpha = true})},
  };
  PreparationSettings settings;
  settings.size.sizeMode = "4";
  settings.size.longestSide = 512;
  const QImage picture = RampImage(2600, 1700, true);
  const int64_t wholePicture = int64_t(picture.width()) * picture.height() * 4;
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    const QString path = dir.qpath() + "/" + file.name;
    file.write(path, picture);
    const PreparedImage judged = JudgeImage(path, settings.limits, settings.size);
    ASSERT_TRUE(NeedsDrawing(judged)) << judged.error.toStdString();
    const int64_t counted = DrawingBytes(judged.info, judged.size);
    const ChildCost cost = MeasuredInChild([&] {
      PreparedImage image = judged;
      std::mutex stamping;
      DrawImage(path, image, settings, [] { return false; }, stamping);
      return std::string(image.output ? "drawn" : "not drawn: ") + image.error.toStdString();
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, "drawn");
    // Beside the libraries' first use (tables, fonts), a few megabytes.
    EXPECT_LE(cost.memoryGrowth, MemoryBound(counted + (8 << 20))) << counted;
    if (!file.whole) {
      EXPECT_LT(cost.memoryGrowth, MemoryBound(wholePicture / 2));
    }
  }
}
