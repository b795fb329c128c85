#pragma once
// The layer and mask section of a Photoshop file, which the merged image follows: what it says of
// the merged image (its transparency, whether layers stand beside it) and of the file's writer
// (a pattern block), and whether its layers hold a picture. The layers' data is read only for
// that, and only as far as the first colour sample that is not zero.
#include "platform/formats/psd/PsdInput.h"
#include "platform/formats/psd/PsdZeroSamples.h"

#include <QString>

namespace psd {

// How many blocks of the section's additional information are walked: a file holds a few dozen.
inline constexpr int kMaxLayerBlocks = 1000;

struct LayerSection {
  bool layers = false;       // the file has layers beside its merged image
  bool mergedAlpha = false;  // the first extra channel is the merged image's transparency
  bool patterns = false;     // a pattern block ("Patt") among the additional information
  // Where the layer information lies, from its layer count to its end: in the section's own
  // place, or in an Lr16 or Lr32 block where 16 and 32-bit files keep it. Empty: none.
  qint64 layerInfoAt = 0;
  qint64 layerInfoEnd = 0;
};

// Reads the section at the input's place (a PSB's when `version` is 2) and moves past it; an error
// where the file does not hold it. Its layer count (negative: the merged image is transparent)
// and its blocks of additional information (Lr16, Lr32, Mtrn, Mt16, Mt32, Patt), found by their
// headers; a block that does not fit ends the walk.
QString ReadLayerSection(Input& in, int version, LayerSection& section);

// What the layers' data is read by: the file's version (a PSB's is 2), the canvas, its depth and
// colour channels.
struct LayersCanvas {
  int version = 1;
  qint64 width = 0;
  qint64 height = 0;
  int depth = 8;
  int colourChannels = 0;
};

// Whether a colour channel (of the first `colourChannels`) of a layer that shows (visible, of some
// opacity, on the canvas) holds a sample that is not zero: NotZero where one does; Zero where none
// does or none can be read; Stopped where the read was asked to stop. Its data is read up to its
// first sample that is not zero; deflated data makes no more than `*inflateBudget` bytes.
Samples LayersColour(Input& in, const LayerSection& section, const LayersCanvas& canvas, qint64* inflateBudget);

}  // namespace psd
