#include "platform/formats/ImageRows.h"

#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/picture/GraphicsResample.h"
#include "platform/picture/ResampleKernels.h"

#include <QPainter>
#include <sys/mman.h>
#include <cmath>
#include <vector>

namespace imagerows {
namespace {

// Where stored row y goes in the upright picture: the byte offset of its first pixel and the step
// from one pixel to the next (a row of the upright picture, or a column, either way round).
struct Placement {
  qsizetype start;
  qsizetype step;
};

Placement placement(int orientation, int y, QSize stored, qsizetype bytesPerLine) {
  const qsizetype w = stored.width(), h = stored.height(), bpl = bytesPerLine;
  switch (orientation) {
    case 2: return {y * bpl + (w - 1) * 4, -4};
    case 3: return {(h - 1 - y) * bpl + (w - 1) * 4, -4};
    case 4: return {(h - 1 - y) * bpl, 4};
    case 5: return {y * 4, bpl};
    case 6: return {(h - 1 - y) * 4, bpl};
    case 7: return {(w - 1) * bpl + (h - 1 - y) * 4, -bpl};
    case 8: return {(w - 1) * bpl + y * 4, -bpl};
    default: return {y * bpl, 4};
  }
}

// Asks for the picture's memory in huge pages where the system gives them on request: a whole
// picture is written once, and a fault for each small page costs more than the writing.
void adviseHugePages(QImage& image) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const auto begin = reinterpret_cast<uintptr_t>(image.bits());
  const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1), end = (begin + uintptr_t(image.sizeInBytes())) & ~(kHuge - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

inline QRgb& pixelAt(uchar* base, qsizetype offset) { return *reinterpret_cast<QRgb*>(base + offset); }

// The mask, taken at the first pixel that is not opaque: black (opaque) like every pixel so far.
bool takeMask(QImage& mask, QSize size, QString& error) {
  if (!mask.isNull()) return true;
  mask = QImage(size, QImage::Format_RGB32);
  if (mask.isNull()) {
    error = imagebounds::NotEnoughMemory(uint64_t(size.width()), uint64_t(size.height()));
    return false;
  }
  adviseHugePages(mask);
  mask.fill(0xff000000u);
  return true;
}

inline QRgb maskPixel(int alpha) { return qRgb(255 - alpha, 255 - alpha, 255 - alpha); }

// Rows the resampler keeps for one pass over `sourceLength` pixels onto `outputLength`.
uint64_t filterTaps(int sourceLength, int outputLength) {
  return uint64_t(resample::FilterTaps(std::max(1.0, double(sourceLength) / std::max(outputLength, 1))));
}

// The needed part of the row premultiplied, as Picture::ToImage makes the pixels it scales.
void premultiply(uchar* row, int first, int end) {
  QRgb* p = reinterpret_cast<QRgb*>(row);
  for (int x = first; x < end; ++x) p[x] = Picture::Premultiplied(p[x], qAlpha(p[x]));
}

// Whether a picture of this layout may be read holding `bytes` beside what its reader holds;
// when not, the error names its size.
bool withinBounds(const Source& source, int64_t bytes, int64_t maxBytes, QString& error) {
  const QSize upright = source.layout().Upright();
  if (imagebounds::Bytes(uint64_t(upright.width()), uint64_t(upright.height()), 4) <= maxBytes &&
      imagebounds::Add(source.HeldBytes(), bytes) <= maxBytes)
    return true;
  error = imagebounds::TooLarge(uint64_t(upright.width()), uint64_t(upright.height()));
  return false;
}

// The next row, unless the read is no longer wanted; false with `error` set when there is none.
bool nextRow(Source& source, uchar* row, QString& error) {
  if (decodeinterrupt::Interrupted()) {
    error = decodeinterrupt::Reason();
    return false;
  }
  if (source.Next(row)) return true;
  error = source.Error();
  return false;
}

}  // namespace

QSize Layout::Upright() const {
  return imagetags::OrientationSwapsSides(orientation) ? stored.transposed() : stored;
}

int64_t WholeBytes(const Layout& layout) {
  return imagebounds::Bytes(uint64_t(layout.stored.width()), uint64_t(layout.stored.height()),
                            layout.alpha ? 8 : 4);
}

PicturePtr ReadWhole(Source& source, int64_t maxBytes, QString& error) {
  if (!withinBounds(source, WholeBytes(source.layout()), maxBytes, error)) return nullptr;
  const Layout& l = source.layout();
  const QSize upright = l.Upright();
  QImage colour(upright, QImage::Format_RGB32);
  if (colour.isNull()) {
    error = imagebounds::NotEnoughMemory(uint64_t(upright.width()), uint64_t(upright.height()));
    return nullptr;
  }
  adviseHugePages(colour);
  // Taken at the first pixel that is not opaque: a picture with an alpha channel that is opaque
  // everywhere costs what one without it costs.
  QImage mask;
  uchar* maskBits = nullptr;
  std::vector<uchar> row(size_t(l.stored.width()) * 4);
  const int width = l.stored.width();
  for (int y = 0; y < l.stored.height(); ++y) {
    if (!nextRow(source, row.data(), error)) return nullptr;
    const Placement at = placement(l.orientation, y, l.stored, colour.bytesPerLine());
    const QRgb* in = reinterpret_cast<const QRgb*>(row.data());
    uchar* c = colour.bits() + at.start;
    for (int x = 0; x < width; ++x) pixelAt(c, x * at.step) = in[x] | 0xff000000u;
    if (!l.alpha) continue;
    for (int x = 0; x < width; ++x) {
      const int a = qAlpha(in[x]);
      if (a != 255 && !maskBits) {
        if (!takeMask(mask, upright, error)) return nullptr;
        maskBits = mask.bits();
      }
      if (maskBits) pixelAt(maskBits + at.start, x * at.step) = maskPixel(a);
    }
  }
  if (!source.Finish()) {
    error = source.Error();
    return nullptr;
  }
  return std::make_shared<Picture>(std::move(colour), std::move(mask));
}

int64_t DrawBytes(const Layout& layout, QSize output) {
  using imagebounds::Add;
  using imagebounds::Bytes;
  const bool swap = imagetags::OrientationSwapsSides(layout.orientation);
  const QSize out = swap ? output.transposed() : output;  // as the stored picture lies
  const uint64_t outWidth = uint64_t(std::max(out.width(), 0)), outHeight = uint64_t(std::max(out.height(), 0));
  const int64_t picture = Bytes(outWidth, outHeight, 4);
  // The drawing as stored, turned into a second; with transparency, the drawing is composed
  // onto the white output apart.
  int64_t bytes = 0;
  if (layout.orientation != 1) bytes = Add(bytes, picture);
  if (layout.alpha) bytes = Add(bytes, picture);
  const uint64_t row = uint64_t(layout.stored.width()) * 4;
  const uint64_t tapsDown = filterTaps(layout.stored.height(), out.height());
  const uint64_t tapsAcross = filterTaps(layout.stored.width(), out.width());
  // The resampler chooses the order of its passes by their cost: down first it keeps source rows
  // and the row it made down, across first rows scaled across. The larger of the two is counted.
  bytes = Add(bytes, Bytes(tapsDown, std::max(row, outWidth * 4), 1));
  bytes = Add(bytes, Add(int64_t(2 * row), Bytes(tapsAcross, outWidth, 2)));
  bytes = Add(bytes, Add(Bytes(tapsDown, outHeight, 2), Bytes(outWidth + outHeight, 16, 1)));
  return bytes;
}

QImage DrawResampled(Source& source, const QRectF& from, QSize output, int64_t maxBytes,
                     QString& error, bool keepAlpha) {
  const int64_t bytes = imagebounds::Add(
      DrawBytes(source.layout(), output),
      imagebounds::Bytes(uint64_t(output.width()), uint64_t(output.height()), 4));
  if (!withinBounds(source, bytes, maxBytes, error)) return QImage();
  const Layout& l = source.layout();
  const bool swap = imagetags::OrientationSwapsSides(l.orientation);
  // The rectangle and the output as stored: the turn of the output undoes the stored turn.
  const QRectF storedFrom = imagetags::StoredRect(l.orientation, from, QSizeF(l.Upright()));
  QImage drawn(swap ? output.transposed() : output,
               l.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (drawn.isNull()) {
    error = imagebounds::NotEnoughMemory(uint64_t(output.width()), uint64_t(output.height()));
    return QImage();
  }
  // Turned a quarter, the upright picture's first pass runs down the stored one.
  resample::RowScaler scaler(l.stored, storedFrom, drawn.rect(), drawn.rect(), l.alpha,
                             swap ? resample::RowScaler::Passes::DownFirst
                                  : resample::RowScaler::Passes::AcrossFirst);
  // Where the picture does not reach: white, or with transparency nothing, composed onto white.
  if (l.alpha) drawn.fill(0u);
  else if (scaler.Visible() != drawn.rect()) drawn.fill(0xffffffffu);
  scaler.SetTarget(drawn, scaler.Visible().topLeft());
  std::vector<uchar> row(size_t(l.stored.width()) * 4);
  const bool needed = !scaler.Visible().isEmpty();
  for (int y = 0; y < l.stored.height(); ++y) {
    if (!nextRow(source, row.data(), error)) return QImage();
    if (!needed || y < scaler.FirstRow() || y >= scaler.EndRow()) continue;
    if (l.alpha) premultiply(row.data(), scaler.FirstColumn(), scaler.EndColumn());
    scaler.Feed(row.data() + 4 * scaler.FirstColumn());
  }
  if (!source.Finish()) {
    error = source.Error();
    return QImage();
  }
  QImage turned = imagetags::ApplyOrientation(drawn, l.orientation);
  drawn = QImage();
  if (!l.alpha || keepAlpha) return turned;
  QImage composed(output, QImage::Format_RGB32);
  if (composed.isNull()) {
    error = imagebounds::NotEnoughMemory(uint64_t(output.width()), uint64_t(output.height()));
    return QImage();
  }
  composed.fill(0xffffffffu);
  QPainter(&composed).drawImage(QPoint(0, 0), turned);
  return composed;
}

PicturePtr AdoptStraightAlpha(QImage image, QString& error) {
  if (image.format() == QImage::Format_ARGB32) {
    QImage mask;
    for (int y = 0; y < image.height(); ++y) {
      QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(p[x]);
        if (a != 255 && !takeMask(mask, image.size(), error)) return nullptr;
        if (!mask.isNull()) reinterpret_cast<QRgb*>(mask.scanLine(y))[x] = maskPixel(a);
        p[x] |= 0xff000000u;
      }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return std::make_shared<Picture>(std::move(image), std::move(mask));
  }
  try {
    return std::make_shared<Picture>(image);
  } catch (const std::exception&) {
    error = imagebounds::NotEnoughMemory(uint64_t(image.width()), uint64_t(image.height()));
    return nullptr;
  }
}

void Narrow16(const quint16* rgba, uchar* argb, int width) {
  auto narrow = [](quint32 v) { return quint32((v * 255 + 32767) / 65535); };
  QRgb* out = reinterpret_cast<QRgb*>(argb);
  for (int x = 0; x < width; ++x, rgba += 4)
    out[x] = narrow(rgba[3]) << 24 | narrow(rgba[0]) << 16 | narrow(rgba[1]) << 8 | narrow(rgba[2]);
}

}  // namespace imagerows
