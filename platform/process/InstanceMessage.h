#pragma once
// What a later start of the program sends to the running one, its launch and the paths it was
// given, and the answer it gets back. On the wire, a start's bytes begin with kStartKind (4 bytes,
// big-endian: this kind of start, of this form; what a start of another form sends first breaks
// the rules), then its launch (LaunchOrder.h: the ticks, the process's number and the first code's
// moment, 8 bytes each, big-endian); then its paths, in one or more messages; each is the number
// of its paths (4 bytes, big-endian, with the top bit set when another message follows), then each
// path as its length in bytes (4 bytes, big-endian) and its UTF-16 code units, big-endian: the form
// Qt's data streams give a string list. The answer goes back after its length in bytes (4 bytes,
// big-endian), for the connection stays open after it: it begins with 4 bytes: 0 when every path
// was taken (nothing follows); 1 when none was, then the reason as its length and code units like
// a path; 2 when the others were taken but some refused, then the number of the refusals' reasons
// and each reason like a path, in the order of their first use, each once; then the number of the
// refused paths, and for each its index among the paths sent and the index of its reason (4 bytes
// each, big-endian), in the order of the paths. A start that hears that its paths were taken, in
// the time it waits, says so with one byte, kHeard, and ends believing it: the running program
// takes them only then, and a start that gave up (it closes the connection without a word) sees
// to them itself. A start silent beyond the time the running program waits for that word is sent
// one byte, kTooLate, before the program stops reading from it: its word can no longer be heard,
// and it sees to its paths itself, knowing that the program still runs.
//
// The receiver reads what arrives once, as it arrives, and refuses a message beyond its bounds
// before it takes memory for it.
#include "platform/process/LaunchOrder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace instancemessage {

// What a start sends first: "Pbx" and the form's number. No count of paths that a message of the
// form before (which began with that count) could hold.
inline constexpr uint32_t kStartKind = 0x50627802;
// The bytes of a start's kind and launch, before its paths.
inline constexpr qsizetype kStartHeadBytes = 4 + 3 * 8;
// The byte a start sends once it has heard that its paths were taken.
inline constexpr char kHeard = 'H';
// The byte the running program sends a start whose word it no longer waits for.
inline constexpr char kTooLate = 'L';

// Bounds of one message.
inline constexpr uint32_t kMaxPaths = 100000;
inline constexpr uint32_t kMaxPathBytes = 2 * 4096;  // a path of PATH_MAX UTF-16 code units
inline constexpr int64_t kMaxMessageBytes = 32 << 20;
// Bounds of one start's messages together: more names than a command line holds (Linux passes
// at most 6 MB of arguments with their pointers, 10 bytes a name at the least: fewer than
// 630,000), and as many bytes as the most names take made absolute under a folder of 200
// characters.
inline constexpr int64_t kMaxHandOverPaths = 1000000;
inline constexpr int64_t kMaxHandOverBytes = int64_t(256) << 20;

// The reason the paths cannot go over within the bounds; nothing when they can.
std::optional<QString> BeyondBounds(const QStringList& paths);
// A start's bytes: its kind, its launch, and its paths as messages, each within the bounds of one.
QByteArray Encode(const QStringList& paths, const Launch& launch);

class Parser {
public:
  enum class State { Incomplete, Complete, Broken };

  // Takes the next bytes of the connection. Complete once the last message has arrived (then
  // Paths() and TheLaunch()); Broken, for good, when the bytes break a rule (then Reason()). Bytes
  // after the last message break the rules: a connection carries the paths of one start.
  State Feed(QByteArrayView bytes);

  State Current() const { return state_; }
  const QStringList& Paths() const { return paths_; }
  const Launch& TheLaunch() const { return launch_; }
  const QString& Reason() const { return reason_; }

private:
  State Break(const QString& reason);
  // Moves bytes into field_ until it holds `size` bytes; false while it needs more.
  bool Fill(QByteArrayView& bytes, uint32_t size);
  bool StartMessage(uint32_t word);
  bool StartPath(uint32_t length);

  enum class Stage { Kind, Launch, Count, Length, Text };
  State state_ = State::Incomplete;
  Stage stage_ = Stage::Kind;
  QByteArray field_;          // the count, a length or a path's text, as far as it has arrived
  uint32_t pathBytes_ = 0;    // the length of the path being read
  uint32_t remaining_ = 0;    // paths still to come in this message
  bool more_ = false;         // another message follows this one
  int64_t messageBytes_ = 0;  // this message's bytes, as far as its lengths announce them
  int64_t received_ = 0;
  Launch launch_;
  QStringList paths_;
  QString reason_;
};

// A path of a hand-over that the running program does not take: its index among the paths sent,
// and why.
struct Refusal {
  uint32_t index = 0;
  QString why;
  bool operator==(const Refusal&) const = default;
};

// What the running program answers: it took the paths (but those refused), or none of them, and
// why.
struct Answer {
  bool taken = false;
  QString reason;           // when none was taken
  QList<Refusal> refused;   // when taken: the paths not taken, in their order

  static Answer Taken(QList<Refusal> refused = {}) { return {true, {}, std::move(refused)}; }
  static Answer NotTaken(const QString& reason) { return {false, reason, {}}; }
  bool operator==(const Answer&) const = default;
};

inline constexpr uint32_t kMaxReasonBytes = 2 * 1024;
// Distinct reasons of one answer's refusals: far more than there are (the system's error texts
// and a few of the program's own). Beyond them, refusals are given kOtherReason.
inline constexpr uint32_t kMaxReasons = 256;
inline constexpr char kOtherReason[] = "one of more reasons than an answer carries";
inline constexpr qsizetype kMaxAnswerBytes =
    4 + 4 + kMaxReasons * (4 + kMaxReasonBytes) + 4 + 8 * qsizetype(kMaxHandOverPaths);

// An answer: a reason beyond its bound is cut short, refusals go in the order of their paths, once
// each.
QByteArray EncodeAnswer(const Answer& answer);
// The answer these bytes are, exactly, to a hand-over of `pathCount` paths; nothing when they are
// not one.
std::optional<Answer> DecodeAnswer(QByteArrayView bytes, int64_t pathCount = kMaxHandOverPaths);
// An answer on the wire: its length, then the answer.
QByteArray FrameAnswer(const Answer& answer);
// The bytes of the framed answer that `bytes` begin with, once they have all come; nothing while
// more are to come, and an empty view when the length announced is beyond any answer's.
std::optional<QByteArrayView> FramedAnswer(QByteArrayView bytes);

// What a start reads back: the answer, and, after one that took its paths, whether kTooLate came
// too (the start was silent so long that its word will not be heard).
struct Reply {
  Answer answer;
  bool tooLate = false;
};
inline constexpr qsizetype kMaxReplyBytes = 4 + kMaxAnswerBytes + 1;
// The reply these bytes are, exactly, to a hand-over of `pathCount` paths: a framed answer, then
// kTooLate or nothing; nothing when they are not one.
std::optional<Reply> DecodeReply(QByteArrayView bytes, int64_t pathCount = kMaxHandOverPaths);

}  // namespace instancemessage
