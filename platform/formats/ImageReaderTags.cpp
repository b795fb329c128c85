/*
 * Parses image header blocks, TIFF tag directories and Photoshop resource records, and turns
 * pixels and rectangles by an orientation value. Both parsers pull bytes through a ByteSource, so
 * the overloads taking a QByteArray only wrap the data and run the same walk. No state is kept
 * between calls, and data that ends early gives zeros, empty arrays or places not found instead of
 * an error. The point map behind UprightRect and StoredRect has to agree case by case with the
 * pixel turns in ApplyOrientation, or rectangles would no longer match the turned picture.
 */
#include "platform/formats/ImageReaderTags.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace imagetags {
namespace {

class Endian {
public:
  explicit Endian(bool little) : little_(little) {}
  // Out of range reads give 0, so a truncated block looks like a missing tag to the callers.
  quint32 u16(const QByteArray& b, int at) const {
    if (at < 0 || at + 2 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return little_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
  }
  quint32 u32(const QByteArray& b, int at) const {
    if (at < 0 || at + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    // Each byte is widened before its shift: as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return little_ ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                   : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
  }

private:
  bool little_;
};

enum TagType { kShort = 3, kLong = 4, kRational = 5 };
enum Tag {
  kImageWidth = 256,
  kImageLength = 257,
  kOrientation = 274,
  kXResolution = 282,
  kYResolution = 283,
  kResolutionUnit = 296
};
constexpr int kMaxEntries = 1000;

}  // namespace

TiffTags ReadTiffTags(const ByteSource& bytes) {
  TiffTags tags;
  const QByteArray header = bytes(0, 8);
  if (header.size() < 8) return tags;
  const bool little = header.startsWith("II");
  if (!little && !header.startsWith("MM")) return tags;
  const Endian e(little);
  if (e.u16(header, 2) != 42) return tags;
  const qint64 ifd = e.u32(header, 4);
  const QByteArray countBytes = bytes(ifd, 2);
  if (countBytes.size() < 2) return tags;
  // The cap holds the directory read to 12,000 bytes, whatever count the file claims.
  const int count = int(std::min<quint32>(e.u16(countBytes, 0), kMaxEntries));
  const QByteArray entries = bytes(ifd + 2, count * 12);
  tags.valid = true;

  // Only entries that arrived whole are parsed: a count of 5 with 30 bytes read gives two.
  for (int i = 0; i + 1 <= count && (i + 1) * 12 <= entries.size(); ++i) {
    const int at = i * 12;
    const quint32 tag = e.u16(entries, at), type = e.u16(entries, at + 2);
    // A short value sits in the first two bytes of the four-byte value field, so the type decides
    // the read: big-endian 00 06 00 00 is 6 as a SHORT, but would be 393216 as a LONG.
    auto integer = [&]() -> quint32 {
      return type == kShort ? e.u16(entries, at + 8) : type == kLong ? e.u32(entries, at + 8) : 0;
    };
    // Eight bytes do not fit in the entry, which holds their offset from the start of the
    // structure instead. A failed read leaves the denominator 0, and so gives 0.0.
    auto rational = [&]() -> double {
      if (type != kRational) return double(integer());
      const QByteArray r = bytes(e.u32(entries, at + 8), 8);
      const quint32 num = e.u32(r, 0), den = e.u32(r, 4);
      return den ? double(num) / den : 0.0;
    };
    switch (tag) {
      // A LONG beyond what an int holds is no size any picture has: kept at the most.
      case kImageWidth: tags.width = int(std::min<quint32>(integer(), INT32_MAX)); break;
      case kImageLength: tags.height = int(std::min<quint32>(integer(), INT32_MAX)); break;
      case kOrientation: tags.orientation = int(integer()); break;
      case kXResolution: tags.xResolution = rational(); break;
      case kYResolution: tags.yResolution = rational(); break;
      case kResolutionUnit: tags.resolutionUnit = int(integer()); break;
      default: break;
    }
  }
  return tags;
}

TiffTags ReadTiffTags(const QByteArray& data) {
  return ReadTiffTags([&data](qint64 offset, int length) {
    // The length check matters because mid() takes a negative length as everything up to the end.
    if (offset < 0 || offset >= data.size() || length <= 0) return QByteArray();
    return data.mid(offset, length);
  });
}

TiffTags ReadExifTags(const QByteArray& app1) {
  // The explicit size keeps the two zero bytes, at which a plain C string would stop. Offsets in
  // the TIFF structure count from just after this prefix, hence the cut below.
  static const QByteArray kExif("Exif\0\0", 6);
  if (!app1.startsWith(kExif)) return TiffTags();
  return ReadTiffTags(app1.mid(6));
}

int DpiFromTiff(double resolution, int unit) {
  // Written as a negation so that NaN is refused too; the upper limit keeps the rounded result
  // within an int.
  if (!(resolution > 0) || resolution > 1e6) return 0;
  if (unit == 2) return int(std::lround(resolution));
  // 118.11 dots per centimetre give 299.9994, rounded to 300.
  if (unit == 3) return int(std::lround(resolution * 2.54));
  return 0;
}

int DpiFromDotsPerMetre(double dotsPerMetre) {
  if (!(dotsPerMetre > 0) || dotsPerMetre > 1e8) return 0;
  return int(std::lround(dotsPerMetre * 0.0254));
}

std::vector<ResourcePlace> FindPhotoshopResources(const ByteSource& bytes, qint64 length,
                                                  const std::vector<quint16>& ids,
                                                  std::vector<quint16>* walkedIds) {
  const Endian e(false);
  std::vector<ResourcePlace> places(ids.size());
  qint64 at = 0;
  // Twelve bytes is the smallest record: signature 4, id 2, empty padded name 2, size 4.
  for (int walked = 0; walked < kMaxPhotoshopResources && at + 12 <= length; ++walked) {
    // The signature, the id and the length of the Pascal name; then the name, padded to an even
    // size with its length, and the data's size.
    const QByteArray head = bytes(at, 7);
    if (head.size() < 7 || (!head.startsWith("8BIM") && !head.startsWith("MeSa"))) break;
    const quint16 id = quint16(e.u16(head, 4));
    // The length byte and the name together take an even size: an empty name puts the size field
    // at 8, a name of 3 characters at 10.
    const qint64 sizeAt = at + 7 + uchar(head[6]) + (uchar(head[6]) + 1) % 2;
    const QByteArray sizeBytes = sizeAt + 4 <= length ? bytes(sizeAt, 4) : QByteArray();
    if (sizeBytes.size() < 4) break;
    const quint32 size = e.u32(sizeBytes, 0);
    const qint64 dataAt = sizeAt + 4;
    // Compared with what is left, which cannot be negative here since the size field itself
    // fitted.
    if (size > length - dataAt) break;
    if (walkedIds) walkedIds->push_back(id);
    // Found() keeps the first of several records with one id; an id asked for twice gets its place
    // in both slots.
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id && !places[i].Found()) places[i] = {dataAt, size};
    // Data is padded to an even size as well: 5 bytes advance the walk by 6.
    at = dataAt + size + size % 2;
  }
  return places;
}

QByteArray ReadPhotoshopResource(const QByteArray& resources, quint16 wanted) {
  const ResourcePlace place = FindPhotoshopResources(
      [&resources](qint64 offset, int length) { return resources.mid(offset, length); }, resources.size(),
      {wanted})[0];
  return place.Found() ? resources.mid(place.at, place.size) : QByteArray();
}

Resolution PhotoshopResolution(const QByteArray& info) {
  Resolution r;
  if (info.size() < 16) return r;
  // Fixed-point 16.16 pixels per inch, whatever unit the document shows.
  const Endian e(false);
  const double h = e.u32(info, 0) / 65536.0, v = e.u32(info, 8) / 65536.0;
  // Both axes must be in range, or neither is set.
  if (h > 0 && h < 1e6 && v > 0 && v < 1e6) {
    r.dpiX = int(std::lround(h));
    r.dpiY = int(std::lround(v));
  }
  return r;
}

Resolution ReadPhotoshopResolution(const QByteArray& resources) {
  return PhotoshopResolution(ReadPhotoshopResource(resources, kPhotoshopResolution));
}

Resolution ReadPhotoshopApp13Resolution(const QByteArray& app13) {
  static const QByteArray kPhotoshop("Photoshop 3.0\0", 14);
  if (!app13.startsWith(kPhotoshop)) return Resolution();
  return ReadPhotoshopResolution(app13.mid(14));
}

QImage ApplyOrientation(QImage image, int orientation) {
  // Mirrors work in place on an image no one else shares, so a turn takes one copy at most.
  const QTransform quarter = QTransform().rotate(90);
  switch (orientation) {
    case 2: return std::move(image).mirrored(true, false);
    case 3: return std::move(image).mirrored(true, true);
    case 4: return std::move(image).mirrored(false, true);
    // Flipping top to bottom and then turning clockwise takes (x, y) to (x, h - y) and on to (y,
    // x), as turnedPoint has it.
    case 5: return std::move(image).mirrored(false, true).transformed(quarter);
    case 6: return image.transformed(quarter);
    case 7: return std::move(image).mirrored(true, false).transformed(quarter);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
  }
}

namespace {

// Where the point p of a stored picture of w x h pixels lands once it is turned.
QPointF turnedPoint(int orientation, QPointF p, double w, double h) {
  // Coordinates are pixel edges, not indices, hence w - x without a further 1.
  switch (orientation) {
    case 2: return {w - p.x(), p.y()};
    case 3: return {w - p.x(), h - p.y()};
    case 4: return {p.x(), h - p.y()};
    case 5: return {p.y(), p.x()};
    case 6: return {h - p.y(), p.x()};
    case 7: return {h - p.y(), w - p.x()};
    case 8: return {p.y(), w - p.x()};
    default: return p;
  }
}

}  // namespace

// A turn can make any corner the top left one, so the corners are sorted again. With orientation 6
// on 4 x 3 pixels, the first pixel's corners (0, 0) and (1, 1) land on (3, 0) and (2, 1): the
// rectangle from (2, 0) to (3, 1).
QRectF UprightRect(int orientation, const QRectF& stored, const QSizeF& storedSize) {
  const double w = storedSize.width(), h = storedSize.height();
  const QPointF a = turnedPoint(orientation, stored.topLeft(), w, h);
  const QPointF b = turnedPoint(orientation, stored.bottomRight(), w, h);
  return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRectF StoredRect(int orientation, const QRectF& upright, const QSizeF& uprightSize) {
  // Turning back is the same map by the reverse turn, on the upright picture: a quarter turn
  // one way undoes one the other way, and every other orientation undoes itself.
  const int back = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
  return UprightRect(back, upright, uprightSize);
}

}  // namespace imagetags
