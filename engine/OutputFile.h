#pragma once
// Where an output picture is written and the writing itself.
#include "platform/Date.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace engine {

// The file named outputName in the target folder, existing or not; nil when the folder does not
// exist (or is not a folder): the job then shows TargetFolderMissingMessage() and ends.
FolderItem ResolveTargetFile(const QString& targetFolderPath, const QString& outputName);

// Whether something stands under the target's name: a file, a folder or a symbolic link, a
// dangling one too. The job asks before it replaces any of them.
bool TargetTaken(const FolderItem& target);

struct SourceDates {
  Date creation;
  Date modification;
};

// Writes the picture as a JPEG file of the given quality (percent) to target, replacing a file
// that is there only once the new one is complete, and gives it the source's dates when asked. A
// symbolic link at target is replaced by the file itself: whatever it leads to, inside the target
// folder or outside it, is never written.
// Returns the written file's length in bytes. Throws IOException, naming the file, when it cannot
// be written.
uint64_t WriteOutputFile(const Picture& picture, const FolderItem& target, int32_t qualityPercent,
                         const std::optional<SourceDates>& dates);

}  // namespace engine
