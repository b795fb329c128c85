#include "platform/formats/psd/PsdInput.h"

namespace psd {

std::optional<quint64> Input::numberAt(qint64 at, int size) {
  if (at < 0 || size < 1 || size > 8 || at > file_.Size() - size) return std::nullopt;
  if (at < windowAt_ || at + size > windowAt_ + qint64(window_.size())) {
    window_.resize(size_t(kWindowBytes));
    window_.resize(size_t(file_.ReadAt(at, window_.data(), kWindowBytes)));
    windowAt_ = at;
    if (qint64(window_.size()) < size) return std::nullopt;
  }
  quint64 v = 0;
  for (const uchar* p = window_.data() + (at - windowAt_); size > 0; --size) v = v << 8 | *p++;
  return v;
}

std::optional<quint64> NumberAt(Input& in, qint64 at, int size, qint64 end) {
  if (at < 0 || at > end - size) return std::nullopt;
  return in.numberAt(at, size);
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
