#include "platform/formats/tiff/TiffJpegScans.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tiffread {
namespace {

enum class Scans { One, Several, Untold };

// A strip's segments before its first scan are its tables (a few hundred bytes, none when the
// tables are the file's); what does not reach its scan within so many segments and fill bytes, or
// within kHeaderBytes, is no strip an ordinary writer makes.
constexpr int kMaxSteps = 64;
constexpr int64_t kHeaderBytes = 16 << 10;
// What is read of a strip's start at first: its header, tables and all, in one read.
constexpr int64_t kFirstPiece = 1 << 10;

bool isFrame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
bool isProgressive(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

// The bytes of the strips' starts, read forward. What was read is kept while the next strip begins
// within it, so strips that follow one another are read once, however many; a strip elsewhere
// costs at most two reads: its first kFirstPiece bytes, then the rest of what its header may take.
class StripStarts {
public:
  explicit StripStarts(RegularFile& file) : file_(file), piece_(size_t(kHeaderBytes)) {}

  // The strip of `size` bytes at `start`, of which the first kHeaderBytes may be asked for.
  void Begin(int64_t start, int64_t size) {
    end_ = start + std::min(size, kHeaderBytes);
    loaded_ = false;
  }
  // The n bytes at `at` (n at most 16) of the strip begun; nullptr beyond its end or the file's.
  const uint8_t* At(int64_t at, int n) {
    if (at < 0 || at + n > end_) return nullptr;
    if (at < at_ || at + n > at_ + length_) {
      load(at, loaded_ ? end_ : std::min(end_, at + kFirstPiece));
      loaded_ = true;
      if (at + n > at_ + length_) return nullptr;
    }
    return piece_.data() + (at - at_);
  }

private:
  // Holds the bytes from `at` to `until`, reading only those not held yet.
  void load(int64_t at, int64_t until) {
    const int64_t kept = at >= at_ && at < at_ + length_ ? at_ + length_ - at : 0;
    if (kept > 0) std::memmove(piece_.data(), piece_.data() + (at - at_), size_t(kept));
    at_ = at;
    length_ = kept + file_.ReadAt(at + kept, piece_.data() + kept, until - at - kept);
  }

  RegularFile& file_;
  std::vector<uint8_t> piece_;
  int64_t at_ = 0;      // the file offset of piece_[0]
  int64_t length_ = 0;  // the bytes held
  int64_t end_ = 0;     // of the strip begun, as far as it is walked
  bool loaded_ = false; // something was read for the strip begun
};

// Walks the segments of a strip's start, by their headers, up to its first scan.
Scans scansOf(StripStarts& bytes, int64_t start) {
  const uint8_t* soi = bytes.At(start, 2);
  if (!soi || soi[0] != 0xFF || soi[1] != 0xD8) return Scans::Untold;
  int64_t at = start + 2;
  int components = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const uint8_t* h = bytes.At(at, 5);
    if (!h || h[0] != 0xFF) return Scans::Untold;
    if (h[1] == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    const int marker = h[1];
    if (marker == 0xDA) return components > 0 && h[4] >= components ? Scans::One : Scans::Several;
    if (isFrame(marker)) {
      if (isProgressive(marker)) return Scans::Several;
      const uint8_t* count = bytes.At(at + 9, 1);
      if (!count) return Scans::Untold;
      components = count[0];
    }
    at += 2 + (int64_t(h[2]) << 8 | h[3]);
  }
  return Scans::Untold;
}

}  // namespace

QString MultiScanJpegRefusal(TIFF* t, RegularFile& file) {
  const uint32_t count = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  StripStarts bytes(file);
  uint64_t lastStart = UINT64_MAX, lastSize = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t start = TIFFGetStrileOffset(t, i), size = TIFFGetStrileByteCount(t, i);
    if (start == lastStart && size == lastSize) continue;  // the same bytes as the strip before
    lastStart = start;
    lastSize = size;
    const int64_t at = int64_t(std::min<uint64_t>(start, uint64_t(file.Size())));
    bytes.Begin(at, int64_t(std::min<uint64_t>(size, kHeaderBytes)));
    switch (scansOf(bytes, at)) {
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
