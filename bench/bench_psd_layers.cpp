// What the PSD reader costs beside a merged image of zeros, where the layers decide what the file is
// read as: a file of many small layers, each with many small blocks of extra data, read as a job
// reads it (its header, then its rows). Prints the file's size, what it is read as, the time taken
// and the read calls made (the process's own count, /proc/self/io), header and rows apart.
//   bench_psd_layers [LAYERS [BLOCKS]]   (32766 layers of 50 blocks by default: a file of about 35 MB)
#include "platform/formats/ImageReader.h"
#include "platform/picture/Picture.h"
#include "support/ImageFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

// The read calls this process has made so far.
long long readCalls() {
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// One pixel of black on a canvas of one pixel, opaque at the bottom and with its transparency above
// it, each layer's extra data `blocks` Unicode names of a few characters: the layers make the
// merged image's black, and every layer is looked at.
QByteArray manyLayers(int layers, int blocks) {
  QImage black(1, 1, QImage::Format_RGB32);
  black.fill(Qt::black);
  testsupport::PsdLayer layer{.image = black};
  const QByteArray name("\0\0\0\2\0a\0b\0\0", 12);
  for (int b = 0; b < blocks; ++b) layer.blocks.push_back({"luni", name});
  testsupport::PsdOptions options{.rle = true, .markResources = {1026, 1072}};
  options.layerStack.assign(size_t(layers), layer);
  options.layerStack.front().opaque = true;
  return testsupport::MakePsd(black, options);
}

struct Measured {
  QString outcome;
  double seconds = 0;
  long long reads = 0;
};

template <typename Read>
Measured measure(Read read) {
  Measured m;
  const long long before = readCalls();
  const auto start = std::chrono::steady_clock::now();
  m.outcome = read();
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.reads = readCalls() - before;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int layers = argc > 1 ? std::atoi(argv[1]) : 32766;
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 50;
  QTemporaryDir dir;
  const QString file = dir.path() + "/layers.psd";
  const QByteArray bytes = manyLayers(layers, blocks);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return 1;
  out.close();
  std::printf("%d layers of %d blocks, a merged image of zeros: %.1f MB\n", layers, blocks, bytes.size() / 1e6);
  const Measured header = measure([&] {
    const ImageInfo info = ReadImageInfo(file);
    return info.ok() ? QString("%1 x %2").arg(info.width).arg(info.height) : "refused: " + info.reason;
  });
  const Measured rows = measure([&] {
    const ImageReadResult read = ReadImage(file);
    if (!read.ok()) return "refused: " + read.reason;
    const QRgb p = read.picture->Image().pixel(0, 0);
    return QString("read, its first pixel %1 %2 %3").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
  });
  for (const auto& [what, m] : {std::pair{"header", header}, std::pair{"whole", rows}})
    std::printf("%-7s %-40s %8.2f s %10lld read calls\n", what, qPrintable(m.outcome), m.seconds, m.reads);
  std::printf("both    %49.2f s %10lld read calls\n", header.seconds + rows.seconds, header.reads + rows.reads);
  return 0;
}
