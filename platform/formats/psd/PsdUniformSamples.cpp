#include "platform/formats/psd/PsdUniformSamples.h"

#include "platform/formats/DecodeInterrupt.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace psd {
namespace {

// Between asks whether to go on: a block of kReadAhead bytes, or this many rows.
constexpr int kRowsAsked = 256;

// Takes the decoded bytes of a channel in order, sample by sample, and tells whether each is the
// value. With prediction, a row's samples are summed up from its first, as they are decoded.
class SampleCheck {
public:
  SampleCheck(const StoredChannel& c, quint32 value)
      : value_(value), sampleBytes_(c.sampleBytes), rowSamples_(c.rowBytes / std::max(c.sampleBytes, 1)),
        predicted_(c.coding == Coding::ZipPredicted), mask_(c.sampleBytes == 2 ? 0xffff : 0xff) {}

  // False at the first sample that is not the value.
  bool Take(const uchar* p, qint64 n) {
    // Whole samples as they are stored, compared a byte at a time: a black picture's merged image
    // is looked at whole.
    if (!predicted_ && partialBytes_ == 0 && n % sampleBytes_ == 0) {
      const uchar high = uchar(value_ >> 8), low = uchar(value_);
      if (sampleBytes_ == 1) return std::all_of(p, p + n, [low](uchar b) { return b == low; });
      for (qint64 i = 0; i < n; i += 2)
        if (p[i] != high || p[i + 1] != low) return false;
      return true;
    }
    for (qint64 i = 0; i < n; ++i) {
      partial_ = partial_ << 8 | p[i];
      if (++partialBytes_ < sampleBytes_) continue;
      quint32 sample = partial_;
      partial_ = 0;
      partialBytes_ = 0;
      if (predicted_) {
        if (column_ > 0) sample = (before_ + sample) & mask_;
        before_ = sample;
      }
      if (++column_ == rowSamples_) column_ = 0;
      if (sample != value_) return false;
    }
    return true;
  }

private:
  const quint32 value_;
  const int sampleBytes_;
  const qint64 rowSamples_;
  const bool predicted_;
  const quint32 mask_;
  quint32 partial_ = 0;
  int partialBytes_ = 0;
  quint32 before_ = 0;
  qint64 column_ = 0;
};

Uniformity raw(Input& in, const StoredChannel& c, SampleCheck& check) {
  const qint64 count = c.rows * c.rowBytes;
  if (c.exact ? c.end - c.at != count : c.end - c.at < count) return {};
  StoredData data(c.at, c.end);
  for (qint64 done = 0; done < count;) {
    if (decodeinterrupt::Interrupted()) return {Samples::Stopped};
    const qint64 n = std::min(count - done, kReadAhead);
    const uchar* p = data.take(in, n);
    if (!p) return {};
    if (!check.Take(p, n)) return {Samples::NotAll};
    done += n;
  }
  return {Samples::All, c.at + count};
}

// Each row from its own coded length: the lengths are summed first and held to the data there is.
Uniformity packBits(Input& in, const StoredChannel& c, SampleCheck& check) {
  qint64 coded = 0;
  {
    StoredData lengths(c.lengthsAt, c.lengthsAt + c.rows * c.lengthBytes);
    for (qint64 y = 0; y < c.rows; ++y) {
      const uchar* p = lengths.take(in, c.lengthBytes);
      if (!p) return {};
      qint64 n = 0;
      for (int i = 0; i < c.lengthBytes; ++i) n = n << 8 | p[i];
      if (n > MostPackedRow(c.rowBytes)) return {};
      coded += n;
    }
  }
  if (c.exact ? c.end - c.at != coded : c.end - c.at < coded) return {};
  StoredData lengths(c.lengthsAt, c.lengthsAt + c.rows * c.lengthBytes);
  StoredData data(c.at, c.at + coded);
  std::vector<uchar> row(size_t(c.rowBytes));
  for (qint64 y = 0; y < c.rows; ++y) {
    if (y % kRowsAsked == 0 && decodeinterrupt::Interrupted()) return {Samples::Stopped};
    const uchar* length = lengths.take(in, c.lengthBytes);
    if (!length) return {};
    qint64 n = 0;
    for (int i = 0; i < c.lengthBytes; ++i) n = n << 8 | length[i];
    const uchar* p = n > 0 ? data.take(in, n) : nullptr;
    if ((n > 0 && !p) || !UnpackBits(p, n, row.data(), c.rowBytes)) return {};
    if (!check.Take(row.data(), c.rowBytes)) return {Samples::NotAll};
  }
  return {Samples::All, c.at + coded};
}

// zlib's stream, with a deflated channel's zlib header: it makes exactly the rows, then ends.
// Deflate makes up to about a thousand bytes of one: what it makes is spent from the budget.
Uniformity zip(Input& in, const StoredChannel& c, SampleCheck& check, qint64* budget) {
  const qint64 count = c.rows * c.rowBytes;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  std::vector<uchar> input(size_t(std::clamp<qint64>(c.end - c.at, 1, kReadAhead)));
  std::vector<uchar> output(static_cast<size_t>(kReadAhead));
  qint64 next = c.at, done = 0;
  Samples samples = Samples::Unreadable;
  for (;;) {
    if (decodeinterrupt::Interrupted()) {
      samples = Samples::Stopped;
      break;
    }
    if (z.avail_in == 0 && next < c.end) {
      const qint64 n = std::min<qint64>(qint64(input.size()), c.end - next);
      if (in.readAt(next, input.data(), n) != n) break;
      next += n;
      z.next_in = input.data();
      z.avail_in = uInt(n);
    }
    // Once the rows are made, room for one byte more: the stream must end without making it.
    const qint64 room = std::min({qint64(output.size()), std::max<qint64>(count - done, 1), *budget});
    if (room <= 0) break;
    z.next_out = output.data();
    z.avail_out = uInt(room);
    const int status = inflate(&z, Z_NO_FLUSH);
    const qint64 made = room - qint64(z.avail_out);
    *budget -= made;
    if (done + made > count) break;
    done += made;
    if (!check.Take(output.data(), made)) {
      samples = Samples::NotAll;
      break;
    }
    if (status == Z_STREAM_END) {
      if (done == count) samples = Samples::All;
      break;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) break;
    if (status == Z_BUF_ERROR && (z.avail_in != 0 || next >= c.end)) break;  // no progress, or no more input
  }
  inflateEnd(&z);
  return {samples, c.end};
}

}  // namespace

