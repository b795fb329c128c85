#include "platform/formats/psd/PsdReader.h"

#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/psd/PsdInput.h"
#include "platform/formats/psd/PsdLayerSection.h"
#include "platform/formats/psd/PsdLayersPicture.h"
#include "platform/formats/psd/PsdWriterMarks.h"
#include "platform/formats/psd/PsdUniformSamples.h"
#include "platform/picture/ImageColour.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace psd {
namespace {

enum Mode { kGrayscale = 1, kRgb = 3, kCmyk = 4 };
// Colour profiles take a few hundred kilobytes at most; a larger one is passed over unread, as in
// the other formats.
constexpr quint32 kMaxProfileBytes = 16u << 20;
// How much of the writer's name in the version info is looked at: "Adobe Photoshop" is 15
// characters. The version info's data: a 4-byte version, then whether the image data is the real
// merged image (1) or a stand-in (0), as a file saved without "Maximize Compatibility" holds, then
// the writer's name (a count of UTF-16 characters, then the characters).
constexpr int kWriterNameChars = 64;
// What a file that holds no merged image is refused with. One saved without "Maximize
// Compatibility" says so in its version info.
const char* const kNoMergedImage =
    "unsupported Photoshop file (it holds no merged image: saved without \"Maximize Compatibility\")";
// Another's merged image is what a writer that kept only the layers leaves (all zeros, or ag-psd's
// rich black in CMYK), and neither does the file vouch for it nor are its layers seen to make what
// it shows.
const char* const kOnlyLayers =
    "unsupported Photoshop file (its merged image may be a blank stand-in for its layers, which are not composited)";

QString modeName(int mode) {
  switch (mode) {
    case 0: return "Bitmap";
    case 1: return "Grayscale";
    case 2: return "Indexed";
    case 3: return "RGB";
    case 4: return "CMYK";
    case 7: return "Multichannel";
    case 8: return "Duotone";
    case 9: return "Lab";
    default: return "unknown";
  }
}

// The writer's name in the start of the version info's data, as far as it holds it.
QString writerName(const QByteArray& info) {
  if (info.size() < 9) return QString();
  const auto* p = reinterpret_cast<const uchar*>(info.constData());
  const quint32 chars = quint32(p[5]) << 24 | p[6] << 16 | p[7] << 8 | p[8];
  QString name;
  for (qsizetype at = 9; at + 1 < info.size() && quint32(name.size()) < chars; at += 2)
    name += QChar(char16_t(p[at] << 8 | p[at + 1]));
  return name;
}

struct Layout {
  int version = 1;
  int channels = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  int mode = 0;
  int dpiX = 0;
  int dpiY = 0;
  qint64 profileAt = 0;  // where the colour profile lies in the file, and its size; 0: none
  quint32 profileBytes = 0;
  LayerSection section;
  WriterMarks marks;
  // The merged image as read: its colour channels, the channels read (with transparency, the
  // first extra one too), raw (0) or RLE (1), and the bytes of a row of one channel.
  int colourChannels = 0;
  int used = 0;
  bool alpha = false;
  int compression = 0;
  qint64 rowBytes = 0;
};

QString readLayout(Input& in, Layout& l) {
  if (in.bytes(4) != "8BPS") return "not a Photoshop file";
  l.version = in.u16();
  if (l.version != 1 && l.version != 2) return QString("unsupported Photoshop version %1").arg(l.version);
  in.bytes(6);
  l.channels = in.u16();
  const quint32 height = in.u32(), width = in.u32();
  l.depth = in.u16();
  l.mode = in.u16();
  if (in.failed()) return "the file is truncated";
  const quint32 maxSide = l.version == 1 ? 30000 : 300000;
  if (width < 1 || height < 1 || width > maxSide || height > maxSide)
    return QString("invalid image size %1 x %2").arg(width).arg(height);
  l.width = int(width);
  l.height = int(height);
  if (l.channels < 1 || l.channels > 56) return QString("invalid channel count %1").arg(l.channels);

  // Colour mode data: only indexed and duotone files have any.
  const quint32 modeData = in.u32();
  in.seek(in.pos() + modeData);
  // Image resources: walked by their headers for the resolution, the colour profile and the
  // version info, which alone are read.
  const quint32 resources = in.u32();
  const qint64 resourcesAt = in.pos();
  const std::vector<imagetags::ResourcePlace> places = imagetags::FindPhotoshopResources(
      [&in, resourcesAt](qint64 offset, int length) { return in.peek(resourcesAt + offset, length); },
      std::min<qint64>(resources, in.left()),
      {imagetags::kPhotoshopResolution, imagetags::kPhotoshopIccProfile, imagetags::kPhotoshopVersionInfo},
      &l.marks.resources);
  if (places[2].Found() && places[2].size >= 5) {
    const QByteArray info =
        in.peek(resourcesAt + places[2].at, std::min<qint64>(places[2].size, 9 + 2 * kWriterNameChars));
    if (info.size() >= 5 && info[4] == 0) return kNoMergedImage;
    l.marks.versionInfo = true;
    l.marks.writerName = writerName(info);
  }
  if (places[0].Found()) {
    const imagetags::Resolution r = imagetags::PhotoshopResolution(in.peek(resourcesAt + places[0].at, 16));
    l.dpiX = r.dpiX;
    l.dpiY = r.dpiY;
  }
  if (places[1].Found() && places[1].size <= kMaxProfileBytes) {
    l.profileAt = resourcesAt + places[1].at;
    l.profileBytes = places[1].size;
  }
  in.seek(resourcesAt + resources);
  const QString error = ReadLayerSection(in, l.version, l.section);
  l.marks.patterns = l.section.patterns;
  return error;
}

// The colour channels of the modes read: 0 for the others.
int colourChannelsOf(int mode) {
  return mode == kGrayscale ? 1 : mode == kRgb ? 3 : mode == kCmyk ? 4 : 0;
}

// Photoshop stores a transparent merged image's colours composed over white: a colour sample s
// (0 to 255; for ink too, whose white is 255) of opacity a is a x c + (1 - a) x 255. The colour
// c, straight, as the rows carry it; white where nothing is seen.
uchar unmatted(int s, int a) {
  if (a == 0) return 255;
  return uchar(std::clamp((255 * (s - 255 + a) + a / 2) / a, 0, 255));
}

// Composed over white, no sample of a pixel of opacity a lies below (1 - a) x 255, give or take
// the rounding of its 8 or 16 bits.
bool belowWhite(int lowestSample, int a) { return lowestSample + a + 2 < 255; }

// What a writer that keeps only the layers leaves as the merged image, each a stored value for each
// channel, the likeliest first: zeros; or in a CMYK document ag-psd's rich black it turns no colour
// into (stored ink inverted), also where ag-psd's marks are gone (ImageMagick's -strip drops them
// and keeps the merged image it read), as ag-psd's own conversion gives it at 8 and 16 bits, and as
// ImageMagick keeps it where it re-saves the file at the other depth (8 bits widened by 257; 16
// narrowed as its inverted ink is, cut down).
using Inks = std::array<std::array<quint32, 4>, 2>;
constexpr Inks kAgPsdsInks8{{{66, 100, 143, 3}, {67, 101, 144, 3}}};
constexpr Inks kAgPsdsInks16{{{16985, 25710, 36777, 655}, {16962, 25700, 36751, 771}}};
std::vector<std::vector<quint32>> standIns(const Layout& l) {
  std::vector<std::vector<quint32>> standIns{std::vector<quint32>(size_t(l.channels), 0)};
  if (l.mode != kCmyk) return standIns;
  for (const std::array<quint32, 4>& inks : l.depth == 16 ? kAgPsdsInks16 : kAgPsdsInks8) {
    std::vector<quint32> values = standIns.front();
    std::copy(inks.begin(), inks.end(), values.begin());
    standIns.push_back(std::move(values));
  }
  return standIns;
}

// Whether every sample of each channel of the merged image is its value. The channels are decoded
// one after another as the rows' reader decodes them (PackBits row by row by their lengths), up to
// the first sample that is not the value, so most pictures cost a few bytes. Where not All, the
// channel that told.
struct MergedSamples {
  Samples samples = Samples::All;
  int channel = 0;
};

MergedSamples mergedSamplesAre(Input& in, const Layout& l, const std::vector<quint32>& values, qint64* inflateBudget) {
  const int lengthBytes = l.version == 1 ? 2 : 4;
  StoredChannel c{.coding = l.compression == 1 ? Coding::PackBits : Coding::Raw, .at = in.pos(), .end = in.size(),
                  .rows = l.height, .rowBytes = l.rowBytes, .sampleBytes = l.depth / 8, .lengthBytes = lengthBytes,
                  .exact = false};
  if (c.coding == Coding::PackBits) {
    c.lengthsAt = c.at;
    c.at += qint64(l.channels) * l.height * lengthBytes;
  }
  for (int channel = 0; channel < l.channels; ++channel) {
    const Uniformity u = AllAre(in, c, values[size_t(channel)], inflateBudget);
    if (u.samples != Samples::All) return {u.samples, channel};
    c.at = u.codedEnd;
    c.lengthsAt += l.height * lengthBytes;
  }
  return {};
}

// Whether the merged image is missing, decided as the header is read. A writer that keeps only the
// layers (ag-psd given no composite, or a file it read without one and wrote again) leaves every
// sample of every channel zero, or, in CMYK, ag-psd's rich black it turns no colour into; and so
// does a black or clear picture. Such a merged image is read where the file has
// no layers, or bears the marks of a writer that always composes one (PsdWriterMarks.h), or where
// its layers are seen to make the picture it shows (PsdLayersPicture.h); any other is refused, as
// one whose layers could not be looked at is, or whose layer section or merged image does not hold
// together. The layers are read only beside such a merged image, each byte once at most but RLE
// row lengths (summed, then decoded by), deflated ones making no more than four times its size.
// The input stays where it is.
QString missingMergedImage(Input& in, const Layout& l) {
  if ((!l.section.layers && !l.section.damaged) || SaysItsMergedImageIsReal(l.marks)) return QString();
  qint64 inflateBudget = 4 * qint64(l.channels) * l.height * l.rowBytes;
  const std::vector<std::vector<quint32>> candidates = standIns(l);
  const std::vector<quint32>* values = nullptr;
  MergedSamples merged;
  for (const std::vector<quint32>& standIn : candidates) {
    values = &standIn;
    merged = mergedSamplesAre(in, l, standIn, &inflateBudget);
    if (merged.samples != Samples::NotAll) break;
  }
  switch (merged.samples) {
    case Samples::All: break;
    case Samples::NotAll: return QString();
    case Samples::Stopped: return decodeinterrupt::Reason();
    // Damage in a channel that is read is named as the rows' reader meets it; in another, it
    // leaves the merged image unseen.
    case Samples::Unreadable: return merged.channel < l.used ? QString() : kOnlyLayers;
  }
  if (l.section.damaged) return kOnlyLayers;
  // The stand-ins' transparency, where there is one, is zero: a clear canvas.
  const MergedLooks looks{.clear = l.alpha, .colour = {values->begin(), values->begin() + l.colourChannels}};
  const LayersCanvas canvas{l.version, l.width, l.height, l.depth, l.colourChannels};
  switch (WhetherLayersMake(in, l.section, canvas, looks, &inflateBudget)) {
    case LayersMake::Made: return QString();
    case LayersMake::Stopped: return decodeinterrupt::Reason();
    case LayersMake::NotSeen: break;
  }
  return kOnlyLayers;
}

// Opens the file and reads everything up to the pixel data into l; the error, if any.
QString readUpToPixels(Input& in, Layout& l) {
  if (!in.open()) return in.openError();
  const QString error = readLayout(in, l);
  if (!error.isEmpty()) return error;
  l.colourChannels = colourChannelsOf(l.mode);
  if (!l.colourChannels) return "unsupported colour mode " + modeName(l.mode);
  if (l.depth != 8 && l.depth != 16) return QString("unsupported depth of %1 bits a channel").arg(l.depth);
  if (l.channels < l.colourChannels)
    return QString("too few channels (%1) for %2").arg(l.channels).arg(modeName(l.mode));
  l.compression = in.u16();
  if (in.failed()) return "the file is truncated";
  if (l.compression != 0 && l.compression != 1) return QString("unsupported compression %1").arg(l.compression);
  l.alpha = l.section.mergedAlpha && l.channels > l.colourChannels;
  l.used = l.colourChannels + (l.alpha ? 1 : 0);
  l.rowBytes = qint64(l.width) * (l.depth / 8);
  return missingMergedImage(in, l);
}

// The row counts of the channels read, one after another; the data after them, and the rest.
int64_t heldBytes(const Layout& l) {
  const int64_t counts = l.compression == 1 ? int64_t(l.used) * l.height * 4 : 0;
  const int64_t readAhead = int64_t(l.used) * std::max(kReadAhead, MostPackedRow(l.rowBytes));
  // A row's inks and alpha apart, where a profile turns them into colour.
  const int64_t inks = l.mode == kCmyk && l.profileBytes > 0 ? 5 * int64_t(l.width) : 0;
  return counts + readAhead + 2 * l.rowBytes + l.width + inks + (16 << 10);
}

class Rows : public imagerows::Source {
public:
  explicit Rows(const QString& path) : in_(path) {}

