// Timings of the picture work one image of a job does: reading a 12-megapixel JPEG (whole and
// with reduced decoding), reading its header, scaling it to about 1 megapixel and writing that;
// reading 24-megapixel TIFFs in strips, tiles and planes, and transparent PSDs; and judging crafted files whose readers
// walk what they do not use by its headers.
// Prints milliseconds (the best of a few runs, on one core).
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/Picture.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <limits>

namespace {

double bestOf(int runs, const std::function<void()>& work) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

// A photo-like 4000 x 3000 picture: smooth gradients with some fine detail.
PicturePtr photo() {
  PicturePtr p = NewPicture(4000, 3000);
  QImage& image = p->Image();
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = qRgb((x / 16) & 255, (y / 12) & 255, ((x ^ y) & 31) * 4 + 64);
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const QString source = dir.filePath("source.jpg");
  const QString output = dir.filePath("output.jpg");

  PicturePtr big = photo();
  std::printf("write 12 MP JPEG (quality 80):     %7.1f ms\n",
              bestOf(3, [&] { SaveJpeg(*big, source, 80); }));
  std::printf("read header:                       %7.3f ms\n",
              bestOf(5, [&] { ReadImageInfo(source); }));
  std::printf("read 12 MP JPEG:                   %7.1f ms\n", bestOf(3, [&] { ReadImage(source); }));
  std::printf("read 12 MP JPEG at >= 1155 x 866:  %7.1f ms\n",
              bestOf(3, [&] { ReadImageScaled(source, 1155, 866); }));
  PicturePtr small = NewPicture(1155, 866);
  std::printf("scale 4000 x 3000 -> 1155 x 866:   %7.1f ms\n", bestOf(5, [&] {
                small->Graphics().DrawPicture(big, 0, 0, 1155, 866, 0, 0, 4000, 3000);
              }));
  PicturePtr half = ReadImageScaled(source, 1155, 866);
  std::printf("scale 2000 x 1500 -> 1155 x 866:   %7.1f ms\n", bestOf(5, [&] {
                small->Graphics().DrawPicture(half, 0, 0, 1155, 866, 0, 0, half->Width(), half->Height());
              }));
  std::printf("write 1 MP JPEG (quality 80):      %7.1f ms\n",
              bestOf(5, [&] { SaveJpeg(*small, output, 80); }));

  using namespace testsupport;
  const QImage tiffPicture = RampImage(6000, 4000, false);
  using C = TiffCompression;
  const struct {
    const char* name;
    TiffOptions options;
  } tiffs[] = {
      {"strips, uncompressed", {}},
      {"strips, LZW", {.compression = C::Lzw}},
      {"strips, deflate", {.compression = C::Deflate}},
      {"tiles of 256, deflate", {.compression = C::Deflate, .tiled = true, .tileSide = 256}},
      {"tiles of 256, uncompressed", {.tiled = true, .tileSide = 256}},
      {"planes, LZW", {.compression = C::Lzw, .separatePlanes = true}},
      {"16-bit strips, deflate", {.compression = C::Deflate, .bits = 16}},
  };
  for (const auto& t : tiffs) {
    const QString file = dir.filePath("big.tif");
    WriteTiffFile(file, tiffPicture, t.options);
    std::printf("read 24 MP TIFF, %-26s %7.1f ms\n", (std::string(t.name) + ":").c_str(),
                bestOf(3, [&] { ReadImage(file); }));
  }
  // A transparent merged image: its colours are looked at first, a pass over its rows that a
  // composition over white (as Photoshop's) makes whole and straight colours (as ImageMagick's)
  // end early, unless the writer's marks say straight (ImageMagick's resolution alone): then none.
  const QImage clear = RampImage(6000, 4000, true);
  const struct {
    const char* name;
    PsdOptions options;
  } psds[] = {
      {"Photoshop's", {.rle = true, .alpha = true, .realMergedData = 1}},
      {"no marks, composed", {.rle = true, .alpha = true}},
      {"no marks, straight", {.rle = true, .alpha = true, .straight = true}},
      {"ImageMagick's", {.rle = true, .dpi = 72, .alpha = true, .straight = true}},
  };
  for (const auto& p : psds) {
    const QString file = dir.filePath("big.psd");
    WritePsd(file, clear, p.options);
    std::printf("read 24 MP RGBA PSD, %-22s %7.1f ms\n", (std::string(p.name) + ":").c_str(),
                bestOf(3, [&] { ReadImage(file); }));
  }
  const QString chunks = dir.filePath("chunks.png"), tiles = dir.filePath("tiles.tif"),
                resource = dir.filePath("resource.psd");
  WriteBytes(chunks, PngWithEmptyChunks(FlatPng(64, 48, 2, 8, QByteArray("\x28\x50\x78", 3)), 5'000'000));
  WriteBytes(tiles, TiledJpegTiff(16, 1024, 1024, {FlatJpeg(16, 16)}));
  WriteSparse(resource, PsdWithLargeResource(MakePsd(QuadrantImage(64, 64), {.dpi = 300}), 60 << 20));
  std::printf("judge PNG of 5,000,000 empty chunks: %7.1f ms\n", bestOf(3, [&] { ReadImageInfo(chunks); }));
  std::printf("judge TIFF of a million JPEG tiles:  %7.1f ms\n", bestOf(3, [&] { ReadImageInfo(tiles); }));
  std::printf("judge PSD with a resource of 60 MB:  %7.3f ms\n", bestOf(5, [&] { ReadImageInfo(resource); }));
  return 0;
}
