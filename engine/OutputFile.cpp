#include "engine/OutputFile.h"

#include "platform/AtomicFile.h"

namespace engine {

ResolvedTarget ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil()) return {FolderItem(), TargetFolderFault::Missing};
  if (folder.Directory()) return {folder.Child(outputName), std::nullopt};
  return {FolderItem(), folder.Exists() ? TargetFolderFault::NotAFolder : TargetFolderFault::Missing};
}

bool TargetTaken(const FolderItem& target) { return target.Exists() || target.Alias(); }

uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates) {
  // A link under the output name is replaced by the file itself: what it leads to, inside the
  // target folder or outside it, is never written. The data is not forced to the disk before the
  // rename: an output can be made again, and the job writes one image after another.
  AtomicFile file(target.AbsolutePath(), AtomicFileOptions{.followLinks = false, .sync = false});
  file.Write(jpeg.constData(), jpeg.size());
  file.Commit();
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
