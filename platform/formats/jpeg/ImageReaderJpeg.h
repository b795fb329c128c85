#pragma once
// JPEG files read with libjpeg: the header alone, or the pixels at full size or reduced by the
// decoder's DCT scaling (N/8, N = 1..7), turned upright by the EXIF orientation; or decoded row by
// row straight into the resampler, for an output picture without the whole decoded picture.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace jpegread {

struct Header {
  QString error;        // empty when the header was read
  int width = 0;        // as stored, before orientation
  int height = 0;
  int orientation = 1;  // EXIF orientation, 1..8
  int dpiX = 0;         // 0: the file gives no resolution
  int dpiY = 0;
  bool progressive = false;  // the decoder then keeps every coefficient of the whole image
};

struct Decoded {
  QString error;    // empty on success
  Header header;
  QImage image;     // Format_RGB32, upright, in sRGB (CMYK and the embedded profile converted)
  int eighths = 8;  // the scale decoded at, in eighths of the stored size
  // Where the top-left corner of the picture lies in `image`. A side reduced to a fraction of a
  // pixel ends in a partial pixel; turned upright, that pixel may come first.
  QPointF origin;
  QByteArray iccProfile;  // the embedded colour profile; empty when none
  bool changed = false;  // the header is not the one expected: nothing was decoded
};

// The most scans a file may hold; a decode that reaches more is refused.
inline constexpr int kMaxScans = 300;

// The scales the decoder may choose from: 1/8, 1/4, 1/2 and 1, or every N/8.
enum class Steps { PowersOfTwo, Eighths };

Header ReadHeader(const QString& path);

// The smallest scale, in eighths, among `steps` at which a width x height picture decodes to at
// least minWidth x minHeight (0 or less: no bound on that side). The decoder's sides at N/8 are
// ceil(side x N / 8).
int ScaleInEighths(int width, int height, int minWidth, int minHeight, Steps steps);

// The stored picture at a scale, as the decoder's pixels show it: its sides are those of the file
// times eighths / 8, exactly; the decoder's last pixel of a side holds the fraction beyond.
QRectF ExactExtent(const Header& header, int eighths);

// Decodes at the scale ScaleInEighths gives for the upright picture. maxBytes bounds the pixels
// (4 bytes each) of the decoded image together with the coefficients a file that takes several
// passes (progressive) keeps while it is decoded. A file of more than kMaxScans scans, or whose
// scans would work more than kMaxWorkPerBlock for each block (JpegFile.h), is refused.
// With `expected`, a file whose header says another size, orientation or kind of scan (the file
// was replaced since it was judged) is decoded not at all: `changed`.
Decoded Decode(const QString& path, int minWidth, int minHeight, qint64 maxBytes,
               Steps steps = Steps::PowersOfTwo, const Header* expected = nullptr);

// Converts `width` pixels of a CMYK decode (4 bytes each) in place to Format_RGB32, as Decode
// does: a CMYK JPEG holds its ink inverted (255 no ink), as Adobe writes it, and as every writer of
// them does and their readers take it, with Adobe's marker or without (JpegColour.h).
void CmykToRgb(uchar* row, int width);

// A decode drawn straight into an output picture (DecodeResampled).
struct Resampled {
  // False: the file is not one for a streamed decode (one Decode fails or refuses before
  // decoding, or an output beyond the bound) and nothing was drawn: decode it whole instead, which
  // gives the same picture or the error.
  bool streamed = false;
  QString error;   // with streamed: empty on success, else why the decode failed
  Header header;
  QImage image;    // Format_RGB32, upright, of the output's size
  int eighths = 8;
  bool changed = false;  // with streamed: the header is not the one expected, nothing was drawn

  // Whether the file is to be decoded whole instead: it was not streamed, or its output could not
  // be turned upright for want of memory, which the whole decode then meets likewise.
  bool ReadWholeInstead() const { return !streamed || (error.isEmpty() && image.isNull()); }
};

// The output picture that Decode (with the same bounds) followed by drawing the rectangle `from`
// of the upright full-size picture onto a white picture of `output` pixels would give: the
// file is decoded at the same scale, but row by row into the resampler, so only the rows its
// filter spans are ever held. Rows above and below the rectangle's reach are skipped. A turned
// file is resampled as stored and the small output turned upright. A CMYK file's rows, and those of
// a file whose colour profile converts, are converted as they come, as Decode converts its picture.
Resampled DecodeResampled(const QString& path, int minWidth, int minHeight, qint64 maxBytes,
                          Steps steps, const QRectF& from, QSize output,
                          const Header* expected = nullptr);

}  // namespace jpegread
