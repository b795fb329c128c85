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

}  // namespace

QString ReadLayerSection(Input& in, int version, LayerSection& s) {
  const int lengthSize = version == 1 ? 4 : 8;
  const quint64 length = in.number(lengthSize);
  if (length > quint64(in.left())) return "the file is truncated";
  const qint64 start = in.pos(), end = start + qint64(length);
  qint64 at = start;
  const std::optional<quint64> layerInfo = NumberAt(in, at, lengthSize, end);
  std::optional<quint64> globalMask;
  // The layer count is taken also where the layer information claims more than the section holds.
  if (layerInfo) {
    const qint64 held = qint64(std::min<quint64>(*layerInfo, quint64(end - at - lengthSize)));
    takeLayerInfo(in, at + lengthSize, at + lengthSize + held, s);
  }
  if (layerInfo && *layerInfo <= quint64(end - at - lengthSize)) {
    at += lengthSize + qint64(*layerInfo);
    globalMask = NumberAt(in, at, 4, end);
  }
  if (globalMask && *globalMask <= quint64(end - at - 4)) {
    WalkBlocks(in, at + 4 + qint64(*globalMask), end, version, [&in, &s](const Block& block) {
      if (block.key == "Mtrn" || block.key == "Mt16" || block.key == "Mt32") s.mergedAlpha = true;
      if (block.key == "Patt") s.patterns = true;
      if (block.key == "Lr16" || block.key == "Lr32") takeLayerInfo(in, block.at, block.at + block.length, s);
      return true;
    });
  }
  in.seek(end);
  if (in.failed()) return "the file is truncated";
  return QString();
}

}  // namespace psd
