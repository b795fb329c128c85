#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "platform/formats/jpeg/JpegFile.h"
#include "platform/picture/GraphicsResample.h"
#include "platform/formats/jpeg/JpegColour.h"

#include <vector>

namespace jpegread {
namespace {

QRectF scaled(const QRectF& r, double scale) {
  return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

// Decodes the rows the scaler needs into it and passes over the others; false on a fatal error.
bool decodeRows(JpegFile& jpeg, resample::RowScaler& scaler, RowConversion& conversion) {
  std::vector<uchar> row(size_t(jpeg.info().output_width) * 4);
  if (!jpeg.start()) return false;
  if (!jpeg.skipRows(scaler.FirstRow())) return false;
  uchar* used = row.data() + 4 * scaler.FirstColumn();
  for (int y = scaler.FirstRow(); y < scaler.EndRow(); ++y) {
    if (!jpeg.readRow(row.data())) return false;
    conversion.Apply(used, scaler.EndColumn() - scaler.FirstColumn());
    scaler.Feed(used);
  }
  return jpeg.finish();
}

}  // namespace

Resampled DecodeResampled(const QString& path, int minWidth, int minHeight, qint64 maxBytes,
                          Steps steps, const QRectF& from, QSize output, const Header* expected) {
  Resampled result;
  JpegFile jpeg(path);
  Decoded prepared;
  if (!PrepareDecode(jpeg, prepared, minWidth, minHeight, maxBytes, steps, expected)) {
    // A file replaced since it was judged is said so here; other failures the whole decode tells.
    if (prepared.changed) {
      result.streamed = result.changed = true;
      result.error = prepared.error;
    }
    return result;
  }
  RowConversion conversion(jpeg.info(), prepared.iccProfile);
  if (output.isEmpty() || int64_t(output.width()) * output.height() > maxBytes / 4) return result;
  result.header = prepared.header;
  result.eighths = prepared.eighths;

  const int orientation = prepared.header.orientation;
  const bool swap = imagetags::OrientationSwapsSides(orientation);
  const QSize stored(int(jpeg.info().output_width), int(jpeg.info().output_height));
  // The rectangle and the output as stored: the turn of the output undoes the stored turn. The
  // turn is about the picture's exact extent, not the decoder's whole pixels: where a side ends
  // in a partial pixel, a mirror must not move the picture by its missing part.
  const QSizeF exact = ExactExtent(prepared.header, prepared.eighths).size();
  const QRectF storedFrom = imagetags::StoredRect(orientation, scaled(from, prepared.eighths / 8.0),
                                                  swap ? exact.transposed() : exact);
  QImage drawn(swap ? output.transposed() : output, QImage::Format_RGB32);
  if (drawn.isNull()) return result;
  // Turned a quarter, the upright picture's first pass runs down the stored one.
  resample::RowScaler scaler(stored, storedFrom, drawn.rect(), drawn.rect(), false,
                             swap ? resample::RowScaler::Passes::DownFirst
                                  : resample::RowScaler::Passes::AcrossFirst);
  // White where the picture does not reach; mostly it covers the whole output.
  if (scaler.Visible() != drawn.rect()) drawn.fill(Qt::white);
  scaler.SetTarget(drawn, scaler.Visible().topLeft());
  result.streamed = true;
  if (!decodeRows(jpeg, scaler, conversion)) {
    result.error = jpeg.libraryError();
    return result;
  }
  result.image = imagetags::ApplyOrientation(std::move(drawn), orientation);
  return result;
}

}  // namespace jpegread