bool UnpackBits(const uchar* in, qint64 inSize, uchar* out, qint64 outSize) {
  qint64 i = 0, o = 0;
  while (i < inSize && o < outSize) {
    const int n = static_cast<signed char>(in[i++]);
    if (n >= 0) {
      if (i + n + 1 > inSize || o + n + 1 > outSize) return false;
      std::copy(in + i, in + i + n + 1, out + o);
      i += n + 1;
      o += n + 1;
    } else if (n != -128) {
      if (i >= inSize || o + 1 - n > outSize) return false;
      std::fill(out + o, out + o + 1 - n, in[i++]);
      o += 1 - n;
    }
  }
  return o == outSize;
}

Uniformity AllAre(Input& in, const StoredChannel& c, quint32 value, qint64* inflateBudget) {
  if (c.at > c.end || c.rows < 0 || c.rowBytes < 0 || (c.sampleBytes != 1 && c.sampleBytes != 2) ||
      c.rowBytes % c.sampleBytes != 0)
    return {};
  SampleCheck check(c, value);
  switch (c.coding) {
    case Coding::Raw: return raw(in, c, check);
    case Coding::PackBits: return packBits(in, c, check);
    case Coding::Zip:
    case Coding::ZipPredicted: return zip(in, c, check, inflateBudget);
  }
  return {};
}

}  // namespace psd
