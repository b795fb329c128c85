#include "platform/TiffJpegScans.h"

#include <algorithm>
#include <vector>

namespace tiffread {
namespace {

enum class Scans { One, Several, Untold };

// The segments before a strip's first scan are its tables (a few hundred bytes); what does not
// reach its scan within this many is no strip an ordinary writer makes.
constexpr int kMostSegments = 32;
constexpr tmsize_t kHeaderBytes = 16 << 10;

bool isFrame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
bool isProgressive(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

// Walks the segments of the stream's start up to its first scan.
Scans scansOf(const std::vector<uint8_t>& data, size_t size) {
  if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return Scans::Untold;
  size_t at = 2;
  int components = 0;
  for (int segment = 0; segment < kMostSegments; ++segment) {
    while (at + 1 < size && data[at] == 0xFF && data[at + 1] == 0xFF) ++at;  // fill bytes
    if (at + 4 >= size || data[at] != 0xFF) return Scans::Untold;
    const int marker = data[at + 1];
    const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    if (marker == 0xDA) return components > 0 && data[at + 4] >= components ? Scans::One : Scans::Several;
    if (isFrame(marker)) {
      if (isProgressive(marker)) return Scans::Several;
      if (at + 9 >= size) return Scans::Untold;
      components = data[at + 9];
    }
    at += 2 + length;
  }
  return Scans::Untold;
}

}  // namespace

QString MultiScanJpegRefusal(TIFF* t) {
  const bool tiled = TIFFIsTiled(t);
  const uint32_t count = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  std::vector<uint8_t> start(static_cast<size_t>(kHeaderBytes));
  for (uint32_t i = 0; i < count; ++i) {
    const tmsize_t read = tiled ? TIFFReadRawTile(t, i, start.data(), kHeaderBytes)
                                : TIFFReadRawStrip(t, i, start.data(), kHeaderBytes);
    switch (scansOf(start, size_t(std::max<tmsize_t>(read, 0)))) {
      case Scans::One: continue;
      case Scans::Several:
        return QStringLiteral("unsupported TIFF image (JPEG data decoded in several scans)");
      case Scans::Untold:
        return QStringLiteral("unsupported TIFF image (JPEG data whose scans cannot be told)");
    }
  }
  return QString();
}

}  // namespace tiffread
