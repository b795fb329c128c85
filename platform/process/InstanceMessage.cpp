#include "platform/process/InstanceMessage.h"

#include <QtEndian>
#include <algorithm>

namespace instancemessage {
namespace {

constexpr uint32_t kNullString = 0xFFFFFFFFu;
constexpr uint32_t kMoreFollows = 0x80000000u;
constexpr uint32_t kAnswerTaken = 0;
constexpr uint32_t kAnswerNotTaken = 1;

void appendNumber(QByteArray& out, uint32_t value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

void appendText(QByteArray& out, const QString& text) {
  appendNumber(out, uint32_t(text.size() * 2));
  for (const QChar c : text) {
    out.append(char(c.unicode() >> 8));
    out.append(char(c.unicode() & 0xFF));
  }
}

uint32_t numberAt(const char* bytes) { return qFromBigEndian<uint32_t>(bytes); }

QString textOf(const char* bytes, uint32_t length) {
  QString text(qsizetype(length / 2), Qt::Uninitialized);
  qFromBigEndian<char16_t>(bytes, text.size(), text.data());
  return text;
}

int64_t pathBytes(const QString& path) { return 4 + 2 * int64_t(path.size()); }

// Walks the paths as the messages that carry them: each as many paths as fit within the bounds
// of one message. `message` gets the index of its first path and the number of its paths.
template <class F>
void forEachMessage(const QStringList& paths, F&& message) {
  qsizetype first = 0;
  do {
    qsizetype end = first;
    int64_t bytes = 4;
    while (end < paths.size() && end - first < qsizetype(kMaxPaths) && bytes + pathBytes(paths[end]) <= kMaxMessageBytes)
      bytes += pathBytes(paths[end++]);
    end = std::max(end, std::min(first + 1, paths.size()));  // a path beyond every bound goes alone
    message(first, end - first);
    first = end;
  } while (first < paths.size());
}

}  // namespace

std::optional<QString> BeyondBounds(const QStringList& paths) {
  if (paths.size() > kMaxHandOverPaths)
    return QStringLiteral("%1 paths, more than %2 at once").arg(paths.size()).arg(kMaxHandOverPaths);
  for (const QString& path : paths)
    if (uint32_t(path.size()) * 2 > kMaxPathBytes) return QStringLiteral("a path of %1 characters").arg(path.size());
  int64_t bytes = 0;
  forEachMessage(paths, [&](qsizetype first, qsizetype count) {
    bytes += 4;
    for (qsizetype i = first; i < first + count; ++i) bytes += pathBytes(paths[i]);
  });
  if (bytes > kMaxHandOverBytes)
    return QStringLiteral("%1 bytes of paths, more than %2 at once").arg(bytes).arg(kMaxHandOverBytes);
  return std::nullopt;
}

QByteArray Encode(const QStringList& paths) {
  QByteArray out;
  forEachMessage(paths, [&](qsizetype first, qsizetype count) {
    appendNumber(out, uint32_t(count) | (first + count < paths.size() ? kMoreFollows : 0));
    for (qsizetype i = first; i < first + count; ++i) appendText(out, paths[i]);
  });
  return out;
}

Parser::State Parser::Break(const QString& reason) {
  state_ = State::Broken;
  reason_ = reason;
  paths_.clear();
  field_.clear();
  return state_;
}

bool Parser::Fill(QByteArrayView& bytes, uint32_t size) {
  const qsizetype take = std::min<qsizetype>(bytes.size(), qsizetype(size) - field_.size());
  field_.append(bytes.first(take));
  bytes = bytes.sliced(take);
  return field_.size() == qsizetype(size);
}

bool Parser::StartMessage(uint32_t word) {
  more_ = (word & kMoreFollows) != 0;
  remaining_ = word & ~kMoreFollows;
  if (remaining_ > kMaxPaths) {
    Break(QStringLiteral("a message of %1 paths").arg(remaining_));
    return false;
  }
  if (paths_.size() + int64_t(remaining_) > kMaxHandOverPaths) {
    Break(QStringLiteral("more than %1 paths in all").arg(kMaxHandOverPaths));
    return false;
  }
  messageBytes_ = 4;
  paths_.reserve(paths_.size() + qsizetype(std::min<uint32_t>(remaining_, 1024)));  // grows as paths arrive
  return true;
}

bool Parser::StartPath(uint32_t length) {
  if (length == kNullString || length > kMaxPathBytes || length % 2 != 0) {
    Break(QStringLiteral("a path of %1 bytes").arg(length));
    return false;
  }
  messageBytes_ += 4 + int64_t(length);
  if (messageBytes_ > kMaxMessageBytes) {
    Break(QStringLiteral("a message of more than %1 bytes").arg(kMaxMessageBytes));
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
  if (received_ > kMaxHandOverBytes)
    return Break(QStringLiteral("more than %1 bytes in all").arg(kMaxHandOverBytes));

  while (!bytes.isEmpty()) {
    switch (stage_) {
      case Stage::Count:
        if (!Fill(bytes, 4)) return state_;
        if (!StartMessage(numberAt(field_.constData()))) return state_;
        field_.resize(0);
        stage_ = Stage::Length;
        break;
      case Stage::Length:
        if (!Fill(bytes, 4)) return state_;
        if (!StartPath(numberAt(field_.constData()))) return state_;
        field_.resize(0);
        if (pathBytes_ == 0) {
          paths_.append(QString());
          --remaining_;
        } else {
          stage_ = Stage::Text;
        }
        break;
      case Stage::Text:
        if (!Fill(bytes, pathBytes_)) return state_;
        paths_.append(textOf(field_.constData(), pathBytes_));
        field_.resize(0);
        --remaining_;
        stage_ = Stage::Length;
        break;
    }
    if (stage_ == Stage::Length && remaining_ == 0) {
      if (more_) {
        stage_ = Stage::Count;
        continue;
      }
      state_ = State::Complete;
      return bytes.isEmpty() ? state_ : Break(QStringLiteral("bytes after the message"));
    }
  }
  return state_;
}

QByteArray EncodeAnswer(const Answer& answer) {
  QByteArray out;
  appendNumber(out, answer.taken ? kAnswerTaken : kAnswerNotTaken);
  if (!answer.taken) appendText(out, answer.reason.left(kMaxReasonBytes / 2));
  return out;
}

std::optional<Answer> DecodeAnswer(QByteArrayView bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const uint32_t code = numberAt(bytes.data());
  if (code == kAnswerTaken) return bytes.size() == 4 ? std::optional(Answer::Taken()) : std::nullopt;
  if (code != kAnswerNotTaken || bytes.size() < 8) return std::nullopt;
  const uint32_t length = numberAt(bytes.data() + 4);
  if (length > kMaxReasonBytes || length % 2 != 0 || bytes.size() != 8 + qsizetype(length)) return std::nullopt;
  return Answer::NotTaken(textOf(bytes.data() + 8, length));
}

}  // namespace instancemessage
