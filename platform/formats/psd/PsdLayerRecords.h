#pragma once
// The layer records of a Photoshop file, bottom layer first: each layer's place on the canvas, its
// channels and where their data lies, how it blends, and what its extra data says of what it
// shows. Walked only where the layers decide what the file is read as, so every record is checked
// whole: a record that is damaged or does not agree with the data after it ends the walk.
#include "platform/formats/psd/PsdInput.h"
#include "platform/formats/psd/PsdLayerSection.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace psd {

// What the records are read by: the file's version (a PSB's is 2), the canvas, its depth and
// colour channels.
struct LayersCanvas {
  int version = 1;
  qint64 width = 0;
  qint64 height = 0;
  int depth = 8;
  int colourChannels = 0;
};

// The data of one channel of a layer: its compression (0 raw, 1 RLE, 2 ZIP, 3 ZIP with
// prediction; -1 where it holds none), then its samples, from `at` for `length` bytes.
struct LayerChannel {
  int id = 0;  // 0 on: colour channels (and others); -1 transparency; -2, -3 masks
  qint64 at = 0;
  qint64 length = 0;
  int compression = -1;
};

struct LayerRecord {
  qint64 top = 0;  // where the layer lies on the canvas, and its size
  qint64 left = 0;
  qint64 rows = 0;
  qint64 columns = 0;
  std::vector<LayerChannel> channels;
  QByteArray blendMode;  // the blend mode's key ("norm", ...; ImageMagick's byte-reversed ones turned round)
  int opacity = 255;
  bool clipped = false;  // clipped to the layer below
  int flags = 0;
  qint64 extraAt = 0;  // its extra data: mask, blending ranges, name, blocks
  qint64 extraEnd = 0;

  static constexpr int kHidden = 0x02;
  // Photoshop 5 on: the bit below says something.
  static constexpr int kPixelsSay = 0x08;
  // Its pixels are not what it shows: an adjustment or fill layer, a group.
  static constexpr int kPixelsIrrelevant = 0x10;

  bool Hidden() const { return (flags & kHidden) != 0; }
  bool Shown() const { return !Hidden() && opacity != 0; }
  bool Empty() const { return rows == 0 || columns == 0; }
};

// Calls `each` with every layer record of `section`, bottom layer first, until it answers false;
// whether the records were all sound: each record fits, has at most 56 channels, each id once,
// edges the right way round and sides a file may have; each channel's data fits, is of a known compression and
// holds what its layer's size asks (raw data exactly, an empty layer's no more than its
// compression); and the records and their data fill the layer information but for a few bytes of
// padding.
bool WalkLayerRecords(Input& in, const LayerSection& section, const LayersCanvas& canvas,
                      const std::function<bool(const LayerRecord&)>& each);

// What a layer's extra data says of what it shows.
struct LayerExtras {
  bool sound = false;         // it was read to its end
  bool plainBlocks = true;    // its blocks only name, mark or place it, none changes what it shows
  bool mask = false;          // it has a layer mask
  bool defaultRanges = true;  // its blending ranges let every sample through
  int fillOpacity = 255;
  bool knockout = false;
  // Groups: a group's own record (open or closed folder) follows its layers and a divider
  // precedes them. The blend mode of a group's record, where it gives one.
  enum class Section { None, Folder, Divider } section = Section::None;
  QByteArray groupBlendMode;
};

LayerExtras ReadLayerExtras(Input& in, const LayerRecord& record, int version);

}  // namespace psd
