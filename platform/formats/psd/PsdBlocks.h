#pragma once
// The blocks of additional information a Photoshop file keeps after its layers, and each layer
// after its name: a signature ("8BIM" or "8B64"), a four-character key, the data's length, the
// data. A PSB gives the length of some keys' blocks in 8 bytes, and of any block signed "8B64"
// (Photoshop's cinf, lnkE, pths).
#include "platform/formats/psd/PsdInput.h"

#include <QByteArray>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace psd {

// How many blocks are walked in one place: a file holds a few dozen.
inline constexpr int kMaxLayerBlocks = 1000;

// Whether a four-character key (a block's, a blend mode's) is one of `keys`.
inline bool KeyIsOneOf(const QByteArray& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
}

struct Block {
  QByteArray key;
  qint64 at = 0;      // where its data begins
  qint64 length = 0;  // the data's length, as the block gives it
};

// Walks the blocks in [at, end) of a file of `version` (a PSB's is 2), calling `each` with each
// until it answers false, a block does not fit, or no block follows. Writers round a block's
// length up to an even or a fourfold count, some without saying so: up to three bytes before a
// signature are passed over. Where the walk ended: the first byte that no block it walked holds.
qint64 WalkBlocks(Input& in, qint64 at, qint64 end, int version, const std::function<bool(const Block&)>& each);

}  // namespace psd
