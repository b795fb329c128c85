/*
 * Serves reads at given file offsets. Numbers and small reads share two windows, and a miss in
 * both refills the one not used last. StoredData keeps its own buffer, filled through readAt,
 * whose larger reads bypass the windows.
 */
#include "platform/formats/psd/PsdInput.h"

namespace psd {

const Input::Window* Input::windowOver(qint64 at, qint64 size) {
  if (at < 0 || at >= file_.Size()) return nullptr;
  size = std::min(size, file_.Size() - at);
  if (!windows_[lastWindow_].Holds(at, size)) {
    lastWindow_ = 1 - lastWindow_;
    Window& w = windows_[lastWindow_];
    if (!w.Holds(at, size)) {
      w.bytes.resize(size_t(kWindowBytes));
      // Shrinks to the count read, a failure counting as 0, so bytes from the window's earlier
      // place are not served.
      w.bytes.resize(size_t(std::max<int64_t>(file_.ReadAt(at, w.bytes.data(), kWindowBytes), 0)));
      w.at = at;
      if (!w.Holds(at, size)) return nullptr;
    }
  }
  return &windows_[lastWindow_];
}

std::optional<quint64> Input::numberAt(qint64 at, int size) {
  // Subtracting keeps a huge `at` from overflowing; a file shorter than `size` gives a negative
  // bound, which refuses every offset.
  if (at < 0 || size < 1 || size > 8 || at > file_.Size() - size) return std::nullopt;
  const Window* w = windowOver(at, size);
  if (!w) return std::nullopt;
  quint64 v = 0;
  for (const uchar* p = w->bytes.data() + (at - w->at); size > 0; --size) v = v << 8 | *p++;
  return v;
}

qint64 Input::readAt(qint64 at, uchar* to, qint64 n) {
  if (failed_) return 0;
  if (n > kSmallRead) return file_.ReadAt(at, to, n);
  const Window* w = windowOver(at, n);
  if (!w) return 0;
  n = std::min(n, w->at + qint64(w->bytes.size()) - at);
  std::copy_n(w->bytes.data() + (at - w->at), n, to);
  return n;
}

std::optional<quint64> NumberAt(Input& in, qint64 at, int size, qint64 end) {
  if (at < 0 || at > end - size) return std::nullopt;
  return in.numberAt(at, size);
}

QByteArray KeyAt(Input& in, qint64 at, qint64 end) {
  const std::optional<quint64> key = NumberAt(in, at, 4, end);
  if (!key) return QByteArray();
  const char bytes[4] = {char(*key >> 24), char(*key >> 16), char(*key >> 8), char(*key)};
  return QByteArray(bytes, 4);
}

const uchar* StoredData::take(Input& in, qint64 n) {
  if (qint64(buffer_.size()) - at_ < n) {
    // Unread buffered bytes are read again, so the run stays contiguous: with 10 left and 100
    // asked, the refill starts at those 10. Pointers returned earlier do not outlive it.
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