  // Reads up to the pixels, and checks that the file holds every byte of the channels read
  // before anything the size of the picture is taken; false with error_ set.
  bool Open() {
    error_ = readUpToPixels(in_, l_);
    if (!error_.isEmpty()) return false;
    layout_.stored = QSize(l_.width, l_.height);
    layout_.alpha = l_.alpha;
    const qint64 rows = l_.height;
    if (l_.compression == 0) {
      if (l_.used * rows * l_.rowBytes > in_.left()) return fail("the file is truncated");
      for (int c = 0; c < l_.used; ++c) {
        const qint64 start = in_.pos() + c * rows * l_.rowBytes;
        channels_.emplace_back(start, start + rows * l_.rowBytes);
      }
    } else if (!readCounts()) {
      return false;
    }
    if (l_.profileBytes > 0) {
      const ColourModel model = l_.mode == kCmyk ? ColourModel::Cmyk : l_.mode == kRgb ? ColourModel::Rgb : ColourModel::Grey;
      // Photoshop stores ink inverted (255 is no ink); the alpha of CMYK follows its inks.
      colour_ = RowColour::OfProfile(in_.peek(l_.profileAt, l_.profileBytes),
                                     {model, 8, l_.mode == kCmyk, l_.mode == kCmyk && l_.alpha});
    }
    if (l_.mode == kGrayscale) target_ = {0};
    if (l_.mode == kRgb) target_ = {2, 1, 0};
    if (l_.mode == kCmyk) target_ = {2, 1, 0, 3};
    if (l_.alpha) target_.push_back(l_.mode == kCmyk ? -1 : 3);
    return true;
  }

