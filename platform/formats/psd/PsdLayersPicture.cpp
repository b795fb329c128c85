#include "platform/formats/psd/PsdLayersPicture.h"

#include "platform/formats/psd/PsdBlocks.h"
#include "platform/formats/psd/PsdUniformSamples.h"

#include <algorithm>

namespace psd {
namespace {

Coding codingOf(int compression) {
  switch (compression) {
    case 1: return Coding::PackBits;
    case 2: return Coding::Zip;
    case 3: return Coding::ZipPredicted;
    default: return Coding::Raw;
  }
}

// Normal blend, as a layer's or a group's record gives it; a group's section block may give its
// own, and pass-through is normal for a group whose layers only lay one colour over itself.
bool normalBlend(const QByteArray& mode) { return KeyIsOneOf(mode, {"norm", "pass"}); }

// Walks the layers bottom up, deciding as it goes; refuses at the first layer it cannot be sure of.
class Judge {
public:
  Judge(Input& in, const LayersCanvas& canvas, const MergedLooks& looks, qint64* budget)
      : in_(in), canvas_(canvas), looks_(looks), budget_(budget) {}

  // Takes the next layer up; false once the layers are not seen to make the picture.
  bool Take(const LayerRecord& r) {
    const LayerExtras x = ReadLayerExtras(in_, r, canvas_.version);
    if (!x.sound) return refuse();
    switch (x.section) {
      case LayerExtras::Section::Divider: groups_.push_back({}); return true;
      case LayerExtras::Section::Folder: return takeGroup(r, x);
      case LayerExtras::Section::None: break;
    }
    if (!r.Shown()) return true;
    const bool madeOfOtherThanPixels =
        (r.flags & LayerRecord::kPixelsSay) && (r.flags & LayerRecord::kPixelsIrrelevant);
    if (!x.plainBlocks || x.knockout || madeOfOtherThanPixels || !knownChannels(r)) return refuse();
    if (r.Empty() || !onCanvas(r)) return true;
    if (looks_.clear) return see(transparencyIs(r, 0));
    if (!covered_) {
      // Below the layer that covers the canvas, nothing shows.
      const Samples covers = coversCanvas(r, x);
      if (covers == Samples::Stopped) return stop();
      covered_ = covers == Samples::All;
      if (covered_)
        for (Group& group : groups_) group.holdsCover = true;
      return true;
    }
    if (r.blendMode != "norm") return refuse();
    const Samples clear = transparencyIs(r, 0);
    if (clear != Samples::NotAll) return see(clear);
    return see(colourIs(r));
  }

  LayersMake Verdict(bool sound) const {
    if (stopped_) return LayersMake::Stopped;
    if (refused_ || !sound || !groups_.empty()) return LayersMake::NotSeen;
    return looks_.clear || covered_ ? LayersMake::Made : LayersMake::NotSeen;
  }

private:
  // A group opened by its divider, below its layers: whether the covering layer lies within it.
  struct Group {
    bool holdsCover = false;
  };

  bool refuse() {
    refused_ = true;
    return false;
  }
  bool stop() {
    stopped_ = true;
    return false;
  }
  bool see(Samples samples) {
    if (samples == Samples::Stopped) return stop();
    return samples == Samples::All || refuse();
  }

  // A group's record follows its layers: they blend among themselves, then by its mode and
  // opacity into what lies below. One that holds the covering layer must show it as it is: shown
  // whole, of normal or pass-through blend, with no mask, fill, range or block that changes it.
  // Over the colour, only a normal or pass-through group of layers of the colour stays that colour.
  bool takeGroup(const LayerRecord& r, const LayerExtras& x) {
    if (groups_.empty()) return refuse();
    const Group group = groups_.back();
    groups_.pop_back();
    const bool plainBlend = normalBlend(r.blendMode) && (x.groupBlendMode.isEmpty() || normalBlend(x.groupBlendMode));
    if (group.holdsCover)
      return (r.Shown() && shownWhole(r, x) && plainBlend && x.plainBlocks && !x.knockout) || refuse();
    if (!r.Shown()) return true;
    if (!x.plainBlocks || x.knockout) return refuse();
    if (!looks_.clear && covered_ && !plainBlend) return refuse();
    return true;
  }

  // At full opacity and fill, unclipped, with no mask and every blending range open.
  static bool shownWhole(const LayerRecord& r, const LayerExtras& x) {
    return !r.clipped && r.opacity == 255 && x.fillOpacity == 255 && !x.mask && x.defaultRanges;
  }

