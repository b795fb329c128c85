#pragma once
// Reads from a Photoshop file: big-endian numbers and bytes that fail at the first short read, and
// runs of stored data read ahead in blocks.
#include "platform/files/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace psd {

// Big-endian reads from the file. The first short read marks the input as failed; every read
// after it reads nothing and yields zeros, so a damaged file costs no more than its own length.
class Input {
public:
  explicit Input(const QString& path) : file_(path) {}
  bool open() const { return file_.IsOpen(); }
  QString openError() const { return file_.Reason(); }
  bool failed() const { return failed_; }
  qint64 size() const { return file_.Size(); }
  // The bytes from here to the end of the file.
  qint64 left() const { return failed_ ? 0 : file_.Size() - file_.Position(); }

  QByteArray bytes(qint64 n) {
    if (!available(n)) return QByteArray();
    QByteArray b(n, Qt::Uninitialized);
    if (file_.Read(b.data(), n) != n) failed_ = true;
    return b;
  }
  // Reads up to n bytes at a place in the file; how many it read. A few bytes come through the
  // windows numberAt reads by, so that the data of many small layers is read in blocks.
  qint64 readAt(qint64 at, uchar* to, qint64 n);
  // Up to n bytes at a place in the file, fewer past its end; the position stays, the input does
  // not fail.
  QByteArray peek(qint64 at, qint64 n) {
    QByteArray b(std::clamp<qint64>(n, 0, file_.Size() - std::clamp<qint64>(at, 0, file_.Size())), Qt::Uninitialized);
    b.truncate(qsizetype(file_.ReadAt(at, b.data(), b.size())));
    return b;
  }
  quint64 number(int size) {
    uchar b[8] = {};
    if (!available(quint64(size)) || file_.Read(b, size) != size) failed_ = true;
    if (failed_) return 0;
    quint64 v = 0;
    for (int i = 0; i < size; ++i) v = v << 8 | b[i];
    return v;
  }
  // A big-endian number of `size` bytes (up to 8) at a place in the file, the position kept; none
  // past its end. Read through two windows of kWindowBytes, the one used last kept, so that a walk
  // of many small records reads the file in blocks also where it looks at the data they place
  // between them (a layer's record, then its channels' data far after the records).
  std::optional<quint64> numberAt(qint64 at, int size);
  quint16 u16() { return quint16(number(2)); }
  quint32 u32() { return quint32(number(4)); }
  qint64 pos() const { return file_.Position(); }
  // Moves to a place within the file; beyond its end fails the input.
  void seek(qint64 to) {
    if (failed_ || !file_.Seek(to)) failed_ = true;
  }
  // Moves past n bytes; more than the file still has fails the input.
  void skip(quint64 n) {
    if (available(n)) seek(pos() + qint64(n));
  }

private:
  // Whether the file still holds n bytes; when not, the input has failed.
  bool available(quint64 n) {
    if (!failed_ && n > quint64(left())) failed_ = true;
    return !failed_;
  }

  static constexpr qint64 kWindowBytes = 16 << 10;
  // Reads of no more than this come through the windows.
  static constexpr qint64 kSmallRead = 1 << 10;

  struct Window {
    std::vector<uchar> bytes;
    qint64 at = 0;
    bool Holds(qint64 from, qint64 size) const { return from >= at && from + size <= at + qint64(bytes.size()); }
  };
  // The window that holds [at, at + size) as far as the file does, read from `at` on where neither
  // does; none where the file holds nothing there.
  const Window* windowOver(qint64 at, qint64 size);

  RegularFile file_;
  bool failed_ = false;
  Window windows_[2];
  int lastWindow_ = 0;
};

// A big-endian number of `size` bytes at `at` within [.., end), read without moving; none where
// it does not fit.
std::optional<quint64> NumberAt(Input& in, qint64 at, int size, qint64 end);

// The four characters at `at` within [.., end) (a signature, a key), read as NumberAt reads; empty
// where they do not fit.
QByteArray KeyAt(Input& in, qint64 at, qint64 end);

// What stored data is read ahead by.
inline constexpr qint64 kReadAhead = 64 << 10;

// A run of stored data taken from `start` on, read ahead in blocks.
class StoredData {
public:
  StoredData(qint64 start, qint64 end) : next_(start), end_(end) {}
  // The next n bytes; nullptr when the run no longer holds them.
  const uchar* take(Input& in, qint64 n);

private:
  qint64 next_;  // the file offset of the next byte taken
  qint64 end_;
  std::vector<uchar> buffer_;
  qint64 at_ = 0;
};

}  // namespace psd