  const Layout& fileLayout() const { return l_; }
  int64_t HeldBytes() const override { return heldBytes(l_); }

  bool Next(uchar* row) override {
    if (!decided_ && !decideMatte(row)) return false;
    if (!readRow(row)) return false;
    const int width = l_.width;
    if (l_.mode == kCmyk) {
      inks(row);
    } else {
      if (l_.alpha && overWhite_)
        for (uchar* p = row; p < row + 4 * qint64(width); p += 4)
          if (p[3] < 255) p[0] = unmatted(p[0], p[3]), p[1] = unmatted(p[1], p[3]), p[2] = unmatted(p[2], p[3]);
      colour_.Apply(row, width);
    }
    return true;
  }

private:
  // The next row's samples as stored: grey, RGB or ink with its alpha in the row's bytes (as
  // place() puts them), CMYK's alpha in alphaRow_.
  bool readRow(uchar* row) {
    startRow(row);
    for (int c = 0; c < l_.used; ++c)
      if (!readChannel(c, row)) return false;
    ++y_;
    return true;
  }

  void startRow(uchar* row) {
    if (samples_.empty()) {
      samples_.resize(size_t(l_.rowBytes));
      if (l_.alpha && l_.mode == kCmyk) alphaRow_.resize(size_t(l_.width));
    }
    std::fill(row, row + 4 * qint64(l_.width), uchar(255));
    std::fill(alphaRow_.begin(), alphaRow_.end(), uchar(255));
  }

