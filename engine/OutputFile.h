#pragma once
// Where an output picture is written and the writing itself.
#include "platform/Date.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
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
  Date modification;
};

// Writes an encoded JPEG to target, replacing a file that is there only once the new one is
// complete (a symbolic link there is replaced itself, never written through), and gives it the
// source's dates when asked. Returns the written file's length in
// bytes. Throws IOException, naming the file, when it cannot be written; no temporary file stays.
uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates);

}  // namespace engine
