#pragma once
// The one message a later start of the program sends to the running one: the paths it was given.
// On the wire: the number of paths (4 bytes, big-endian), then each path as its length in bytes
// (4 bytes, big-endian) and its UTF-16 code units, big-endian; the form Qt's data streams give a
// string list.
//
// The receiver reads what arrives once, as it arrives, and refuses a message beyond its bounds
// before it takes memory for it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace instancemessage {

inline constexpr uint32_t kMaxPaths = 100000;
inline constexpr uint32_t kMaxPathBytes = 2 * 4096;  // a path of PATH_MAX UTF-16 code units
inline constexpr int64_t kMaxMessageBytes = 32 << 20;

QByteArray Encode(const QStringList& paths);

class Parser {
public:
  enum class State { Incomplete, Complete, Broken };

  // Takes the next bytes of the connection. Complete once the whole message has arrived (then
  // Paths()); Broken, for good, when the bytes break a rule (then Reason()). Bytes after a
  // complete message break the rules: a connection carries one message.
  State Feed(QByteArrayView bytes);

  State Current() const { return state_; }
  const QStringList& Paths() const { return paths_; }
  const QString& Reason() const { return reason_; }

private:
  State Break(const QString& reason);
  // Moves bytes into field_ until it holds `size` bytes; false while it needs more.
  bool Fill(QByteArrayView& bytes, uint32_t size);
  bool StartPath(uint32_t length);

  enum class Stage { Count, Length, Text };
  State state_ = State::Incomplete;
  Stage stage_ = Stage::Count;
  QByteArray field_;         // the count, a length or a path's text, as far as it has arrived
  uint32_t pathBytes_ = 0;   // the length of the path being read
  uint32_t remaining_ = 0;   // paths still to come
  int64_t received_ = 0;
  QStringList paths_;
  QString reason_;
};

}  // namespace instancemessage
