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

// Walks the layers bottom up, deciding as it goes; refuses at the first layer it cannot be sure of.
class Judge {
public:
  Judge(Input& in, const LayersCanvas& canvas, ZerosShow shown, qint64* budget)
      : in_(in), canvas_(canvas), shown_(shown), budget_(budget) {}

  // Takes the next layer up; false once the layers are not seen to make the picture.
  bool Take(const LayerRecord& r) {
    const LayerExtras x = ReadLayerExtras(in_, r, canvas_.version);
    if (!x.sound) return refuse();
    switch (x.section) {
      case LayerExtras::Section::Divider: ++depth_; return true;
      case LayerExtras::Section::Folder: return takeGroup(r, x);
      case LayerExtras::Section::None: break;
    }
    if (!r.Shown()) return true;
    const bool madeOfOtherThanPixels =
        (r.flags & LayerRecord::kPixelsSay) && (r.flags & LayerRecord::kPixelsIrrelevant);
    if (!x.plainBlocks || x.knockout || madeOfOtherThanPixels || !knownChannels(r)) return refuse();
    if (r.Empty() || !onCanvas(r)) return true;
    if (shown_ == ZerosShow::Clear) return see(transparencyIs(r, 0));
    if (!covered_) {
      // Below the layer that covers the canvas, nothing shows.
      const Samples covers = coversCanvas(r, x);
      covered_ = covers == Samples::All;
      return covers != Samples::Stopped || stop();
    }
    if (r.blendMode != "norm") return refuse();
    const Samples clear = transparencyIs(r, 0);
    if (clear != Samples::NotAll) return see(clear);
    return see(colourIs(r, 0));
  }

  LayersMake Verdict(bool sound) const {
    if (stopped_) return LayersMake::Stopped;
    if (refused_ || !sound || depth_ != 0) return LayersMake::NotSeen;
    return shown_ == ZerosShow::Clear || covered_ ? LayersMake::Made : LayersMake::NotSeen;
  }

private:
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
  // opacity into what lies below. Over black, only a normal or pass-through group of black layers
  // stays black.
  bool takeGroup(const LayerRecord& r, const LayerExtras& x) {
    if (--depth_ < 0) return refuse();
    if (!r.Shown()) return true;
    if (!x.plainBlocks || x.knockout) return refuse();
    if (shown_ == ZerosShow::OpaqueBlack && covered_) {
      const bool plain = KeyIsOneOf(r.blendMode, {"norm", "pass"}) &&
                         (x.groupBlendMode.isEmpty() || KeyIsOneOf(x.groupBlendMode, {"norm", "pass"}));
      if (!plain) return refuse();
    }
    return true;
  }

  // Colour channels, transparency and masks are known; any other channel is not.
  bool knownChannels(const LayerRecord& r) const {
    return std::all_of(r.channels.begin(), r.channels.end(),
                       [this](const LayerChannel& c) { return c.id >= -3 && c.id < canvas_.colourChannels; });
  }

  bool onCanvas(const LayerRecord& r) const {
    return r.top < canvas_.height && r.top + r.rows > 0 && r.left < canvas_.width && r.left + r.columns > 0;
  }

  // Whether the layer, the lowest shown one to do so, makes the canvas opaque black by itself.
  Samples coversCanvas(const LayerRecord& r, const LayerExtras& x) {
    const bool whole = depth_ == 0 && !r.clipped && r.opacity == 255 && x.fillOpacity == 255 && !x.mask &&
                       x.defaultRanges && r.blendMode == "norm";
    const bool coversAll = r.top <= 0 && r.left <= 0 && r.top + r.rows >= canvas_.height &&
                           r.left + r.columns >= canvas_.width;
    if (!whole || !coversAll) return Samples::NotAll;
    if (std::any_of(r.channels.begin(), r.channels.end(), [](const LayerChannel& c) { return c.id < -1; }))
      return Samples::NotAll;
    if (std::count_if(r.channels.begin(), r.channels.end(), [](const LayerChannel& c) { return c.id == -1; }) > 1)
      return Samples::NotAll;
    const Samples black = colourIs(r, 0);
    if (black != Samples::All) return black;
    const LayerChannel* alpha = channel(r, -1);
    return alpha ? channelIs(*alpha, r, 0xff) : Samples::All;
  }

  // Whether every colour channel, each there once, holds only `value`.
  Samples colourIs(const LayerRecord& r, uchar value) {
    for (int id = 0; id < canvas_.colourChannels; ++id) {
      if (std::count_if(r.channels.begin(), r.channels.end(), [id](const LayerChannel& c) { return c.id == id; }) != 1)
        return Samples::Unreadable;
      const Samples samples = channelIs(*channel(r, id), r, value);
      if (samples != Samples::All) return samples;
    }
    return Samples::All;
  }

  // A layer without transparency samples is opaque.
  Samples transparencyIs(const LayerRecord& r, uchar value) {
    const LayerChannel* alpha = channel(r, -1);
    return alpha ? channelIs(*alpha, r, value) : Samples::NotAll;
  }

  static const LayerChannel* channel(const LayerRecord& r, int id) {
    const auto found =
        std::find_if(r.channels.begin(), r.channels.end(), [id](const LayerChannel& c) { return c.id == id; });
    return found == r.channels.end() ? nullptr : &*found;
  }

  // Whether the channel's samples are all `value`; RLE data only where its row lengths add up to
  // what it holds.
  Samples channelIs(const LayerChannel& c, const LayerRecord& r, uchar value) {
    const qint64 end = c.at + c.length;
    qint64 dataAt = c.at + 2;
    const Coding coding = codingOf(c.compression);
    if (coding == Coding::PackBits) {
      const int countSize = canvas_.version == 1 ? 2 : 4;
      qint64 packed = 0;
      for (qint64 y = 0; y < r.rows; ++y) {
        const std::optional<quint64> n = NumberAt(in_, dataAt + y * countSize, countSize, end);
        if (!n) return Samples::Unreadable;
        packed += qint64(*n);
      }
      dataAt += r.rows * countSize;
      if (packed != end - dataAt) return Samples::Unreadable;
    }
    const int sampleBytes = canvas_.depth / 8;
    return AllAre(in_, dataAt, end, coding, r.rows * r.columns * sampleBytes, value, budget_,
                  {r.columns * sampleBytes, sampleBytes});
  }

  Input& in_;
  const LayersCanvas& canvas_;
  const ZerosShow shown_;
  qint64* const budget_;
  int depth_ = 0;  // of groups around the layer taken
  bool covered_ = false;
  bool refused_ = false;
  bool stopped_ = false;
};

}  // namespace

LayersMake WhetherLayersMake(Input& in, const LayerSection& section, const LayersCanvas& canvas, ZerosShow shown,
                             qint64* inflateBudget) {
  Judge judge(in, canvas, shown, inflateBudget);
  const bool sound = WalkLayerRecords(in, section, canvas, [&judge](const LayerRecord& r) { return judge.Take(r); });
  return judge.Verdict(sound);
}

}  // namespace psd
