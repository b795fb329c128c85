#pragma once
// Whether a file's layers make the picture a merged image that a writer may have left empty shows:
// one opaque colour over the whole canvas (black, where it is all zeros), or a clear canvas where
// the merged image has transparency. Where a writer keeps only the layers (ag-psd given no
// composite, or a file it read without one and wrote again), it leaves the merged image all zeros
// (in CMYK, the rich black it turns no colour into), so such a merged image is the picture only
// where the layers are seen to make the same one. Proven only, never guessed: a record or extra
// data that is not sound, a layer whose data could not be looked at (deflated past the budget, cut
// short, coded otherwise than its size asks), a blend, mask, fill, effect or adjustment whose
// result is not plain, and a group around the covering layer that changes what it shows all leave
// the layers not seen to make it.
#include "platform/formats/psd/PsdLayerRecords.h"
#include "platform/formats/psd/PsdLayerSection.h"

#include <vector>

namespace psd {

// What the merged image shows: a clear canvas, or an opaque one of a colour: the stored value of
// each colour channel.
struct MergedLooks {
  bool clear = false;
  std::vector<quint32> colour;
};

// Made: the layers make that picture; NotSeen: they make another, or it could not be seen that
// they make it; Stopped: the read was asked to stop (decodeinterrupt).
enum class LayersMake { Made, NotSeen, Stopped };

// Opaque: a layer shown whole, of normal blend and full opacity, with no mask and every blending
// range open, covering the canvas with colour samples of the colour and full transparency samples
// (or none), within groups (if any) each shown whole, of normal or pass-through blend, with nothing
// that changes what they show; and above it only layers of normal blend whose colour samples are
// the colour or whose transparency samples are zero. Clear: every layer shown has transparency
// samples of zero. Layers hidden, of no opacity, empty or beside the canvas show nothing. Layer
// data is decoded as the reader decodes it, up to its first sample that tells; deflated data
// makes no more than `*inflateBudget` bytes.
LayersMake WhetherLayersMake(Input& in, const LayerSection& section, const LayersCanvas& canvas,
                             const MergedLooks& looks, qint64* inflateBudget);

}  // namespace psd
