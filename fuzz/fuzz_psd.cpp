// The PSD and PSB reader: the header of any file, then its merged image's rows read whole and
// drawn, within a budget small enough for many runs a second.
#include "FuzzRows.h"
#include "platform/formats/psd/PsdReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QString path = fuzzsupport::AsFile(data, size);
  const psd::Header header = psd::ReadHeader(path);
  imagerows::Opened opened = psd::Open(path);
  if (opened.rows) {
    if (!header.error.isEmpty()) fuzzsupport::Broken("a file that opens has a header");
    if (opened.rows->layout().stored != QSize(header.width, header.height))
      fuzzsupport::Broken("the rows have the header's size");
    if (opened.rows->HeldBytes() != header.heldBytes) fuzzsupport::Broken("the header counts what the rows hold");
  }
  fuzzrows::Check([&path] { return psd::Open(path); }, data, size);
  return 0;
}
