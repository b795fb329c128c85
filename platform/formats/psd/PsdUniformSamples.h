#pragma once
// Whether stored samples all hold one byte value, read from their start to the first that does
// not: how a merged image a writer left empty is found, and what the layers beside it show.
#include "platform/formats/psd/PsdInput.h"

namespace psd {

// How a channel's samples are stored: as they are, PackBits-compressed (RLE), or deflated (ZIP),
// without or with prediction (each sample of a row stored as its difference from the one before
// it).
enum class Coding { Raw, PackBits, Zip, ZipPredicted };

// What the samples are: every byte `value`; one is not; the data ends, breaks or codes more or
// fewer bytes than asked before that is known; or the read was asked to stop (decodeinterrupt).
enum class Samples { All, NotAll, Unreadable, Stopped };

// The rows predicted samples make: a row of `rowBytes` stores its first sample (of `sampleBytes`)
// as it is and the others as differences, so a row of one value is that value, then zeros.
struct PredictedRows {
  qint64 rowBytes = 0;
  int sampleBytes = 1;
};

// Whether the `count` bytes of samples stored in [at, end) in `coding` are all `value` (with
// prediction, in rows of `rows`). Raw and PackBits data cost what is read of it; deflated data,
// what it makes, which is spent from `*inflateBudget` (Unreadable once that runs out).
Samples AllAre(Input& in, qint64 at, qint64 end, Coding coding, qint64 count, uchar value, qint64* inflateBudget,
               PredictedRows rows = {});

}  // namespace psd
