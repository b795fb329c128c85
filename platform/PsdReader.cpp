#include "platform/PsdReader.h"

#include "platform/ImageBounds.h"
#include "platform/ImageReaderTags.h"
#include "platform/NativePath.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace psd {
namespace {

enum Mode { kGrayscale = 1, kRgb = 3, kCmyk = 4 };
// Resource blocks are small (a thumbnail at most); a larger one is passed over unread.
constexpr quint32 kMaxResourceBytes = 64u << 20;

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

// Big-endian reads from the file. The first short read marks the input as failed; every read
// after it reads nothing and yields zeros, so a damaged file costs no more than its own length.
class Input {
public:
  explicit Input(const QString& path) : path_(path) {}
  bool open() {
    openError_ = nativepath::OpenForReading(file_, path_);
    return openError_.isEmpty();
  }
  QString openError() const { return openError_; }
  bool failed() const { return failed_; }
  // The bytes from here to the end of the file.
  qint64 left() const { return failed_ ? 0 : std::max<qint64>(file_.size() - file_.pos(), 0); }

  QByteArray bytes(qint64 n) {
    if (!available(n)) return QByteArray();
    QByteArray b = file_.read(n);
    if (b.size() != n) failed_ = true;
    return b;
  }
  bool readInto(uchar* to, qint64 n) {
    if (available(n) && file_.read(reinterpret_cast<char*>(to), n) != n) failed_ = true;
    return !failed_;
  }
  quint64 number(int size) {
    const QByteArray b = bytes(size);
    if (failed_) return 0;
    quint64 v = 0;
    for (char c : b) v = v << 8 | uchar(c);
    return v;
  }
  quint16 u16() { return quint16(number(2)); }
  quint32 u32() { return quint32(number(4)); }
  qint64 pos() const { return file_.pos(); }
  // Moves to a place within the file; beyond its end fails the input.
  void seek(qint64 to) {
    if (failed_ || to > file_.size() || !file_.seek(to)) failed_ = true;
  }
  // Moves past n bytes; more than the file still has fails the input.
  void skip(quint64 n) {
    if (available(n) && !file_.seek(file_.pos() + qint64(n))) failed_ = true;
  }

private:
  // Whether the file still holds n bytes; when not, the input has failed.
  bool available(quint64 n) {
    if (!failed_ && n > quint64(left())) failed_ = true;
    return !failed_;
  }

  QString path_;
  QString openError_;
  QFile file_;
  bool failed_ = false;
};

struct Layout {
  int version = 1;
  int channels = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  int mode = 0;
  int dpiX = 0;
  int dpiY = 0;
  QByteArray iccProfile;
  bool mergedAlpha = false;  // the first extra channel is the merged image's transparency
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
  // Image resources: the resolution and the colour profile.
  const quint32 resources = in.u32();
  const qint64 resourcesEnd = in.pos() + resources;
  if (resources <= kMaxResourceBytes) {
    const QByteArray block = in.bytes(resources);
    const imagetags::Resolution r = imagetags::ReadPhotoshopResolution(block);
    l.dpiX = r.dpiX;
    l.dpiY = r.dpiY;
    l.iccProfile = imagetags::ReadPhotoshopResource(block, imagetags::kPhotoshopIccProfile);
  }
  in.seek(resourcesEnd);
  // Layer and mask information: a negative layer count says the merged image has transparency.
  // Every length is checked against what the file still holds before anything moves by it.
  const int lengthSize = l.version == 1 ? 4 : 8;
  const quint64 layerSection = in.number(lengthSize);
  if (layerSection > quint64(in.left())) return "the file is truncated";
  quint64 read = 0;
  if (layerSection >= quint64(lengthSize) + 2) {
    const quint64 layerInfo = in.number(lengthSize);
    read = quint64(lengthSize);
    if (layerInfo >= 2) {
      l.mergedAlpha = qint16(in.u16()) < 0;
      read += 2;
    }
  }
  in.skip(layerSection - read);
  if (in.failed()) return "the file is truncated";
  return QString();
}

// The colour channels of the modes read: 0 for the others.
int colourChannelsOf(int mode) {
  return mode == kGrayscale ? 1 : mode == kRgb ? 3 : mode == kCmyk ? 4 : 0;
}

// PackBits: a count byte n; 0..127 copies n + 1 bytes, -1..-127 repeats the next byte 1 - n
// times, -128 does nothing.
bool unpackBits(const uchar* in, qint64 inSize, uchar* out, qint64 outSize) {
  qint64 i = 0, o = 0;
  while (i < inSize && o < outSize) {
    const int n = static_cast<signed char>(in[i++]);
    if (n >= 0) {
      if (i + n + 1 > inSize || o + n + 1 > outSize) return false;
      std::copy(in + i, in + i + n + 1, out + o);
      i += n + 1;
      o += n + 1;
    } else if (n != -128) {
      if (i >= inSize || o + 1 - n > outSize) return false;
      std::fill(out + o, out + o + 1 - n, in[i++]);
      o += 1 - n;
    }
  }
  return o == outSize;
}

// Opens the file and reads everything before the image data into l; the error, if any, and the
// header facts go into image.
bool readUpToImageData(Input& in, Layout& l, Image& image) {
  if (!in.open()) {
    image.error = in.openError();
    return false;
  }
  image.error = readLayout(in, l);
  image.width = l.width;
  image.height = l.height;
  image.dpiX = l.dpiX;
  image.dpiY = l.dpiY;
  image.alpha = l.mergedAlpha && l.channels > colourChannelsOf(l.mode);
  if (l.mode == kRgb) image.iccProfile = l.iccProfile;  // grey and CMYK profiles do not apply
  return image.error.isEmpty();
}

}  // namespace

