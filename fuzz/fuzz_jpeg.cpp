// The JPEG reader: the header, then a decode scaled down to the size the last byte asks for,
// within a budget of pixels and coefficients small enough for many runs a second.
#include "FuzzSupport.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QString path = fuzzsupport::AsFile(data, size);
  const jpegread::Header header = jpegread::ReadHeader(path);
  if (!header.error.isEmpty()) return 0;
  const int eighths = 1 + data[size - 1] % 8;
  const int minWidth = int((qint64(header.width) * eighths) / 8), minHeight = int((qint64(header.height) * eighths) / 8);
  const jpegread::Steps steps = data[size - 1] & 0x80 ? jpegread::Steps::Eighths : jpegread::Steps::PowersOfTwo;
  const jpegread::Decoded decoded = jpegread::Decode(path, minWidth, minHeight, 8 << 20, steps);
  if (decoded.error.isEmpty()) {
    if (decoded.image.isNull()) fuzzsupport::Broken("a decode without error gives pixels");
    if (qint64(decoded.image.width()) * decoded.image.height() * 4 > (8 << 20))
      fuzzsupport::Broken("the pixels stay within the budget");
  }
  return 0;
}
