/*
 * Walks consecutive tagged blocks between two offsets, passing each one's key, data offset and
 * length to a callback until a block does not fit, the callback declines or the block limit is
 * reached.
 */
#include "platform/formats/psd/PsdBlocks.h"

namespace psd {
namespace {

// The keys of the blocks whose length a PSB gives in 8 bytes.
bool longBlock(const QByteArray& key) {
  return KeyIsOneOf(key, {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn", "Alph", "FMsk", "lnk2", "FEid",
                          "FXid", "PxSD"});
}

}  // namespace

qint64 WalkBlocks(Input& in, qint64 at, qint64 end, int version, const std::function<bool(const Block&)>& each) {
  for (int walked = 0; walked < kMaxLayerBlocks; ++walked) {
    int pad = 0;
    QByteArray signature;
    // Up to three padding bytes may precede a signature: from 100, one found at 102 puts the key
    // at 106.
    for (; pad < 4; ++pad) {
      signature = KeyAt(in, at + pad, end);
      if (signature == "8BIM" || signature == "8B64") break;
    }
    if (pad == 4) break;
    const QByteArray key = KeyAt(in, at + pad + 4, end);
    const int size = signature == "8B64" || (version == 2 && longBlock(key)) ? 8 : 4;
    const std::optional<quint64> n = NumberAt(in, at + pad + 8, size, end);
    const qint64 dataAt = at + pad + 8 + size;
    if (!n || *n > quint64(end - dataAt)) break;
    // Advanced before the callback, so stopping there still returns the offset past that block.
    at = dataAt + qint64(*n);
    if (!each({key, dataAt, qint64(*n)})) break;
  }
  return at;
}

}  // namespace psd
