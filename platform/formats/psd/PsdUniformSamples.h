#pragma once
// Whether stored samples all hold one byte value, read from their start to the first that does
// not: how a merged image a writer left empty is found, and what the layers beside it show.
#include "platform/formats/psd/PsdInput.h"

namespace psd {

// How a channel's samples are stored: as they are, PackBits-compressed (RLE), or deflated (ZIP),
// without or with prediction (each sample stored as its difference from the one before it, so
// that only a run of zeros stays itself).
enum class Coding { Raw, PackBits, Zip, ZipPredicted };

// What the samples are: every byte `value`; one is not; the data ends, breaks or codes more or
// fewer bytes than asked before that is known, or cannot be judged (a predicted run of a value
// other than 0); or the read was asked to stop (decodeinterrupt).
enum class Samples { All, NotAll, Unreadable, Stopped };

// Whether the `count` bytes of samples stored in [at, end) in `coding` are all `value`. Raw and
// PackBits data cost what is read of it; deflated data, what it makes, which is spent from
// `*inflateBudget` (Unreadable once that runs out).
Samples AllAre(Input& in, qint64 at, qint64 end, Coding coding, qint64 count, uchar value, qint64* inflateBudget);

}  // namespace psd
