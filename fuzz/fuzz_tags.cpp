// The tag readers of image headers: the TIFF directory (TIFF files, EXIF blocks) and Photoshop's
// resolution resource, on bytes of any shape.
#include "FuzzSupport.h"
#include "platform/formats/ImageReaderTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzzsupport::Bytes(data, size);
  const imagetags::TiffTags tiff = imagetags::ReadTiffTags(bytes);
  if (tiff.valid && (tiff.width < 0 || tiff.height < 0)) fuzzsupport::Broken("sizes are never negative");
  imagetags::DpiFromTiff(tiff.xResolution, tiff.resolutionUnit);
  imagetags::ReadExifTags(QByteArray("Exif\0\0", 6) + bytes);
  const imagetags::Resolution r = imagetags::ReadPhotoshopResolution(bytes);
  if (r.dpiX < 0 || r.dpiY < 0) fuzzsupport::Broken("resolutions are never negative");
  imagetags::ReadPhotoshopApp13Resolution(QByteArray("Photoshop 3.0\0", 14) + bytes);
  return 0;
}
