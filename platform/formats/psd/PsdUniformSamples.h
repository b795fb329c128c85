#pragma once
// Whether a channel's stored samples all hold one value, decoded row by row as the reader decodes
// them and read from their start to the first sample that tells: how a merged image a writer left
// empty is found, and what the layers beside it show.
#include "platform/formats/psd/PsdInput.h"


namespace psd {

// How a channel's samples are stored: as they are, PackBits-compressed (RLE), or deflated (ZIP),
// without or with prediction (each sample of a row stored as its difference from the one before
// it).
enum class Coding { Raw, PackBits, Zip, ZipPredicted };

// What the samples are: every one the value; one is not; the data ends, breaks or codes more or
// fewer bytes than its rows hold before that is known; or the read was asked to stop
// (decodeinterrupt).
enum class Samples { All, NotAll, Unreadable, Stopped };

// Where one channel's samples lie and how they are stored: `rows` rows of `rowBytes` bytes, in
// samples of `sampleBytes` (big-endian), coded from `at` on, within `end`.
struct StoredChannel {
  Coding coding = Coding::Raw;
  qint64 at = 0;
  qint64 end = 0;
  qint64 rows = 0;
  qint64 rowBytes = 0;
  int sampleBytes = 1;
  // PackBits: each row's coded length, in `lengthBytes` bytes, one after another from here on.
  qint64 lengthsAt = 0;
  int lengthBytes = 2;
  // Whether the coded rows fill [at, end) exactly, as a layer's channel does; else more may follow
  // them, as the merged image's next channel does.
  bool exact = true;
};

struct Uniformity {
  Samples samples = Samples::Unreadable;
  qint64 codedEnd = 0;  // where the coded rows end, where All
};

// Whether every sample of the channel is `value`. Each row is decoded as the reader decodes it: a
// PackBits row from exactly its own coded length into exactly its bytes, deflated data into exactly
// the rows and then its end, with prediction undone. Raw and PackBits data cost what is read of
// it; deflated data, what it makes, which is spent from `*inflateBudget` (Unreadable once that
// runs out).
Uniformity AllAre(Input& in, const StoredChannel& channel, quint32 value, qint64* inflateBudget);

// The longest row PackBits may code `rowBytes` bytes in: two bytes a byte when each byte is coded
// alone (a count byte before it), and a few count bytes that code nothing (-128) beside.
inline qint64 MostPackedRow(qint64 rowBytes) { return 2 * rowBytes + 16; }

// PackBits: a count byte n; 0..127 copies n + 1 bytes, -1..-127 repeats the next byte 1 - n
// times, -128 does nothing. Whether the codes make `outSize` bytes, none running past the input or
// past the bytes made; what follows them is not read.
bool UnpackBits(const uchar* in, qint64 inSize, uchar* out, qint64 outSize);

}  // namespace psd
