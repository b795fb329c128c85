#include "platform/formats/psd/PsdLayerRecords.h"

#include "platform/formats/psd/PsdBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace psd {
namespace {

// The channels a layer may have, and the longest side of a layer: a file's own bounds (a PSB's
// canvas is at most 300,000 pixels a side).
constexpr quint64 kMaxLayerChannels = 56;
constexpr qint64 kMaxLayerSide = 300000;

constexpr quint64 kSignature = 0x3842494D;  // "8BIM"

// A side from its two edges (signed); none where they are the wrong way round or farther apart
// than a side may be.
std::optional<qint64> side(quint64 from, quint64 to) {
  const qint64 n = qint64(qint32(to)) - qint32(from);
  if (n < 0 || n > kMaxLayerSide) return std::nullopt;
  return n;
}

// Photoshop's blend modes' keys.
bool blendKey(const QByteArray& key) {
  return KeyIsOneOf(key, {"pass", "norm", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn", "div ",
                          "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit", "hMix", "diff", "smud",
                          "fsub", "fdiv", "hue ", "sat ", "colr", "lum "});
}

// The blend mode's key at `at`. ImageMagick stores its layers' keys byte-reversed ("mron" for
// "norm"): a key that is none of Photoshop's but whose reverse is one is that one.
QByteArray blendKeyAt(Input& in, qint64 at, qint64 end) {
  const QByteArray key = KeyAt(in, at, end);
  if (blendKey(key)) return key;
  QByteArray reversed = key;
  std::reverse(reversed.begin(), reversed.end());
  return blendKey(reversed) ? reversed : key;
}

// Reads the record at `at` (its channels' data unplaced) into `r`: where the next begins; none
// where it does not fit or is not sound.
std::optional<qint64> readRecord(Input& in, qint64 at, qint64 end, int version, LayerRecord& r) {
  const int lengthSize = version == 1 ? 4 : 8;
  const std::optional<quint64> top = NumberAt(in, at, 4, end), left = NumberAt(in, at + 4, 4, end),
                               bottom = NumberAt(in, at + 8, 4, end), right = NumberAt(in, at + 12, 4, end),
                               count = NumberAt(in, at + 16, 2, end);
  if (!count || *count > kMaxLayerChannels) return std::nullopt;
  const std::optional<qint64> rows = side(*top, *bottom), columns = side(*left, *right);
  if (!rows || !columns) return std::nullopt;
  r.top = qint32(*top);
  r.left = qint32(*left);
  r.rows = *rows;
  r.columns = *columns;
  at += 18;
  r.channels.clear();
  for (quint64 c = 0; c < *count; ++c, at += 2 + lengthSize) {
    const std::optional<quint64> id = NumberAt(in, at, 2, end), length = NumberAt(in, at + 2, lengthSize, end);
    if (!length || *length > quint64(end)) return std::nullopt;
    // A channel given twice would be read as one by a reader and the other by another.
    const int channelId = qint16(*id);
    if (std::any_of(r.channels.begin(), r.channels.end(), [channelId](const LayerChannel& c) { return c.id == channelId; }))
      return std::nullopt;
    r.channels.push_back({channelId, 0, qint64(*length), -1});
  }
  // The blend mode's signature and key, opacity, clipping, flags, a filler, the extra data.
  const std::optional<quint64> signature = NumberAt(in, at, 4, end), extra = NumberAt(in, at + 12, 4, end);
  if (signature != kSignature || !extra || *extra > quint64(end - at - 16)) return std::nullopt;
  r.blendMode = blendKeyAt(in, at + 4, end);
  r.opacity = int(*NumberAt(in, at + 8, 1, end));
  r.clipped = *NumberAt(in, at + 9, 1, end) != 0;
  r.flags = int(*NumberAt(in, at + 10, 1, end));
  r.extraAt = at + 16;
  r.extraEnd = r.extraAt + qint64(*extra);
  return r.extraEnd;
}

// Reads the compression of a channel whose data lies at c.at, and whether the data holds what the
// layer's size asks. A mask's size is its own, given in the extra data.
bool placeChannel(Input& in, LayerChannel& c, const LayerRecord& r, const LayersCanvas& canvas) {
  if (c.length == 0) return r.Empty();
  const std::optional<quint64> compression = NumberAt(in, c.at, 2, c.at + c.length);
  if (!compression || *compression > 3) return false;
  c.compression = int(*compression);
  if (c.id < -1) return true;
  if (r.Empty()) return c.length == 2;
  if (c.compression == 0) return c.length == 2 + r.rows * r.columns * (canvas.depth / 8);
  if (c.compression == 1) return c.length >= 2 + r.rows * (canvas.version == 1 ? 2 : 4);
  return true;
}

}  // namespace