  // Colour channels, transparency and masks are known; any other channel is not.
  bool knownChannels(const LayerRecord& r) const {
    const int colours = colourChannels(r);
    return std::all_of(r.channels.begin(), r.channels.end(),
                       [colours](const LayerChannel& c) { return c.id >= -3 && c.id < colours; });
  }

  // The layer's colour channels: the canvas's, or in a grey document red, green and blue where the
  // layer keeps them, as ImageMagick writes a black or clear picture (a grey document, its layers
  // still RGB). Each of those is judged against the grey value.
  int colourChannels(const LayerRecord& r) const {
    const bool rgbInGrey = canvas_.colourChannels == 1 && channel(r, 1) && channel(r, 2);
    return rgbInGrey ? 3 : canvas_.colourChannels;
  }

  bool onCanvas(const LayerRecord& r) const {
    return r.top < canvas_.height && r.top + r.rows > 0 && r.left < canvas_.width && r.left + r.columns > 0;
  }

  // Whether the layer, the lowest shown one to do so, makes the canvas opaque in the colour by itself.
  Samples coversCanvas(const LayerRecord& r, const LayerExtras& x) {
    const bool whole = shownWhole(r, x) && r.blendMode == "norm";
    const bool coversAll = r.top <= 0 && r.left <= 0 && r.top + r.rows >= canvas_.height &&
                           r.left + r.columns >= canvas_.width;
    if (!whole || !coversAll) return Samples::NotAll;
    if (std::any_of(r.channels.begin(), r.channels.end(), [](const LayerChannel& c) { return c.id < -1; }))
      return Samples::NotAll;
    const Samples coloured = colourIs(r);
    if (coloured != Samples::All) return coloured;
    const LayerChannel* alpha = channel(r, -1);
    return alpha ? channelIs(*alpha, r, canvas_.depth == 16 ? 0xffff : 0xff) : Samples::All;
  }

  // Whether every colour channel holds only its value of the colour.
  Samples colourIs(const LayerRecord& r) {
    const int colours = colourChannels(r);
    for (int id = 0; id < colours; ++id) {
      const LayerChannel* c = channel(r, id);
      const size_t value = canvas_.colourChannels == 1 ? 0 : size_t(id);
      if (!c || value >= looks_.colour.size()) return Samples::Unreadable;
      const Samples samples = channelIs(*c, r, looks_.colour[value]);
      if (samples != Samples::All) return samples;
    }
    return Samples::All;
  }

  // A layer without transparency samples is opaque.
  Samples transparencyIs(const LayerRecord& r, quint32 value) {
    const LayerChannel* alpha = channel(r, -1);
    return alpha ? channelIs(*alpha, r, value) : Samples::NotAll;
  }

  static const LayerChannel* channel(const LayerRecord& r, int id) {
    const auto found =
        std::find_if(r.channels.begin(), r.channels.end(), [id](const LayerChannel& c) { return c.id == id; });
    return found == r.channels.end() ? nullptr : &*found;
  }

  // Whether the channel's samples are all `value`, decoded as the reader decodes them.
  Samples channelIs(const LayerChannel& c, const LayerRecord& r, quint32 value) {
    StoredChannel stored{.coding = codingOf(c.compression), .at = c.at + 2, .end = c.at + c.length,
                         .rows = r.rows, .rowBytes = r.columns * (canvas_.depth / 8), .sampleBytes = canvas_.depth / 8};
    if (stored.coding == Coding::PackBits) {
      stored.lengthBytes = canvas_.version == 1 ? 2 : 4;
      stored.lengthsAt = stored.at;
      stored.at += r.rows * stored.lengthBytes;
    }
    return AllAre(in_, stored, value, budget_).samples;
  }

  Input& in_;
  const LayersCanvas& canvas_;
  const MergedLooks& looks_;
  qint64* const budget_;
  std::vector<Group> groups_;  // open around the layer taken, innermost last
  bool covered_ = false;
  bool refused_ = false;
  bool stopped_ = false;
};

}  // namespace

LayersMake WhetherLayersMake(Input& in, const LayerSection& section, const LayersCanvas& canvas,
                             const MergedLooks& looks, qint64* inflateBudget) {
  Judge judge(in, canvas, looks, inflateBudget);
  const bool sound = WalkLayerRecords(in, section, canvas, [&judge](const LayerRecord& r) { return judge.Take(r); });
  return judge.Verdict(sound);
}

}  // namespace psd