  // The row's samples of channel c, into their bytes of the row; or, where not `placed`, passed.
  bool readChannel(int c, uchar* row, bool placed = true) {
    const qint64 n = l_.compression == 0 ? l_.rowBytes : counts_[size_t(c) * l_.height + y_];
    const uchar* data = channels_[size_t(c)].take(in_, n);
    if (!data) return fail("the file is truncated");
    if (!placed) return true;
    if (l_.compression == 0) std::copy(data, data + n, samples_.begin());
    else if (!UnpackBits(data, n, samples_.data(), l_.rowBytes))
      return fail("the compressed image data is corrupt");
    place(c, row);
    return true;
  }

  // The next row as far as the look at the colours needs it: its transparency, and its colours
  // only where a pixel of it counts (partly transparent; or, where `clearCounts`, transparent).
  bool lookAtRow(uchar* row, bool clearCounts) {
    startRow(row);
    const int alpha = l_.colourChannels;
    if (!readChannel(alpha, row)) return false;
    const int lowest = clearCounts ? 0 : 1;
    bool counts = false;
    for (int x = 0; x < l_.width && !counts; ++x) {
      const int a = l_.mode == kCmyk ? alphaRow_[size_t(x)] : row[4 * x + 3];
      counts = a >= lowest && a < 255;
    }
    for (int c = 0; c < alpha; ++c)
      if (!readChannel(c, row, counts)) return false;
    ++y_;
    return true;
  }