bool WalkLayerRecords(Input& in, const LayerSection& s, const LayersCanvas& canvas,
                      const std::function<bool(const LayerRecord&)>& each) {
  if (!s.layers) return true;
  const qint64 end = s.layerInfoEnd;
  const std::optional<quint64> counted = NumberAt(in, s.layerInfoAt, 2, end);
  if (!counted) return false;
  const int layers = std::abs(int(qint16(*counted)));
  LayerRecord r;
  // First the records alone, and the data they claim: every channel's, one after another.
  qint64 at = s.layerInfoAt + 2, claimed = 0;
  for (int layer = 0; layer < layers; ++layer) {
    const std::optional<qint64> next = readRecord(in, at, end, canvas.version, r);
    if (!next) return false;
    for (const LayerChannel& c : r.channels) {
      claimed += c.length;
      if (claimed > end) return false;
    }
    at = *next;
  }
  if (claimed > end - at || end - at - claimed > kMostLayerInfoPadding) return false;
  // Then each with its channels placed.
  qint64 dataAt = at;
  at = s.layerInfoAt + 2;
  for (int layer = 0; layer < layers; ++layer) {
    at = *readRecord(in, at, end, canvas.version, r);
    for (LayerChannel& c : r.channels) {
      c.at = dataAt;
      dataAt += c.length;
      if (!placeChannel(in, c, r, canvas)) return false;
    }
    if (!each(r)) return true;
  }
  return true;
}

namespace {

// Blocks that name, mark, protect or place a layer, or say how effects and clipped layers would
// blend, but change nothing it shows by itself: its Unicode name, where the name came from, its
// id, its sheet colour, its metadata, its protection, its reference point, its version, how its
// clipped layers and effects blend, whether its transparency shapes its effects.
bool plainBlock(const QByteArray& key) {
  return KeyIsOneOf(key, {"luni", "lnsr", "lyid", "lclr", "shmd", "lspf", "fxrp", "lyvr", "clbl", "infx", "tsly"});
}

void takeBlock(Input& in, const Block& b, LayerExtras& x) {
  const qint64 end = b.at + b.length;
  if (b.key == "iOpa") {
    x.fillOpacity = int(NumberAt(in, b.at, 1, end).value_or(0));
  } else if (b.key == "knko") {
    x.knockout = NumberAt(in, b.at, 1, end).value_or(1) != 0;
  } else if (b.key == "lsct" || b.key == "lsdk") {
    const quint64 type = NumberAt(in, b.at, 4, end).value_or(0);
    x.section = type == 1 || type == 2 ? LayerExtras::Section::Folder
                : type == 3            ? LayerExtras::Section::Divider
                                       : LayerExtras::Section::None;
    if (NumberAt(in, b.at + 4, 4, end) == kSignature) x.groupBlendMode = blendKeyAt(in, b.at + 8, end);
  } else if (!plainBlock(b.key)) {
    x.plainBlocks = false;
  }
}

}  // namespace

LayerExtras ReadLayerExtras(Input& in, const LayerRecord& r, int version) {
  LayerExtras x;
  const qint64 end = r.extraEnd;
  qint64 at = r.extraAt;
  const std::optional<quint64> mask = NumberAt(in, at, 4, end);
  if (!mask || *mask > quint64(end - at - 4)) return x;
  x.mask = *mask > 0;
  at += 4 + qint64(*mask);
  // Blending ranges: pairs of a black and a white range; 0 0 255 255 lets every sample through.
  const std::optional<quint64> ranges = NumberAt(in, at, 4, end);
  if (!ranges || *ranges > quint64(end - at - 4)) return x;
  x.defaultRanges = *ranges % 4 == 0;
  for (qint64 range = 0; x.defaultRanges && range < qint64(*ranges); range += 4)
    x.defaultRanges = NumberAt(in, at + 4 + range, 4, end) == 0x0000FFFFu;
  at += 4 + qint64(*ranges);
  // The name: a Pascal string padded to a fourfold count.
  const std::optional<quint64> name = NumberAt(in, at, 1, end);
  if (!name) return x;
  at += qint64(1 + *name + 3) / 4 * 4;
  if (at > end) return x;
  const qint64 walked = WalkBlocks(in, at, end, version, [&in, &x](const Block& b) {
    takeBlock(in, b, x);
    return true;
  });
  x.sound = end - walked <= kMostLayerInfoPadding;
  return x;
}

}  // namespace psd
