// The TIFF reader: the directory and its tags, then the rows read whole and drawn, by scanlines or
// through libtiff's RGBA interface, in strips or tiles.
#include "FuzzRows.h"
#include "platform/formats/tiff/ImageReaderTiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QString path = fuzzsupport::AsFile(data, size);
  fuzzrows::Check([&path] { return tiffread::Open(path, fuzzrows::kBudget); }, data, size);
  return 0;
}
