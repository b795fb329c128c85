#include "platform/picture/GraphicsResample.h"

#include "platform/Exceptions.h"
#include "platform/picture/ResampleKernels.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace resample {

// The first pass fills a small ring of rows just ahead of the second, so the intermediate stays
// in cache and no large buffer is needed. Across first, the ring holds rows already scaled across;
// down first, it holds source rows, and each row the vertical pass makes is then scaled across.
struct RowScaler::State {
  Axis h, v;
  bool premultiplied = false;
  bool downFirst = false;
  QPoint origin;  // of the destination rectangle
  int firstColumn = 0, firstRow = 0;  // the source pixels needed
  int columns = 0, rows = 0;
  int bytes = 0;      // of one destination row
  int ringBytes = 0;  // of one row of the ring
  // v.taps rows, by source row modulo v.taps; a row is read only once fed, so the ring is never
  // cleared: down first it can hold a thousand source rows (72 MB for a 16384-pixel-wide picture
  // reduced to 90), and clearing them held a decode 0.6 s before its first row.
  std::unique_ptr<uint8_t[]> ring;
  std::vector<uint8_t> down;  // down first: the row the vertical pass made
  std::vector<const uint8_t*> taps;
  int fed = 0;   // source rows fed, counted from the first needed
  int made = 0;  // destination rows written
  QImage* target = nullptr;
  QPoint at;

  bool empty() const { return h.size() <= 0 || v.size() <= 0; }
  uint8_t* destination(int j) const { return target->scanLine(at.y() + j) + 4 * at.x(); }
  uint8_t* ringRow(int y) { return ring.get() + size_t(y % v.taps) * ringBytes; }
  void scaleAcross(const uchar* row, uint8_t* out) const {
    // The first visible pixel, h.lo, comes from source index h.lo + h.shift (0 once rebased).
    if (h.identity) std::memcpy(out, row + 4 * (h.lo + h.shift), size_t(bytes));
    else HorizontalRow(row, out, h, premultiplied);
  }
  // Destination row `made` from the rows of the ring.
  void scaleDown() {
    const int first = v.first[size_t(made)], count = v.count[size_t(made)];
    for (int k = 0; k < count; ++k) taps[size_t(k)] = ringRow(first + k);
    const int16_t* weights = &v.weights[size_t(made) * v.taps];
    if (!downFirst) {
      VerticalRow(taps.data(), weights, count, destination(made), bytes, premultiplied);
      return;
    }
    VerticalRow(taps.data(), weights, count, down.data(), ringBytes, premultiplied);
    scaleAcross(down.data(), destination(made));
  }
};

namespace {

// Instructions a pass takes per pixel and weight, as measured: the vertical pass works on four
// pixels at once, the horizontal one pixel by pixel.
constexpr int64_t kAcrossCost = 17;
constexpr int64_t kDownCost = 10;

// The cheaper order of the two passes: the first runs over every source row (across) or makes
// every output row from whole source rows (down). The order is chosen in the upright picture's
// terms, so that a quarter-turned source (its rows the upright picture's columns) takes the
// order Scale takes for the upright picture, and so gives its pixels.
bool ChooseDownFirst(int64_t sourceRows, int64_t sourceColumns, const Axis& h, const Axis& v,
                     bool transposed) {
  if (transposed) return !ChooseDownFirst(sourceColumns, sourceRows, v, h, false);
  const int64_t across = sourceRows * h.size() * h.taps * kAcrossCost +
                         int64_t(v.size()) * h.size() * v.taps * kDownCost;
  const int64_t down = int64_t(v.size()) * sourceColumns * v.taps * kDownCost +
                       int64_t(v.size()) * h.size() * h.taps * kAcrossCost;
  return down < across;
}

}  // namespace

bool RowScaler::DownFirst(const State& s, bool transposed) {
  if (s.h.identity) return transposed;
  return ChooseDownFirst(s.rows, s.columns, s.h, s.v, transposed);
}

RowScaler::RowScaler(QSize sourceSize, const QRectF& from, const QRect& to, const QRect& clip,
                     bool premultiplied, Passes passes)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.premultiplied = premultiplied;
  s.origin = to.topLeft();
  if (sourceSize.isEmpty() || to.width() <= 0 || to.height() <= 0 || from.width() <= 0 ||
      from.height() <= 0)
    return;
  s.h = PlanAxis(sourceSize.width(), from.x(), from.width(), to.x(), to.width(), clip.left(),
                 clip.left() + clip.width());
  s.v = PlanAxis(sourceSize.height(), from.y(), from.height(), to.y(), to.height(), clip.top(),
                 clip.top() + clip.height());
  if (s.empty()) return;
  s.firstColumn = s.h.sourceFirst();
  s.firstRow = s.v.sourceFirst();
  s.columns = s.h.sourceEnd() - s.firstColumn;
  s.rows = s.v.sourceEnd() - s.firstRow;
  s.bytes = 4 * s.h.size();
  if (s.v.identity) return;
  s.downFirst = DownFirst(s, passes == Passes::DownFirst);
  s.ringBytes = s.downFirst ? 4 * s.columns : s.bytes;
  s.ring = std::make_unique_for_overwrite<uint8_t[]>(size_t(s.v.taps) * s.ringBytes);
  s.taps.resize(size_t(s.v.taps));
  if (s.downFirst) s.down.resize(size_t(s.ringBytes));
}