  // Whether a transparent merged image's colours are composed over white, decided before its
  // first row is handed out, by the strongest evidence the file holds. Composed over white, no
  // colour sample of a pixel of opacity a lies below (1 - a) x 255. So colours that do prove the
  // file straight, more than one of its partly transparent pixels in a thousand below that bound,
  // decide first: re-savers keep another writer's marks and store straight colours. Where they
  // prove nothing, the writer's marks decide (PsdWriterMarks.h); where there are none, the file is
  // taken as straight when more than one of all its transparent pixels in a thousand lies below
  // the bound, the fully transparent ones counted too (white where they were composed over white,
  // black from a canvas where they are straight). Only marks that say straight spare the colours a
  // look; for it the rows are read through once, into `row`, and then from the start (the colours of
  // a row only where a pixel of it counts).
  bool decideMatte(uchar* row) {
    decided_ = true;
    const StoredColours stored = StoredColoursOf(l_.marks);
    overWhite_ = stored != StoredColours::Straight;
    if (!l_.alpha || stored == StoredColours::Straight) return true;
    const std::vector<StoredData> start = channels_;
    const int64_t enough = int64_t(l_.width) * l_.height / 1000;  // above it, whatever the rest
    const bool clearCounts = stored == StoredColours::Unknown;
    int64_t partly = 0, partlyBelow = 0, clear = 0, clearBelow = 0;
    while (y_ < l_.height && partlyBelow + (clearCounts ? clearBelow : 0) <= enough) {
      if (decodeinterrupt::Interrupted()) return fail(decodeinterrupt::Reason());
      if (!lookAtRow(row, clearCounts)) return false;
      for (int x = 0; x < l_.width; ++x) {
        const uchar* p = row + 4 * x;
        const int a = l_.mode == kCmyk ? alphaRow_[size_t(x)] : p[3];
        if (a == 255 || (a == 0 && !clearCounts)) continue;
        const int lowest = std::min({p[0], p[1], p[2], l_.mode == kCmyk ? p[3] : uchar(255)});
        const bool below = belowWhite(lowest, a);
        if (a == 0) {
          ++clear;
          clearBelow += below;
        } else {
          ++partly;
          partlyBelow += below;
        }
      }
    }
    const bool provenStraight = partlyBelow * 1000 > partly;
    overWhite_ = !provenStraight && (!clearCounts || (partlyBelow + clearBelow) * 1000 <= partly + clear);
    channels_ = start;
    y_ = 0;
    return true;
  }

  bool fail(const QString& message) {
    error_ = message;
    return false;
  }

  // The inks placed in the row (cyan in red, magenta in green, yellow in blue, black in alpha)
  // turned into colour: through the profile, else each ink taking its share of white. Photoshop
  // stores ink inverted: 255 is no ink.
  void inks(uchar* row) {
    const int width = l_.width;
    QRgb* p = reinterpret_cast<QRgb*>(row);
    const size_t stride = l_.alpha ? 5 : 4;  // as the profile's conversion was made
    if (colour_.Converts() && ink_.empty()) ink_.resize(size_t(width) * stride);
    for (int x = 0; x < width; ++x) {
      int c = qRed(p[x]), m = qGreen(p[x]), ye = qBlue(p[x]), k = qAlpha(p[x]);
      const int a = l_.alpha ? alphaRow_[size_t(x)] : 255;
      if (a < 255 && overWhite_) c = unmatted(c, a), m = unmatted(m, a), ye = unmatted(ye, a), k = unmatted(k, a);
      if (!colour_.Converts()) {
        p[x] = qRgba(c * k / 255, m * k / 255, ye * k / 255, a);
        continue;
      }
      uchar* ink = &ink_[size_t(x) * stride];
      ink[0] = uchar(c), ink[1] = uchar(m), ink[2] = uchar(ye), ink[3] = uchar(k);
      if (l_.alpha) ink[4] = uchar(a);
    }
    if (colour_.Converts()) colour_.Convert(ink_.data(), row, width);
  }

