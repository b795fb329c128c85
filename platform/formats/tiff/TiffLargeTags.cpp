/*
 * Reads the first directory straight from the file's bytes, before libtiff opens the file, to tell
 * which tag values libtiff must not be given. The header, the entry count and the table of entries
 * are fetched in turn through the callback. Values lying outside their entries are then sorted by
 * length and taken while they fit the budget, and the ranges of the rest are returned. A short or
 * unknown header gives an empty list, so nothing is hidden.
 */
#include "platform/formats/tiff/TiffLargeTags.h"

#include <algorithm>

namespace tiffread {
namespace {

// Builds the number from its most significant byte down, so little-endian bytes are walked
// backwards: 2A 00 gives 0, then 42. The caller checks that the bytes are there.
uint64_t unsignedAt(const QByteArray& data, int at, int bytes, bool little) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint64_t byte = uchar(data[at + (little ? bytes - 1 - i : i)]);
    value = value << 8 | byte;
  }
  return value;
}

// Bytes a value of each TIFF type takes; 0 for types libtiff does not know (it skips those tags).
uint64_t typeBytes(uint64_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 0;
  }
}

bool placesTheStrips(uint64_t tag) { return tag == 273 || tag == 279 || tag == 324 || tag == 325; }

// libtiff refuses a directory of more entries.
constexpr uint64_t kMaxEntries = 4096;

}  // namespace

std::vector<ByteRange> LargeTagValues(const FileBytes& bytes) {
  std::vector<ByteRange> large;
  const QByteArray header = bytes(0, 16);
  if (header.size() < 8) return large;
  const bool little = header.startsWith("II");
  if (!little && !header.startsWith("MM")) return large;
  const uint64_t version = unsignedAt(header, 2, 2, little);
  if (version != 42 && (version != 43 || header.size() < 16)) return large;
  const bool big = version == 43;
  const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, fieldBytes = big ? 8 : 4;
  const uint64_t directory = big ? unsignedAt(header, 8, 8, little) : unsignedAt(header, 4, 4, little);
  const QByteArray countField = bytes(directory, countBytes);
  if (countField.size() < countBytes) return large;
  const uint64_t entries = std::min(unsignedAt(countField, 0, countBytes, little), kMaxEntries);
  // At most 4096 entries of 20 bytes, 81920 bytes, so the product fits an int. Of a table cut
  // short, the loop below reads the whole entries only.
  const QByteArray table = bytes(directory + uint64_t(countBytes), int(entries) * entryBytes);
  struct Value {
    uint64_t length;
    ByteRange range;
  };
  std::vector<Value> values;
  for (int at = 0; at + entryBytes <= table.size(); at += entryBytes) {
    const uint64_t tag = unsignedAt(table, at, 2, little), type = unsignedAt(table, at + 2, 2, little);
    const uint64_t count = unsignedAt(table, at + 4, fieldBytes, little);
    const uint64_t size = typeBytes(type);
    if (placesTheStrips(tag) || size == 0) continue;
    uint64_t length = UINT64_MAX;  // where a value's end cannot even be reckoned: to the end
    if (!__builtin_mul_overflow(count, size, &length) && length <= uint64_t(fieldBytes)) continue;
    const uint64_t offset = unsignedAt(table, at + 4 + fieldBytes, fieldBytes, little);
    // The end stops at the largest offset, as a sum that wrapped would lie before the beginning.
    values.push_back({length, {offset, offset + std::min(length, UINT64_MAX - offset)}});
  }
  std::stable_sort(values.begin(), values.end(), [](const Value& a, const Value& b) { return a.length < b.length; });
  uint64_t taken = 0;
  for (const Value& value : values) {
    // What is taken never passes the budget, so the subtraction cannot wrap. Of three 6 MiB values
    // two are taken, and the third, with 4 MiB left, is hidden.
    if (value.length <= uint64_t(kMaxTagBytes) - taken) taken += value.length;
    else large.push_back(value.range);
  }
  return large;
}

}  // namespace tiffread