RowScaler::~RowScaler() = default;

QRect RowScaler::Visible() const {
  if (state_->empty()) return QRect();
  const State& s = *state_;
  return QRect(s.origin.x() + s.h.lo, s.origin.y() + s.v.lo, s.h.size(), s.v.size());
}

int RowScaler::FirstRow() const { return state_->firstRow; }
int RowScaler::EndRow() const { return state_->firstRow + state_->rows; }
int RowScaler::FirstColumn() const { return state_->firstColumn; }
int RowScaler::EndColumn() const { return state_->firstColumn + state_->columns; }

void RowScaler::SetTarget(QImage& target, QPoint at) {
  State& s = *state_;
  if (s.empty() || s.target) return;
  s.target = &target;
  s.at = at;
  // Rows are fed from the first column needed; the vertical pass counts rows from 0 likewise.
  s.h.rebase(FirstColumn());
  s.v.rebase(FirstRow());
}

void RowScaler::Feed(const uchar* row) {
  State& s = *state_;
  if (!s.target || s.fed >= s.rows) return;
  const int y = s.fed++;
  if (s.v.identity) {
    s.scaleAcross(row, s.destination(s.made++));
    return;
  }
  if (s.downFirst) std::memcpy(s.ringRow(y), row, size_t(s.ringBytes));
  else s.scaleAcross(row, s.ringRow(y));
  // Every destination row whose source rows are all in.
  for (; s.made < s.v.size() && s.v.first[size_t(s.made)] + s.v.count[size_t(s.made)] <= s.fed;
       ++s.made)
    s.scaleDown();
}

namespace {

QImage allocate(int w, int h, QImage::Format format) {
  QImage image(w, h, format);
  if (image.isNull()) throw RuntimeException("OutOfMemoryException");
  return image;
}

// src in the format the passes work in: premultiplied as it is, anything else as opaque RGB32.
QImage workingSource(const QImage& src, bool& premultiplied) {
  premultiplied = src.format() == QImage::Format_ARGB32_Premultiplied;
  const QImage::Format format = premultiplied ? src.format() : QImage::Format_RGB32;
  return src.format() == format ? src : src.convertToFormat(format);
}

void feedWhole(const QImage& source, RowScaler& scaler) {
  for (int y = scaler.FirstRow(); y < scaler.EndRow(); ++y)
    scaler.Feed(source.constScanLine(y) + 4 * scaler.FirstColumn());
}

bool degenerate(const QImage& src, const QRectF& from, const QRect& to) {
  return src.isNull() || to.width() <= 0 || to.height() <= 0 || from.width() <= 0 ||
         from.height() <= 0;
}

}  // namespace

Region Scale(const QImage& src, const QRectF& from, const QRect& to, const QRect& clip) {
  Region region;
  if (degenerate(src, from, to)) return region;
  bool premultiplied = false;
  const QImage source = workingSource(src, premultiplied);
  RowScaler scaler(source.size(), from, to, clip, premultiplied);
  const QRect visible = scaler.Visible();
  if (visible.isEmpty()) return region;
  QImage out = allocate(visible.width(), visible.height(), source.format());
  scaler.SetTarget(out, QPoint(0, 0));
  feedWhole(source, scaler);
  if (!premultiplied) {
    for (int y = 0; y < out.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) row[x] |= 0xff000000u;
    }
  }
  region.pixels = out;
  region.origin = visible.topLeft();
  return region;
}

QImage ScaleWhole(const QImage& src, const QRectF& from, QSize output) {
  const QRect whole(QPoint(0, 0), output);
  const Region region = Scale(src, from, whole, whole);
  if (region.pixels.size() == output) return region.pixels;
  QImage out(output, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  out.fill(0u);
  if (!region.pixels.isNull()) {
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(region.origin, region.pixels);
  }
  return out;
}

bool ScaleOpaqueInto(const QImage& src, const QRectF& from, const QRect& to, QImage& target) {
  if (src.hasAlphaChannel() || target.format() != QImage::Format_RGB32) return false;
  if (degenerate(src, from, to)) return true;
  bool premultiplied = false;
  const QImage source = workingSource(src, premultiplied);
  RowScaler scaler(source.size(), from, to, target.rect(), false);
  const QRect visible = scaler.Visible();
  if (visible.isEmpty()) return true;
  scaler.SetTarget(target, visible.topLeft());
  feedWhole(source, scaler);
  return true;
}

}  // namespace resample
