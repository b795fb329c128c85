/*
 * Writes a list of paths as bytes and reads it back from pieces of any size. A message is a count,
 * then for each path its length in bytes and its UTF-16 text, all big-endian. Parser keeps its
 * stage and the unfinished field between calls to Feed, so a split may fall anywhere, even inside
 * a number.
 */
#include "platform/gui/InstanceMessage.h"

#include <QtEndian>
#include <algorithm>

namespace instancemessage {
namespace {

// Encode does not produce this mark: a null QString has size 0 and goes out as an empty path.
constexpr uint32_t kNullString = 0xFFFFFFFFu;

void appendNumber(QByteArray& out, uint32_t value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

uint32_t numberOf(const QByteArray& bytes) { return qFromBigEndian<uint32_t>(bytes.constData()); }

}  // namespace

QByteArray Encode(const QStringList& paths) {
  QByteArray out;
  appendNumber(out, uint32_t(paths.size()));
  for (const QString& path : paths) {
    // The path "ab" has length 4 and the bytes 00 61 00 62.
    appendNumber(out, uint32_t(path.size() * 2));
    for (const QChar c : path) {
      out.append(char(c.unicode() >> 8));
      out.append(char(c.unicode() & 0xFF));
    }
  }
  return out;
}

// Drops the paths read so far, so no partial list survives, and Feed then stays broken.
Parser::State Parser::Break(const QString& reason) {
  state_ = State::Broken;
  reason_ = reason;
  paths_.clear();
  field_.clear();
  return state_;
}

// With 3 of 4 bytes held and 6 arriving, it takes 1, leaves 5 in the view and returns true.
bool Parser::Fill(QByteArrayView& bytes, uint32_t size) {
  const qsizetype take = std::min<qsizetype>(bytes.size(), qsizetype(size) - field_.size());
  field_.append(bytes.first(take));
  bytes = bytes.sliced(take);
  return field_.size() == qsizetype(size);
}

bool Parser::StartPath(uint32_t length) {
  if (length == kNullString || length > kMaxPathBytes || length % 2 != 0) {
    Break(QStringLiteral("a path of %1 bytes").arg(length));
    return false;
  }
  pathBytes_ = length;
  field_.reserve(length);
  return true;
}

// Between fields, field_ is emptied but keeps its room: a long message is read without a new
// allocation for every path.
Parser::State Parser::Feed(QByteArrayView bytes) {
  if (state_ == State::Broken) return state_;
  if (state_ == State::Complete) return bytes.isEmpty() ? state_ : Break(QStringLiteral("bytes after the message"));
  received_ += bytes.size();
  if (received_ > kMaxMessageBytes) return Break(QStringLiteral("a message of more than %1 bytes").arg(kMaxMessageBytes));

  while (!bytes.isEmpty()) {
    switch (stage_) {
      case Stage::Count:
        if (!Fill(bytes, 4)) return state_;
        remaining_ = numberOf(field_);
        field_.resize(0);
        if (remaining_ > kMaxPaths) return Break(QStringLiteral("a message of %1 paths").arg(remaining_));
        // The count is only the sender's claim, so it may not reserve much memory by itself.
        paths_.reserve(qsizetype(std::min<uint32_t>(remaining_, 1024)));  // grows as paths arrive
        stage_ = Stage::Length;
        break;
      case Stage::Length:
        if (!Fill(bytes, 4)) return state_;
        if (!StartPath(numberOf(field_))) return state_;
        field_.resize(0);
        if (pathBytes_ == 0) {
          paths_.append(QString());
          --remaining_;
        } else {
          stage_ = Stage::Text;
        }
        break;
      case Stage::Text: {
        if (!Fill(bytes, pathBytes_)) return state_;
        QString path(qsizetype(pathBytes_ / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(field_.constData(), path.size(), path.data());
        paths_.append(path);
        field_.resize(0);
        --remaining_;
        stage_ = Stage::Length;
        break;
      }
    }
    // Tested after every field, so a count of 0 completes the message at once.
    if (stage_ == Stage::Length && remaining_ == 0) {
      state_ = State::Complete;
      return bytes.isEmpty() ? state_ : Break(QStringLiteral("bytes after the message"));
    }
  }
  return state_;
}

}  // namespace instancemessage