Image ReadHeader(const QString& path) {
  Image image;
  Input in(path);
  Layout l;
  readUpToImageData(in, l, image);
  return image;
}

Image Read(const QString& path, qint64 maxBytes) {
  Image image;
  Input in(path);
  Layout l;
  if (!readUpToImageData(in, l, image)) return image;
  auto fail = [&image](const QString& message) {
    image.error = message;
    return image;
  };

  const int colorChannels = colourChannelsOf(l.mode);
  if (!colorChannels) return fail("unsupported colour mode " + modeName(l.mode));
  if (l.depth != 8 && l.depth != 16)
    return fail(QString("unsupported depth of %1 bits a channel").arg(l.depth));
  if (l.channels < colorChannels)
    return fail(QString("too few channels (%1) for %2").arg(l.channels).arg(modeName(l.mode)));
  const int compression = in.u16();
  if (compression != 0 && compression != 1)
    return fail(QString("unsupported compression %1").arg(compression));
  if (qint64(l.width) * l.height * 4 > maxBytes)
    return fail(imagebounds::TooLarge(uint64_t(l.width), uint64_t(l.height)));

  const bool alpha = image.alpha;
  const int used = colorChannels + (alpha ? 1 : 0);
  const int rows = l.height;
  const int bytesPerSample = l.depth / 8;
  const qint64 rowBytes = qint64(l.width) * bytesPerSample;

  // The file must hold every byte the used channels need before any pixel memory is taken.
  std::vector<quint32> counts;
  if (compression == 0) {
    if (qint64(used) * rows * rowBytes > in.left()) return fail("the file is truncated");
  } else {
    const int countSize = l.version == 1 ? 2 : 4;
    const QByteArray block = in.bytes(qint64(l.channels) * rows * countSize);
    if (in.failed()) return fail("the file is truncated");
    counts.resize(size_t(l.channels) * rows);
    const auto* p = reinterpret_cast<const uchar*>(block.constData());
    for (quint32& c : counts) {
      c = countSize == 2 ? quint32(p[0] << 8 | p[1]) : quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
      p += countSize;
    }
    qint64 packedBytes = 0;
    for (size_t i = 0; i < size_t(used) * rows; ++i) {
      // PackBits never grows a row by more than one byte in 128.
      if (counts[i] > rowBytes + rowBytes / 64 + 16) return fail("the compressed image data is corrupt");
      packedBytes += counts[i];
    }
    if (packedBytes > in.left()) return fail("the file is truncated");
  }

  QImage pixels(l.width, l.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  std::vector<uchar> alphaPlane;
  if (pixels.isNull())
    return fail(QString("not enough memory for %1 x %2 pixels").arg(l.width).arg(l.height));
  pixels.fill(0xffffffffu);
  if (alpha && l.mode == kCmyk) alphaPlane.assign(size_t(l.width) * l.height, 255);
  std::vector<uchar> row(rowBytes), packed;

  // Byte within a BGRA pixel that each channel goes to; -1: the separate alpha plane.
  std::vector<int> target;
  if (l.mode == kGrayscale) target = {0};
  if (l.mode == kRgb) target = {2, 1, 0};
  if (l.mode == kCmyk) target = {2, 1, 0, 3};
  if (alpha) target.push_back(l.mode == kCmyk ? -1 : 3);

  for (int c = 0; c < used; ++c) {
    for (int y = 0; y < rows; ++y) {
      if (compression == 0) {
        if (!in.readInto(row.data(), rowBytes)) return fail("the file is truncated");
      } else {
        const quint32 n = counts[size_t(c) * rows + y];
        packed.resize(n);
        if (!in.readInto(packed.data(), n)) return fail("the file is truncated");
        if (!unpackBits(packed.data(), n, row.data(), rowBytes))
          return fail("the compressed image data is corrupt");
      }
      uchar* out = pixels.scanLine(y);
      for (int x = 0; x < l.width; ++x) {
        const uchar v = bytesPerSample == 1
                            ? row[x]
                            : uchar(((row[2 * x] << 8 | row[2 * x + 1]) * 255 + 32767) / 65535);
        const int t = target[c];
        if (t < 0) alphaPlane[size_t(y) * l.width + x] = v;
        else if (l.mode == kGrayscale && c == 0) out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = v;
        else out[4 * x + t] = v;
      }
    }
  }

  if (l.mode == kCmyk) {
    // Photoshop stores ink inverted: 255 is no ink.
    for (int y = 0; y < rows; ++y) {
      QRgb* p = reinterpret_cast<QRgb*>(pixels.scanLine(y));
      for (int x = 0; x < l.width; ++x) {
        const int c = qRed(p[x]), m = qGreen(p[x]), ye = qBlue(p[x]), k = qAlpha(p[x]);
        const int a = alpha ? alphaPlane[size_t(y) * l.width + x] : 255;
        p[x] = qRgba(c * k / 255, m * k / 255, ye * k / 255, a);
      }
    }
  }
  image.pixels = pixels;
  return image;
}

}  // namespace psd