  // The row counts of every channel precede the data; those of the channels read are kept and
  // checked against what a row may hold and what the file holds.
  bool readCounts() {
    const int countSize = l_.version == 1 ? 2 : 4;
    const qint64 rows = l_.height;
    if (qint64(l_.channels) * rows * countSize > in_.left()) return fail("the file is truncated");
    const QByteArray block = in_.bytes(qint64(l_.used) * rows * countSize);
    in_.skip(quint64(l_.channels - l_.used) * rows * countSize);
    if (in_.failed()) return fail("the file is truncated");
    counts_.resize(size_t(l_.used) * rows);
    const auto* p = reinterpret_cast<const uchar*>(block.constData());
    for (quint32& c : counts_) {
      c = countSize == 2 ? quint32(p[0] << 8 | p[1]) : quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
      p += countSize;
    }
    qint64 start = in_.pos();
    for (int c = 0; c < l_.used; ++c) {
      qint64 length = 0;
      for (qint64 y = 0; y < rows; ++y) {
        const quint32 n = counts_[size_t(c) * rows + y];
        if (n > MostPackedRow(l_.rowBytes)) return fail("the compressed image data is corrupt");
        length += n;
      }
      channels_.emplace_back(start, start + length);
      start += length;
    }
    if (start - in_.pos() > in_.left()) return fail("the file is truncated");
    return true;
  }

  // The unpacked samples of channel c into their bytes of the row; the choices made once a row,
  // not once a pixel (a 16384 x 16384 file has 805 million samples).
  void place(int c, uchar* row) {
    const int t = target_[size_t(c)];
    if (t < 0) return each([this](int x, uchar v) { alphaRow_[size_t(x)] = v; });
    if (l_.mode == kGrayscale && c == 0)
      return each([row](int x, uchar v) { row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v; });
    each([row, t](int x, uchar v) { row[4 * x + t] = v; });
  }

  // Calls put(x, sample) for each sample of the row, 16 bits narrowed to 8.
  template <typename Put>
  void each(Put put) const {
    const uchar* s = samples_.data();
    if (l_.depth == 8) {
      for (int x = 0; x < l_.width; ++x) put(x, s[x]);
      return;
    }
    for (int x = 0; x < l_.width; ++x) put(x, uchar(((s[2 * x] << 8 | s[2 * x + 1]) * 255 + 32767) / 65535));
  }

  Input in_;
  Layout l_;
  std::vector<quint32> counts_;  // of the channels read, channel after channel
  std::vector<StoredData> channels_;
  std::vector<uchar> samples_, alphaRow_;
  std::vector<uchar> ink_;  // a row's inks and alpha, where a profile turns them into colour
  std::vector<int> target_;  // the byte of a BGRA pixel each channel goes to; -1: alphaRow_
  RowColour colour_;
  int y_ = 0;
  bool decided_ = false;   // whether overWhite_ is known
  bool overWhite_ = true;  // the colours are composed over white, to be taken back from it
};

}  // namespace

Header ReadHeader(const QString& path) {
  Header header;
  Input in(path);
  Layout l;
  header.error = readUpToPixels(in, l);
  header.width = l.width;
  header.height = l.height;
  header.dpiX = l.dpiX;
  header.dpiY = l.dpiY;
  header.alpha = l.alpha;
  header.heldBytes = heldBytes(l);
  return header;
}

imagerows::Opened Open(const QString& path) {
  imagerows::Opened opened;
  auto rows = std::make_unique<Rows>(path);
  if (!rows->Open()) {
    opened.error = rows->Error();
    return opened;
  }
  opened.dpiX = rows->fileLayout().dpiX;
  opened.dpiY = rows->fileLayout().dpiY;
  opened.rows = std::move(rows);
  return opened;
}

}  // namespace psd
