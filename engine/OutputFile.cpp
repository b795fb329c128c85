#include "engine/OutputFile.h"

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
  OutputWrite(jpeg, target).Place(true);
  return FinishOutputFile(target, dates);
}

// A link under the output name is replaced by the file itself: what it leads to, inside the
// target folder or outside it, is never written. The data is not forced to the disk before the
// rename: an output can be made again, and the job writes one image after another.
OutputWrite::OutputWrite(const QByteArray& jpeg, const FolderItem& target)
    : file_(target.AbsolutePath(), AtomicFileOptions{.followLinks = false, .sync = false}) {
  file_.Write(jpeg.constData(), jpeg.size());
}

bool OutputWrite::Place(bool replace) {
  if (!replace) return file_.CommitIfFree();
  file_.Commit();
  return true;
}

uint64_t FinishOutputFile(const FolderItem& target, const std::optional<SourceDates>& dates) {
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
