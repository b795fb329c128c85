/*
 * Picks the colour model of a decoded JPEG from libjpeg's header fields, then turns each row into
 * sRGB in place, through the embedded profile where it converts.
 */
#include "platform/formats/jpeg/JpegColour.h"

#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "platform/formats/jpeg/JpegFile.h"

#include <cstring>

namespace jpegread {

RowConversion::RowConversion(const jpeg_decompress_struct& cinfo, const QByteArray& profile)
    : cmyk_(IsCmyk(cinfo)) {
  const ColourModel model = cmyk_                                     ? ColourModel::Cmyk
                            : cinfo.jpeg_color_space == JCS_GRAYSCALE ? ColourModel::Grey
                                                                      : ColourModel::Rgb;
  colour_ = RowColour::OfProfile(profile, {model, 8, cmyk_, false});
}

void RowConversion::Apply(uchar* pixels, int width) {
  if (!cmyk_) return colour_.Apply(pixels, width);
  // Without a converting profile the ink is turned to RGB by plain arithmetic; otherwise Convert
  // reads the copy in ink_ while it writes over the row.
  if (!colour_.Converts()) return CmykToRgb(pixels, width);
  ink_.resize(size_t(width) * 4);
  std::memcpy(ink_.data(), pixels, ink_.size());
  colour_.Convert(ink_.data(), pixels, width);
}

}  // namespace jpegread
