#pragma once
// The layer and mask section of a Photoshop file, which the merged image follows: what it says of
// the merged image (its transparency, whether layers stand beside it), of the file's writer (a
// pattern block), and where its layer records lie (PsdLayerRecords.h).
#include "platform/formats/psd/PsdBlocks.h"
#include "platform/formats/psd/PsdInput.h"

#include <QString>

namespace psd {

// Writers round the layer information and a layer's extra data up to an even or a fourfold count.
inline constexpr qint64 kMostLayerInfoPadding = 3;

struct LayerSection {
  bool layers = false;       // the file has layers beside its merged image
  bool mergedAlpha = false;  // the first extra channel is the merged image's transparency
  bool patterns = false;     // a pattern block ("Patt") among the additional information
  // Its lengths do not hold together: a part claims more than is left of the section, or its
  // blocks end short of its end. Where its layers lie is then not known.
  bool damaged = false;
  // Where the layer information lies, from its layer count to its end: in the section's own
  // place, or in an Lr16 or Lr32 block where 16 and 32-bit files keep it. Empty: none.
  qint64 layerInfoAt = 0;
  qint64 layerInfoEnd = 0;
};

// Reads the section at the input's place (a PSB's when `version` is 2) and moves past it; an error
// where the file does not hold it. Its layer count (negative: the merged image is transparent)
// and its blocks of additional information (Lr16, Lr32, Mtrn, Mt16, Mt32, Patt), found by their
// headers; a block that does not fit ends the walk, and the section is damaged.
QString ReadLayerSection(Input& in, int version, LayerSection& section);

}  // namespace psd
