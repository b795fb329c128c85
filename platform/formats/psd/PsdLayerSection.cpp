#include "platform/formats/psd/PsdLayerSection.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace psd {
namespace {

// The keys of the blocks whose length a PSB gives in 8 bytes.
bool longBlock(const QByteArray& key) {
  static const char* const keys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                     "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
  return std::any_of(std::begin(keys), std::end(keys), [&key](const char* k) { return key == k; });
}

// Layer information from its layer count at `at` to `end`: there are layers when the count is not
// 0, and a negative one says that the merged image has transparency. The first place that holds
// layers is where they are read from.
void takeLayerInfo(Input& in, qint64 at, qint64 end, LayerSection& s) {
  const std::optional<quint64> count = NumberAt(in, at, 2, end);
  if (!count) return;
  const qint16 layers = qint16(*count);
  s.mergedAlpha = s.mergedAlpha || layers < 0;
  if (layers == 0 || s.layers) return;
  s.layers = true;
  s.layerInfoAt = at;
  s.layerInfoEnd = end;
}

// A layer's side from its two edges (signed); none where they are the wrong way round. No side
// of a picture of 300,000 pixels comes near the bound, which keeps a count of samples in range.
qint64 side(quint64 from, quint64 to) {
  return std::clamp<qint64>(qint64(qint32(to)) - qint32(from), 0, qint64(1) << 30);
}

// The place of one channel's data of a layer: its compression, then its samples.
struct ChannelPlace {
  int id = 0;  // 0 on: colour channels (and others); -1 transparency; -2, -3 masks
  qint64 at = 0;
  qint64 length = 0;
  qint64 top = 0;  // where its layer lies on the canvas
  qint64 left = 0;
  qint64 rows = 0;
  qint64 columns = 0;
  bool shown = true;  // its layer is visible, and not of no opacity
};

// A layer record's flag for a layer that is not shown.
constexpr quint64 kHidden = 0x02;
// The channels a layer may have: a file's own bound.
constexpr quint64 kMaxLayerChannels = 56;

// Walks the layer records (each: its rectangle, its channels with their ids and lengths, its blend
// mode, then extra data of its own length), calling `each` with each layer's channels, placed
// where `dataAt` says their data begins (they follow the records in the same order), until it
// answers false or a channel's data does not fit. Where the data begins: the records' end; none
// where a record does not fit.
template <typename Each>
std::optional<qint64> walkLayers(Input& in, const LayerSection& s, int version, qint64 dataAt, Each each) {
  const qint64 end = s.layerInfoEnd;
  const std::optional<quint64> counted = NumberAt(in, s.layerInfoAt, 2, end);
  if (!counted) return std::nullopt;
  const int layers = std::abs(int(qint16(*counted)));
  const int lengthSize = version == 1 ? 4 : 8;
  qint64 at = s.layerInfoAt + 2;
  std::vector<ChannelPlace> channels;
  for (int layer = 0; layer < layers; ++layer) {
    const std::optional<quint64> top = NumberAt(in, at, 4, end), left = NumberAt(in, at + 4, 4, end),
                                 bottom = NumberAt(in, at + 8, 4, end), right = NumberAt(in, at + 12, 4, end),
                                 count = NumberAt(in, at + 16, 2, end);
    if (!count || *count > kMaxLayerChannels) return std::nullopt;
    const qint64 rows = side(*top, *bottom), columns = side(*left, *right);
    at += 18;
    channels.clear();
    for (quint64 c = 0; c < *count; ++c, at += 2 + lengthSize) {
      const std::optional<quint64> id = NumberAt(in, at, 2, end), length = NumberAt(in, at + 2, lengthSize, end);
      if (!length || *length > quint64(end)) return std::nullopt;
      channels.push_back({qint16(*id), 0, qint64(*length), qint32(*top), qint32(*left), rows, columns, true});
    }
    // After the blend mode's signature and key: opacity, clipping, flags, a filler, the extra data.
    const std::optional<quint64> opacity = NumberAt(in, at + 8, 1, end), flags = NumberAt(in, at + 10, 1, end),
                                 extra = NumberAt(in, at + 12, 4, end);
    if (!extra || *extra > quint64(end - at - 16)) return std::nullopt;
    at += 16 + qint64(*extra);
    for (ChannelPlace& channel : channels) {
      if (dataAt <= 0) continue;
      if (channel.length > end - dataAt) return at;
      channel.at = dataAt;
      channel.shown = *opacity != 0 && !(*flags & kHidden);
      dataAt += channel.length;
      if (!each(channel)) return at;
    }
  }
  return at;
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
    at += 4 + qint64(*globalMask);
    for (int walked = 0; walked < kMaxLayerBlocks; ++walked) {
      // Writers round a block's length up to an even or a fourfold count, some without saying so.
      int pad = 0;
      QByteArray signature;
      for (; pad < 4; ++pad) {
        signature = at + pad + 4 <= end ? in.peek(at + pad, 4) : QByteArray();
        if (signature == "8BIM" || signature == "8B64") break;
      }
      if (pad == 4) break;
      at += pad;
      const QByteArray key = in.peek(at + 4, 4);
      const int size = version == 2 && longBlock(key) ? 8 : 4;
      const std::optional<quint64> n = NumberAt(in, at + 8, size, end);
      const qint64 dataAt = at + 8 + size;
      if (!n || *n > quint64(end - dataAt)) break;
      if (key == "Mtrn" || key == "Mt16" || key == "Mt32") s.mergedAlpha = true;
      if (key == "Patt") s.patterns = true;
      if (key == "Lr16" || key == "Lr32") takeLayerInfo(in, dataAt, dataAt + qint64(*n), s);
      at = dataAt + qint64(*n);
    }
  }
  in.seek(end);
  if (in.failed()) return "the file is truncated";
  return QString();
}

Samples LayersColour(Input& in, const LayerSection& s, const LayersCanvas& canvas, qint64* inflateBudget) {
  if (!s.layers) return Samples::Zero;
  const int version = canvas.version;
  const std::optional<qint64> dataAt = walkLayers(in, s, version, 0, [](const ChannelPlace&) { return true; });
  if (!dataAt) return Samples::Zero;
  Samples found = Samples::Zero;
  walkLayers(in, s, version, *dataAt, [&](const ChannelPlace& channel) {
    const bool onCanvas = channel.top < canvas.height && channel.top + channel.rows > 0 && channel.left < canvas.width &&
                          channel.left + channel.columns > 0;
    if (!channel.shown || !onCanvas || channel.id < 0 || channel.id >= canvas.colourChannels) return true;
    const qint64 end = channel.at + channel.length;
    const std::optional<quint64> compression = NumberAt(in, channel.at, 2, end);
    if (!compression || *compression > 3) return true;
    const Coding coding = *compression == 0 ? Coding::Raw : *compression == 1 ? Coding::PackBits : Coding::Zip;
    const qint64 rowLengths = coding == Coding::PackBits ? channel.rows * (version == 1 ? 2 : 4) : 0;
    const qint64 count = channel.rows * channel.columns * (canvas.depth / 8);
    const Samples samples = ZeroOrNot(in, channel.at + 2 + rowLengths, end, coding, count, inflateBudget);
    if (samples == Samples::NotZero || samples == Samples::Stopped) found = samples;
    return found == Samples::Zero;
  });
  return found;
}

}  // namespace psd
