#include "platform/formats/psd/PsdInput.h"

namespace psd {

std::optional<quint64> NumberAt(Input& in, qint64 at, int size, qint64 end) {
  if (at < 0 || at > end - size) return std::nullopt;
  const QByteArray b = in.peek(at, size);
  if (b.size() != size) return std::nullopt;
  quint64 v = 0;
  for (char c : b) v = v << 8 | uchar(c);
  return v;
}

const uchar* StoredData::take(Input& in, qint64 n) {
  if (qint64(buffer_.size()) - at_ < n) {
    const qint64 from = next_;
    const qint64 length = std::min(std::max(n, kReadAhead), end_ - from);
    if (length < n) return nullptr;
    buffer_.resize(size_t(length));
    if (in.readAt(from, buffer_.data(), length) != length) return nullptr;
    at_ = 0;
  }
  const uchar* data = buffer_.data() + at_;
  at_ += n;
  next_ += n;
  return data;
}

}  // namespace psd
