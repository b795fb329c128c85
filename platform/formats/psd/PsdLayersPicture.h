#pragma once
// Whether a file's layers make the picture its merged image of zeros shows: an opaque black
// canvas, or a clear one where the merged image has transparency. Where a writer keeps only the
// layers (ag-psd given no composite), it leaves the merged image all zeros, so a merged image of
// zeros that no writer's marks vouch for is the picture only where the layers are seen to make the
// same one. Proven only, never guessed: a record or extra data that is not sound, a layer whose
// data could not be looked at (deflated past the budget, cut short), a blend, mask, fill, effect
// or adjustment whose result is not plain, and a group around the layer that blacks the canvas
// all leave the layers not seen to make it.
#include "platform/formats/psd/PsdLayerRecords.h"
#include "platform/formats/psd/PsdLayerSection.h"

namespace psd {

// What a merged image of zeros shows.
enum class ZerosShow { OpaqueBlack, Clear };

// Made: the layers make that picture; NotSeen: they make another, or it could not be seen that
// they make it; Stopped: the read was asked to stop (decodeinterrupt).
enum class LayersMake { Made, NotSeen, Stopped };

// Opaque black: a layer shown whole, of normal blend and full opacity, outside any group, with no
// mask and every blending range open, covering the canvas with colour samples of zero and full
// transparency samples (or none), and above it only layers of normal blend whose colour samples
// are zero or whose transparency samples are. Clear: every layer shown has transparency samples of
// zero. Layers hidden, of no opacity, empty or beside the canvas show nothing. Layer data is read
// up to its first sample that tells; deflated data makes no more than `*inflateBudget` bytes.
LayersMake WhetherLayersMake(Input& in, const LayerSection& section, const LayersCanvas& canvas, ZerosShow shown,
                             qint64* inflateBudget);

}  // namespace psd
