#pragma once
// Whether stored samples are all zero, read from their start to the first that is not: how a
// merged image a writer left empty is found, and whether the layers beside it hold a picture.
#include "platform/formats/psd/PsdInput.h"

namespace psd {

// How a channel's samples are stored: as they are, PackBits-compressed (RLE), or deflated (ZIP,
// with or without prediction: either way a run of zeros stays zeros).
enum class Coding { Raw, PackBits, Zip };

// What the samples are: all zero; one is not; the data ends or breaks before they are all there
// (only zeros before it); or the read was asked to stop (decodeinterrupt).
enum class Samples { Zero, NotZero, Unreadable, Stopped };

// The first `count` bytes of samples stored in [at, end) in `coding`. Raw and PackBits data cost
// what is read of it; deflated data, what it makes, which is spent from `*inflateBudget`
// (Unreadable once that runs out).
Samples ZeroOrNot(Input& in, qint64 at, qint64 end, Coding coding, qint64 count, qint64* inflateBudget);

}  // namespace psd
