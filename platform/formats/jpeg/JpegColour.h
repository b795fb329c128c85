#pragma once
// The colours of a decoded JPEG row turned into sRGB, alike for the whole picture's decode and the
// streamed one: CMYK ink through the embedded profile, else each ink taking its share of white;
// grey and RGB through the embedded profile, where it converts.
// A CMYK JPEG's ink is inverted (255 no ink) with Adobe's marker or without it: Photoshop writes it
// so with the marker, GDAL without (its four bands as they are), and ImageMagick, GraphicsMagick,
// libvips, Pillow, GDAL and browsers read every CMYK JPEG so. A JPEG-compressed TIFF's strips hold
// TIFF's plain ink; libtiff decodes those, not this.
#include "platform/picture/ImageColour.h"

#include <QByteArray>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

namespace jpegread {

class RowConversion {
public:
  RowConversion() = default;
  // For the decoder's output as prepared (CMYK for a CMYK or YCCK file, else BGRA) and the file's
  // embedded profile.
  RowConversion(const jpeg_decompress_struct& cinfo, const QByteArray& profile);

  // Whether Apply changes a row: a CMYK file, or a profile that converts.
  bool Converts() const { return cmyk_ || colour_.Converts(); }
  // `width` decoded pixels (4 bytes each) in place into Format_RGB32.
  void Apply(uchar* pixels, int width);

private:
  bool cmyk_ = false;
  RowColour colour_;
  std::vector<uchar> ink_;  // a CMYK row apart, converted back into its place
};

}  // namespace jpegread
