#include "platform/formats/psd/PsdUniformSamples.h"

#include "platform/formats/DecodeInterrupt.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace psd {
namespace {

bool allOf(const uchar* p, qint64 n, uchar value) {
  return std::all_of(p, p + n, [value](uchar b) { return b == value; });
}

// Between asks whether to go on: a block of kReadAhead bytes, or this many PackBits codes.
constexpr int kCodesAsked = 4096;

Samples raw(Input& in, qint64 at, qint64 end, qint64 count, uchar value) {
  StoredData data(at, end);
  for (qint64 done = 0; done < count;) {
    if (decodeinterrupt::Interrupted()) return Samples::Stopped;
    const qint64 n = std::min(count - done, kReadAhead);
    const uchar* p = data.take(in, n);
    if (!p) return Samples::Unreadable;
    if (!allOf(p, n, value)) return Samples::NotAll;
    done += n;
  }
  return Samples::All;
}

// PackBits: the value comes as literals of it and runs of it; -128 codes nothing. A code that
// runs past the count says the data is not what it claims.
Samples packBits(Input& in, qint64 at, qint64 end, qint64 count, uchar value) {
  StoredData data(at, end);
  qint64 done = 0;
  for (int step = 1; done < count; ++step) {
    if (step % kCodesAsked == 0 && decodeinterrupt::Interrupted()) return Samples::Stopped;
    const uchar* code = data.take(in, 1);
    if (!code) return Samples::Unreadable;
    const int n = static_cast<signed char>(*code);
    if (n == -128) continue;
    const qint64 stored = n >= 0 ? n + 1 : 1;
    const uchar* p = data.take(in, stored);
    if (!p) return Samples::Unreadable;
    if (!allOf(p, stored, value)) return Samples::NotAll;
    done += n >= 0 ? n + 1 : 1 - n;
  }
  return done == count ? Samples::All : Samples::Unreadable;
}

// Whether `n` bytes made from the `done`th on are what a predicted run of `value` stores: in each
// row the first sample's bytes `value`, the others zero.
bool predictedRun(const uchar* p, qint64 n, qint64 done, uchar value, PredictedRows rows) {
  for (qint64 i = 0; i < n; ++i)
    if (p[i] != ((done + i) % rows.rowBytes < rows.sampleBytes ? value : 0)) return false;
  return true;
}

// zlib's stream, with a deflated channel's zlib header; with prediction where `rows` has a row.
// Deflate makes up to about a thousand bytes of one: what it makes is spent from the budget.
Samples zip(Input& in, qint64 at, qint64 end, qint64 count, uchar value, qint64* budget, PredictedRows rows) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return Samples::Unreadable;
  std::vector<uchar> input(size_t(std::clamp<qint64>(end - at, 1, kReadAhead)));
  std::vector<uchar> output(static_cast<size_t>(kReadAhead));
  qint64 next = at, done = 0;
  Samples samples = Samples::Unreadable;
  for (int status = Z_OK; done < count;) {
    if (decodeinterrupt::Interrupted()) {
      samples = Samples::Stopped;
      break;
    }
    if (z.avail_in == 0) {
      const qint64 n = std::min<qint64>(qint64(input.size()), end - next);
      if (n <= 0 || in.readAt(next, input.data(), n) != n) break;
      next += n;
      z.next_in = input.data();
      z.avail_in = uInt(n);
    }
    const qint64 room = std::min({qint64(output.size()), count - done, *budget});
    if (room <= 0) break;
    z.next_out = output.data();
    z.avail_out = uInt(room);
    status = inflate(&z, Z_NO_FLUSH);
    const qint64 made = room - qint64(z.avail_out);
    *budget -= made;
    const bool run = rows.rowBytes > 0 ? predictedRun(output.data(), made, done, value, rows)
                                       : allOf(output.data(), made, value);
    done += made;
    if (!run) {
      samples = Samples::NotAll;
      break;
    }
    if (status == Z_STREAM_END && done < count) break;
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) break;
    if (status == Z_BUF_ERROR && z.avail_in != 0) break;  // no progress with input at hand
  }
  if (samples == Samples::Unreadable && done >= count) samples = Samples::All;
  inflateEnd(&z);
  return samples;
}

}  // namespace

Samples AllAre(Input& in, qint64 at, qint64 end, Coding coding, qint64 count, uchar value, qint64* budget,
               PredictedRows rows) {
  if (at > end || count < 0) return Samples::Unreadable;
  switch (coding) {
    case Coding::Raw: return raw(in, at, end, count, value);
    case Coding::PackBits: return packBits(in, at, end, count, value);
    case Coding::Zip: return zip(in, at, end, count, value, budget, {});
    case Coding::ZipPredicted:
      if (rows.rowBytes <= 0 || rows.sampleBytes < 1) return Samples::Unreadable;
      return zip(in, at, end, count, value, budget, rows);
  }
  return Samples::Unreadable;
}

}  // namespace psd
