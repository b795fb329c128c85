#pragma once
// Pictures read row by row (PNG and TIFF): a reader hands out its rows as they are stored, top to
// bottom, 4 bytes a pixel, in sRGB. From them either the whole upright picture is built, or an
// output picture is drawn straight from the rows, so that the decoded picture is never whole in
// memory. Both give the same pixels: the resampler makes them from the same rows.
#include "platform/picture/Picture.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

namespace imagerows {

struct Layout {
  QSize stored;          // as stored, before the orientation is applied
  bool alpha = false;    // rows are Format_ARGB32 (straight alpha); else Format_RGB32, opaque
  int orientation = 1;   // EXIF / TIFF orientation 1..8, applied to the rows

  QSize Upright() const;
};

// A reader handing out rows. Readers run on several threads at once: each holds all its state.
class Source {
public:
  virtual ~Source() = default;
  const Layout& layout() const { return layout_; }
  // The most memory the reader itself holds while it hands out rows (buffers, the codec's state,
  // the whole picture where the format needs it), as far as its header tells.
  virtual int64_t HeldBytes() const = 0;
  // The next row: layout().stored.width() pixels. False when the data is damaged or ends early;
  // Error() then says why.
  virtual bool Next(uchar* row) = 0;
  // After the last row: reads what follows the pixels. False as for Next.
  virtual bool Finish() { return true; }
  const QString& Error() const { return error_; }

protected:
  Layout layout_;
  QString error_;
};

// A file opened for its rows (OpenPng, OpenTiff): what its header says beside the rows' layout.
struct Opened {
  QString error;                  // why the file cannot be read; empty when `rows` can be
  int dpiX = 0;                   // 0: the file gives no resolution
  int dpiY = 0;
  std::unique_ptr<Source> rows;   // nullptr on error
};

// The most ReadWhole takes for a picture of this layout beside what the reader holds: the colour
// pixels, and a mask where the rows carry alpha.
int64_t WholeBytes(const Layout& layout);
// The upright picture of every row, with a mask only when some pixel is not opaque. nullptr with
// `error` set when a row cannot be read or the picture's memory cannot be had, or, before anything
// is taken for it, when the picture is too large: more than maxBytes / 4 pixels, or more than
// maxBytes held with what the reader holds.
PicturePtr ReadWhole(Source& source, int64_t maxBytes, QString& error);

// The most DrawResampled takes beside what the reader holds and the output picture itself: a row,
// the resampler's rows and weights, and the copies a turn or transparency needs.
int64_t DrawBytes(const Layout& layout, QSize output);
// The picture of `output` pixels (Format_RGB32) that drawing the rectangle `from` (in pixels of
// the upright picture) of ReadWhole's picture onto a white picture gives, made from the rows as
// they come: only the few the filter spans are kept. Every row is read, so damage anywhere fails
// as it fails ReadWhole. A null image with `error` set on failure; too large as for ReadWhole,
// counting what DrawBytes counts and the output. With `keepAlpha`, rows with transparency give
// the drawing as it is (Format_ARGB32_Premultiplied, transparent where the picture is), not
// composed onto white.
QImage DrawResampled(Source& source, const QRectF& from, QSize output, int64_t maxBytes,
                     QString& error, bool keepAlpha = false);

// A decoded picture as a Picture without a second copy of its pixels: an image with straight
// alpha (Format_ARGB32) keeps its memory for the colour pixels and gives its alpha to a mask,
// taken only when some pixel is not opaque; an opaque one is adopted as it is. nullptr with
// `error` set when the memory for the mask cannot be had.
PicturePtr AdoptStraightAlpha(QImage image, QString& error);

// 16-bit straight RGBA (Format_RGBA64) to 8-bit Format_ARGB32, each value rounded.
void Narrow16(const quint16* rgba, uchar* argb, int width);

}  // namespace imagerows
