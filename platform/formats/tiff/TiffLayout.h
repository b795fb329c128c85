#pragma once
// What a TIFF's first directory says of its pixels: the tags the reader goes by, whether its
// samples are of a kind turned into pixels here (TiffSamples.h) and how, and the layout in words
// for a file that is not read.
#include "platform/formats/tiff/TiffSamples.h"

#include <QString>
#include <cstdint>

#include <tiffio.h>

namespace tiffread {

struct Tags {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t compression = COMPRESSION_NONE, sampleFormat = SAMPLEFORMAT_UINT, orientation = 1;
  uint16_t extraCount = 0;
  const uint16_t* extraTypes = nullptr;
  bool hasPhotometric = false;

  // The sample holding alpha, -1 for none: the first extra sample the ExtraSamples tag declares
  // alpha, associated or not. Where none is declared alpha (declared "unspecified", as
  // GraphicsMagick writes every alpha, or no tag), the sample after grey's one, RGB's three or
  // CMYK's four, taken as ImageMagick takes it, as straight alpha (libtiff's RGBA interface takes
  // an unspecified one as associated, which makes colours brighter than their alpha wrong).
  int AlphaSample() const;
  bool AlphaAssociated() const;
};

Tags TagsOf(TIFF* t);

QString Unsupported(const QString& detail);

// The layout of a file this reader does not read, in words: "16-bit CMYK, 4 samples a pixel, in
// separate planes, tiled".
QString LayoutName(TIFF* t, const Tags& g);

// Whether the samples are turned into pixels here, with their layout in `l`: grey, palette, RGB
// and CMYK of 1 to 16 bits, unsigned or signed, contiguous or in separate planes, in strips or
// tiles; JPEG-compressed ones of 8 bits alone, as libjpeg decodes them (YCbCr turned into RGB by
// libjpeg). False for every other kind, which libtiff's RGBA interface may read.
bool SampleKind(TIFF* t, const Tags& g, SampleLayout& l);

// Unsigned integer samples (or untyped ones, taken as such): all that libtiff's RGBA interface
// may be given, as it reads every sample so, signed and floating-point ones too.
bool UnsignedSamples(const Tags& g);

}  // namespace tiffread
