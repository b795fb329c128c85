#include "platform/formats/psd/PsdLayerSection.h"

#include <algorithm>
#include <optional>

namespace psd {
namespace {

// Layer information from its layer count at `at` to `end`: there are layers when the count is not
// 0, and a negative one says that the merged image has transparency. A count of 0 before more than
// padding is damaged: the layers are there all the same, and their records do not agree with it.
// The first place that holds layers is where they are read from.
void takeLayerInfo(Input& in, qint64 at, qint64 end, LayerSection& s) {
  const std::optional<quint64> count = NumberAt(in, at, 2, end);
  if (!count) return;
  const qint16 layers = qint16(*count);
  s.mergedAlpha = s.mergedAlpha || layers < 0;
  const bool recordsBehind = end - at - 2 > kMostLayerInfoPadding;
  if ((layers == 0 && !recordsBehind) || s.layers) return;
  s.layers = true;
  s.layerInfoAt = at;
  s.layerInfoEnd = end;
}

// The global mask and zeros padding a section take a few bytes; the most looked at.
constexpr qint64 kMostLookedAt = 64 << 10;

// The bytes of [at, end), where they are no more than are looked at; none otherwise.
std::optional<QByteArray> bytesOf(Input& in, qint64 at, qint64 end) {
  if (end - at > kMostLookedAt) return std::nullopt;
  QByteArray bytes = in.peek(at, end - at);
  if (bytes.size() != end - at) return std::nullopt;
  return bytes;
}

// Whether [at, end) holds only zeros: no block, and so no layers, can lie there.
bool onlyZeros(Input& in, qint64 at, qint64 end) {
  const std::optional<QByteArray> bytes = bytesOf(in, at, end);
  return bytes && std::all_of(bytes->begin(), bytes->end(), [](char b) { return b == 0; });
}

// Whether the global mask's data holds no block's signature: blocks, layers' too, that its length
// would pass over.
bool plainGlobalMask(Input& in, qint64 at, qint64 end) {
  const std::optional<QByteArray> bytes = bytesOf(in, at, end);
  return bytes && !bytes->contains("8BIM") && !bytes->contains("8B64");
}

// Walks the section in [start, end): the layer information, the global mask, the blocks after it.
// Whether its lengths hold together: each part fits in what is left of it, and the blocks end where
// it ends, but for padding: a few bytes, or where the section holds no layers, zeros (a writer's
// section of no layers padded with them); and the global mask is a mask's few bytes, with no block
// in it. An empty section holds nothing; one that ends after its layer information holds no
// global mask nor blocks.
bool walkSection(Input& in, int version, qint64 start, qint64 end, LayerSection& s) {
  if (start == end) return true;
  const int lengthSize = version == 1 ? 4 : 8;
  qint64 at = start;
  const std::optional<quint64> layerInfo = NumberAt(in, at, lengthSize, end);
  if (!layerInfo) return false;
  // The layer count is taken also where the layer information claims more than the section holds.
  const qint64 held = qint64(std::min<quint64>(*layerInfo, quint64(end - at - lengthSize)));
  takeLayerInfo(in, at + lengthSize, at + lengthSize + held, s);
  if (*layerInfo > quint64(end - at - lengthSize)) return false;
  at += lengthSize + qint64(*layerInfo);
  if (end - at <= kMostLayerInfoPadding) return true;
  const std::optional<quint64> globalMask = NumberAt(in, at, 4, end);
  if (!globalMask || *globalMask > quint64(end - at - 4)) return false;
  const bool maskPlain = plainGlobalMask(in, at + 4, at + 4 + qint64(*globalMask));
  const qint64 walked = WalkBlocks(in, at + 4 + qint64(*globalMask), end, version, [&in, &s](const Block& block) {
    if (block.key == "Mtrn" || block.key == "Mt16" || block.key == "Mt32") s.mergedAlpha = true;
    if (block.key == "Patt") s.patterns = true;
    if (block.key == "Lr16" || block.key == "Lr32") takeLayerInfo(in, block.at, block.at + block.length, s);
    return true;
  });
  return maskPlain && (end - walked <= kMostLayerInfoPadding || (!s.layers && onlyZeros(in, walked, end)));
}

}  // namespace

QString ReadLayerSection(Input& in, int version, LayerSection& s) {
  const int lengthSize = version == 1 ? 4 : 8;
  const quint64 length = in.number(lengthSize);
  if (length > quint64(in.left())) return "the file is truncated";
  const qint64 start = in.pos(), end = start + qint64(length);
  s.damaged = !walkSection(in, version, start, end, s);
  in.seek(end);
  if (in.failed()) return "the file is truncated";
  return QString();
}

}  // namespace psd
