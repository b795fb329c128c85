/*
 * Turns what a later start hands over, its launch and its paths, and the answer to it into bytes
 * and back. Encode writes a head and then one or more counted messages; Parser::Feed reads them
 * from chunks of whatever size, moving from stage to stage and keeping an unfinished field between
 * calls. An answer travels behind its length: FrameAnswer wraps what EncodeAnswer gives, and
 * DecodeReply unwraps it with FramedAnswer and hands it to DecodeAnswer. The decoders refuse what
 * the encoders would not write, such as unordered refusals or bytes left over, so a change to a
 * format must be made on both sides.
 */
#include "platform/process/InstanceMessage.h"

#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace instancemessage {
namespace {

// Refused as a path's length. appendText cannot write it for a path, since its lengths are even.
constexpr uint32_t kNullString = 0xFFFFFFFFu;
// The top bit of a message's count word; the other bits are the count. Three paths with another
// message behind them give 0x80000003.
constexpr uint32_t kMoreFollows = 0x80000000u;
constexpr uint32_t kAnswerTaken = 0;
constexpr uint32_t kAnswerNotTaken = 1;
constexpr uint32_t kAnswerSomeRefused = 2;

void appendNumber(QByteArray& out, uint32_t value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

// The length goes first and counts bytes, not characters, then each UTF-16 unit with its high byte
// first: "ab" becomes 00 00 00 04 00 61 00 62. A null string and an empty one both become length
// 0.
void appendText(QByteArray& out, const QString& text) {
  appendNumber(out, uint32_t(text.size() * 2));
  for (const QChar c : text) {
    out.append(char(c.unicode() >> 8));
    out.append(char(c.unicode() & 0xFF));
  }
}

void appendLong(QByteArray& out, uint64_t value) {
  char bytes[8];
  qToBigEndian(value, bytes);
  out.append(bytes, 8);
}

uint32_t numberAt(const char* bytes) { return qFromBigEndian<uint32_t>(bytes); }
uint64_t longAt(const char* bytes) { return qFromBigEndian<uint64_t>(bytes); }

constexpr uint32_t kLaunchBytes = kStartHeadBytes - 4;

// The text may start uninitialized because the conversion fills all of it. `length` must be even
// and its bytes present; the callers check both first.
QString textOf(const char* bytes, uint32_t length) {
  QString text(qsizetype(length / 2), Qt::Uninitialized);
  qFromBigEndian<char16_t>(bytes, text.size(), text.data());
  return text;
}

// What a path takes in a message: 4 bytes of length and 2 for each UTF-16 unit, so "/a" takes 8.
int64_t pathBytes(const QString& path) { return 4 + 2 * int64_t(path.size()); }

// Walks the paths as the messages that carry them: each as many paths as fit within the bounds
// of one message. `message` gets the index of its first path and the number of its paths.
template <class F>
void forEachMessage(const QStringList& paths, F&& message) {
  qsizetype first = 0;
  // The body runs once even for no paths, so an empty hand-over still carries one message, with
  // count 0, from which the parser learns that it is complete.
  do {
    qsizetype end = first;
    int64_t bytes = 4;
    while (end < paths.size() && end - first < qsizetype(kMaxPaths) && bytes + pathBytes(paths[end]) <= kMaxMessageBytes)
      bytes += pathBytes(paths[end++]);
    // Without this, a path too big for a message would leave `end` at `first` and the loop would
    // never move on. The inner minimum keeps an empty list at 0.
    end = std::max(end, std::min(first + 1, paths.size()));  // a path beyond every bound goes alone
    message(first, end - first);
    first = end;
  } while (first < paths.size());
}

}  // namespace

// Gives the reason why the paths cannot be handed over, or nothing when they can. Encode checks no
// bounds itself, so this has to be asked before it.
std::optional<QString> BeyondBounds(const QStringList& paths) {
  if (paths.size() > kMaxHandOverPaths)
    return QStringLiteral("%1 paths, more than %2 at once").arg(paths.size()).arg(kMaxHandOverPaths);
  for (const QString& path : paths)
    if (uint32_t(path.size()) * 2 > kMaxPathBytes) return QStringLiteral("a path of %1 characters").arg(path.size());
  // Counted over the same split that Encode makes, with 4 bytes for each message's count word:
  // "/a" and "/bc" in one message make 4 + 8 + 10 = 22.
  int64_t bytes = 0;
  forEachMessage(paths, [&](qsizetype first, qsizetype count) {
    bytes += 4;
    for (qsizetype i = first; i < first + count; ++i) bytes += pathBytes(paths[i]);
  });
  if (bytes > kMaxHandOverBytes)
    return QStringLiteral("%1 bytes of paths, more than %2 at once").arg(bytes).arg(kMaxHandOverBytes);
  return std::nullopt;
}

QByteArray Encode(const QStringList& paths, const Launch& launch) {
  QByteArray out;
  appendNumber(out, kStartKind);
  for (const uint64_t part : {launch.ticks, launch.made, launch.firstCodeNs}) appendLong(out, part);
  forEachMessage(paths, [&](qsizetype first, qsizetype count) {
    appendNumber(out, uint32_t(count) | (first + count < paths.size() ? kMoreFollows : 0));
    for (qsizetype i = first; i < first + count; ++i) appendText(out, paths[i]);
  });
  return out;
}

// Ends the parsing for good: Feed returns at once from then on, and the paths read so far are
// dropped, so that no part of a broken hand-over is left to be used.
Parser::State Parser::Break(const QString& reason) {
  state_ = State::Broken;
  reason_ = reason;
  paths_.clear();
  field_.clear();
  return state_;
}

// Moves bytes from the front of `bytes` into field_ until it holds `size`, and tells whether it
// does. With 3 of 4 bytes there it takes them and returns false; the next call needs just one
// more. What belongs to the next field stays in `bytes`.
bool Parser::Fill(QByteArrayView& bytes, uint32_t size) {
  const qsizetype take = std::min<qsizetype>(bytes.size(), qsizetype(size) - field_.size());
  field_.append(bytes.first(take));
  bytes = bytes.sliced(take);
  return field_.size() == qsizetype(size);
}

bool Parser::StartMessage(uint32_t word) {
  more_ = (word & kMoreFollows) != 0;
  remaining_ = word & ~kMoreFollows;
  // Both counts are checked before anything is reserved, and the total is added in 64 bits so that
  // it cannot wrap.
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
  // Counts the length word too, as forEachMessage does, so both sides measure a message alike. The
  // check comes before the room for the path is reserved.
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
  // Counted before parsing, so the bound holds however the bytes are split over calls.
  received_ += bytes.size();
  if (received_ > kMaxHandOverBytes)
    return Break(QStringLiteral("more than %1 bytes in all").arg(kMaxHandOverBytes));

  while (!bytes.isEmpty()) {
    switch (stage_) {
      case Stage::Kind:
        if (!Fill(bytes, 4)) return state_;
        if (numberAt(field_.constData()) != kStartKind) return Break(QStringLiteral("a start of another kind"));
        field_.resize(0);
        stage_ = Stage::Launch;
        break;
      case Stage::Launch:
        if (!Fill(bytes, kLaunchBytes)) return state_;
        // The order is the one in which Encode writes the three parts, 8 bytes each.
        launch_ = {longAt(field_.constData()), longAt(field_.constData() + 8), longAt(field_.constData() + 16)};
        field_.resize(0);
        stage_ = Stage::Count;
        break;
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
        // An empty path is finished here, since the loop turns only while bytes are left: as the
        // last path it would otherwise wait in Stage::Text for bytes that never come.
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
    // Checked right after each field, so that a message ends with its last path, or with its count
    // word when that is 0, without needing another byte.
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
  // The bound is in bytes and a UTF-16 unit takes two, hence the half. AnswerReader refuses a
  // longer reason.
  const auto cut = [](const QString& reason) { return reason.left(kMaxReasonBytes / 2); };
  if (!answer.taken) {
    appendNumber(out, kAnswerNotTaken);
    appendText(out, cut(answer.reason));
    return out;
  }
  QList<Refusal> refused = answer.refused;
  // The reader wants strictly rising indexes. The stable sort keeps refusals of the same path in
  // the order given, so the first one wins: (3, a), (1, b), (3, c) becomes (1, b), (3, a).
  std::stable_sort(refused.begin(), refused.end(), [](const Refusal& a, const Refusal& b) { return a.index < b.index; });
  refused.erase(std::unique(refused.begin(), refused.end(), [](const Refusal& a, const Refusal& b) { return a.index == b.index; }),
                refused.end());
  if (refused.isEmpty()) {
    appendNumber(out, kAnswerTaken);
    return out;
  }
  // The reasons in the order of their first use; beyond the bound, the first ones but one, and
  // kOtherReason for the rest.
  QStringList whys;
  // Runs parallel to `refused`. Cutting comes before duplicates are removed, because two long
  // reasons may become equal by it and the reader refuses a reason listed twice.
  for (const Refusal& refusal : refused) whys << cut(refusal.why);
  QStringList reasons = whys;
  reasons.removeDuplicates();
  if (reasons.size() > qsizetype(kMaxReasons)) {
    // With a bound of 3, the reasons A, B, C, D would become A, B and kOtherReason. The list is
    // then made anew from `whys`, which keeps the order of first use and merges kOtherReason with
    // a kept reason of the same text.
    const QSet<QString> kept(reasons.begin(), reasons.begin() + (kMaxReasons - 1));
    for (QString& why : whys)
      if (!kept.contains(why)) why = QString::fromLatin1(kOtherReason);
    reasons = whys;
    reasons.removeDuplicates();
  }
  QHash<QString, uint32_t> reasonIndex;
  for (qsizetype i = 0; i < reasons.size(); ++i) reasonIndex.insert(reasons[i], uint32_t(i));
  appendNumber(out, kAnswerSomeRefused);
  appendNumber(out, uint32_t(reasons.size()));
  for (const QString& reason : reasons) appendText(out, reason);
  appendNumber(out, uint32_t(refused.size()));
  for (qsizetype i = 0; i < refused.size(); ++i) {
    appendNumber(out, refused[i].index);
    appendNumber(out, reasonIndex.value(whys[i]));
  }
  return out;
}

namespace {

// Reads an answer's fields in turn; each read fails once the bytes run short.
class AnswerReader {
public:
  explicit AnswerReader(QByteArrayView bytes) : bytes_(bytes) {}
  std::optional<uint32_t> Number() {
    // at_ moves only once the bytes are known to be there.
    if (bytes_.size() - at_ < 4) return std::nullopt;
    at_ += 4;
    return numberAt(bytes_.data() + at_ - 4);
  }
  std::optional<QString> Reason() {
    const std::optional<uint32_t> length = Number();
    if (!length || *length > kMaxReasonBytes || *length % 2 != 0 || bytes_.size() - at_ < qsizetype(*length))
      return std::nullopt;
    at_ += *length;
    return textOf(bytes_.data() + at_ - *length, *length);
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

private:
  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

// The refusals of an answer of kAnswerSomeRefused, exactly as EncodeAnswer gives them: at least
// one, in the order of their paths, each reason used, in the order of first use.
std::optional<QList<Refusal>> readRefusals(AnswerReader& reader, int64_t pathCount) {
  const std::optional<uint32_t> reasonCount = reader.Number();
  if (!reasonCount || *reasonCount == 0 || *reasonCount > kMaxReasons) return std::nullopt;
  QStringList reasons;
  for (uint32_t i = 0; i < *reasonCount; ++i) {
    const std::optional<QString> reason = reader.Reason();
    if (!reason || reasons.contains(*reason)) return std::nullopt;
    reasons << *reason;
  }
  const std::optional<uint32_t> count = reader.Number();
  // Checked before the reserve below, so a false count cannot ask for more room than the paths
  // handed over warrant.
  if (!count || *count == 0 || int64_t(*count) > pathCount) return std::nullopt;
  QList<Refusal> refused;
  refused.reserve(qsizetype(*count));
  uint32_t reasonsUsed = 0;
  for (uint32_t i = 0; i < *count; ++i) {
    const std::optional<uint32_t> index = reader.Number();
    const std::optional<uint32_t> reason = reader.Number();
    if (!index || !reason || int64_t(*index) >= pathCount || (!refused.isEmpty() && *index <= refused.last().index) ||
        *reason > reasonsUsed || *reason >= *reasonCount)
      return std::nullopt;
    // A reason may be one already used or the next new one: 0, 1, 0, 2 passes, while 0, 2 fails
    // because 2 is beyond the 1 used so far.
    if (*reason == reasonsUsed) ++reasonsUsed;
    refused.append({*index, reasons[*reason]});
  }
  if (reasonsUsed != *reasonCount) return std::nullopt;
  return refused;
}

}  // namespace

std::optional<Answer> DecodeAnswer(QByteArrayView bytes, int64_t pathCount) {
  if (bytes.size() > kMaxAnswerBytes) return std::nullopt;
  AnswerReader reader(bytes);
  // When fewer than 4 bytes are there this is empty, equals none of the codes, and the answer
  // stays unset.
  const std::optional<uint32_t> code = reader.Number();
  std::optional<Answer> answer;
  if (code == kAnswerTaken) {
    answer = Answer::Taken();
  } else if (code == kAnswerNotTaken) {
    if (const std::optional<QString> reason = reader.Reason()) answer = Answer::NotTaken(*reason);
  } else if (code == kAnswerSomeRefused) {
    if (std::optional<QList<Refusal>> refused = readRefusals(reader, pathCount)) answer = Answer::Taken(std::move(*refused));
  }
  if (!answer || !reader.AtEnd()) return std::nullopt;
  return answer;
}

QByteArray FrameAnswer(const Answer& answer) {
  const QByteArray encoded = EncodeAnswer(answer);
  QByteArray out;
  appendNumber(out, uint32_t(encoded.size()));
  return out + encoded;
}

// Nothing means that more bytes are needed. A length beyond the bound gives an empty view instead,
// so that a caller need not wait for it; DecodeAnswer then refuses the empty view.
std::optional<QByteArrayView> FramedAnswer(QByteArrayView bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const uint32_t length = numberAt(bytes.data());
  if (length > uint32_t(kMaxAnswerBytes)) return QByteArrayView();
  if (bytes.size() - 4 < qsizetype(length)) return std::nullopt;
  return bytes.sliced(4, length);
}

std::optional<Reply> DecodeReply(QByteArrayView bytes, int64_t pathCount) {
  const std::optional<QByteArrayView> framed = FramedAnswer(bytes);
  if (!framed) return std::nullopt;
  // After the answer there may be nothing or the single byte kTooLate, and that byte only behind
  // an answer that took the paths. An unfinished reply and an unreadable one both give nothing
  // here.
  const QByteArrayView after = bytes.sliced(4 + framed->size());
  const bool tooLate = after == QByteArrayView(&kTooLate, 1);
  if (!after.isEmpty() && !tooLate) return std::nullopt;
  std::optional<Answer> answer = DecodeAnswer(*framed, pathCount);
  if (!answer || (tooLate && !answer->taken)) return std::nullopt;
  return Reply{std::move(*answer), tooLate};
}

}  // namespace instancemessage
