// The PSD and PSB reader: header and merged image of any file, within a pixel budget small
// enough for many runs a second.
#include "FuzzSupport.h"
#include "platform/PsdReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzsupport::AsFile(data, size);
  const psd::Image header = psd::ReadHeader(path);
  const psd::Image image = psd::Read(path, 16 << 20);
  if (image.error.isEmpty()) {
    if (image.pixels.isNull()) fuzzsupport::Broken("a read without error gives pixels");
    if (image.pixels.width() != header.width || image.pixels.height() != header.height)
      fuzzsupport::Broken("the pixels have the header's size");
  }
  return 0;
}
