#pragma once
// Where an output picture is written and the writing itself.
#include "platform/files/AtomicFile.h"
#include "platform/files/FolderItem.h"
#include "platform/text/Date.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

// Why a target folder cannot take files: gone, or something else than a folder stands there.
enum class TargetFolderFault { Missing, NotAFolder };

// The file named outputName in the target folder, existing or not; or, when the folder cannot take
// it, no file and why: the job then says so and ends. Whether it can is decided once, here, and the
// answer carried, so the message never rests on a second look that could see otherwise.
struct ResolvedTarget {
  FolderItem file;  // nil when there is a fault
  std::optional<TargetFolderFault> fault;
};
ResolvedTarget ResolveTargetFile(const QString& targetFolderPath, const QString& outputName);

// Whether something stands under the target's name: a file, a folder or a symbolic link, a
// dangling one too. The job asks before it replaces any of them.
bool TargetTaken(const FolderItem& target);

struct SourceDates {
  Date creation;
  // As the file system keeps it, to the nanosecond: an output that copies it is no older than its
  // source to a tool that compares the two (make, rsync -u). None when it could not be read.
  std::optional<timespec> modification;
  // To the millisecond, for the limits; the current moment when it could not be read.
  Date ModificationDate() const;
};

// Writes an encoded JPEG to target, replacing a file that is there only once the new one is
// complete (a symbolic link there is replaced itself, never written through), and gives it the
// source's dates when asked. Returns the written file's length in bytes. Throws IOException,
// naming the file, when it cannot be written; no temporary file stays.
uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates);

// The same in steps, for a job that asks before it replaces anything: the JPEG written beside
// its target, then put under the target's name. Removed unless it was put there.
class OutputWrite {
public:
  // Writes the JPEG to a temporary file in the target's folder, with the source's modification
  // date when asked (Linux keeps no settable birth date). The date is the written file's before it
  // is put in place, and the length the bytes written: nothing is asked of or done to the target's
  // name afterwards, where something else may stand by then. Throws IOException naming the target;
  // no temporary file stays.
  OutputWrite(const QByteArray& jpeg, const FolderItem& target, const std::optional<SourceDates>& dates);
  // Puts the file under the target's name. With replace false, only while nothing stands there
  // (a file that appeared since it was looked at is never replaced unasked): false when something
  // does, and the file stays written for a second call. Throws IOException.
  bool Place(bool replace);
  // The output's length in bytes.
  uint64_t Length() const { return length_; }

private:
  AtomicFile file_;
  uint64_t length_;
};

}  // namespace engine
