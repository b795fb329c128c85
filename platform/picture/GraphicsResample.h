#pragma once
// Scaled drawing of raster images: a separable convolution. Reductions use a Lanczos-3 kernel
// widened by the reduction factor, so every source pixel under a destination pixel counts and fine
// detail does not alias; enlargements use a Catmull-Rom cubic, which stays sharp without ringing.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <memory>

namespace resample {

struct Region {
  QImage pixels;  // null when nothing is visible
  QPoint origin;  // top-left of pixels in destination coordinates
};

// Scales the continuous source rectangle `from` (in source pixels) of src onto the destination
// rectangle `to`. Only destination pixels inside `clip` whose centres map inside src are made;
// no pixel outside src is read. src is Format_RGB32 or Format_ARGB32_Premultiplied; the region
// has the same format.
Region Scale(const QImage& src, const QRectF& from, const QRect& to, const QRect& clip);

// The same onto a whole picture of `output` pixels (`from` onto all of it): the region itself when
// it fills the picture, else a premultiplied ARGB picture, transparent where no pixel is made.
// Null when there is no memory for it.
QImage ScaleWhole(const QImage& src, const QRectF& from, QSize output);

// The same drawn straight into a Format_RGB32 target (clipped to it), for an opaque src (without
// an alpha channel). Returns false, doing nothing, when either condition does not hold.
bool ScaleOpaqueInto(const QImage& src, const QRectF& from, const QRect& to, QImage& target);

// The same scaling fed with the source one row at a time, top to bottom, for a source made row by
// row (a decoder) that is never whole in memory: only the few rows the filter spans are kept.
// Fed the same rows, it makes the same pixels as Scale.
class RowScaler {
public:
  // How the rows fed stand to the picture Scale would be given: as its rows, or as its columns
  // (a source turned a quarter). Each pass rounds to whole levels and clips what overshoots, so
  // the order of the passes shows in the pixels: it is chosen for the least work in the terms of
  // that picture, and so the pixels are Scale's for it.
  enum class Passes { AcrossFirst, DownFirst };
  // A source of sourceSize pixels, 4 bytes each (Format_RGB32, or premultiplied ARGB).
  RowScaler(QSize sourceSize, const QRectF& from, const QRect& to, const QRect& clip,
            bool premultiplied, Passes passes = Passes::AcrossFirst);
  ~RowScaler();
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  // The destination pixels made, in destination coordinates; empty when none is.
  QRect Visible() const;
  // The source pixels the result depends on: rows FirstRow() .. EndRow() - 1 and columns
  // FirstColumn() .. EndColumn() - 1. Nothing is needed when Visible() is empty.
  int FirstRow() const;
  int EndRow() const;
  int FirstColumn() const;
  int EndColumn() const;

  // Where the visible pixels go: Visible().topLeft() lands at `at` in `target`, whose format
  // matches the source's and which must hold the whole visible rectangle there.
  void SetTarget(QImage& target, QPoint at);
  // The next source row, FirstRow() first: its pixels from column FirstColumn() on. Destination
  // rows are written as soon as the rows they depend on are in.
  void Feed(const uchar* row);

private:
  struct State;
  static bool DownFirst(const State& state, bool transposed);
  std::unique_ptr<State> state_;
};

}  // namespace resample
