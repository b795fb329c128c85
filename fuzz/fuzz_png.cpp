// The PNG reader: the header and its chunks (size, palette, transparency, profile, gamma, EXIF,
// resolution), then the rows read whole and drawn, interlaced or not.
#include "FuzzRows.h"
#include "platform/formats/png/ImageReaderPng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QString path = fuzzsupport::AsFile(data, size);
  fuzzrows::Check([&path] { return pngread::Open(path); }, data, size);
  return 0;
}
