#include "engine/OutputFile.h"

namespace engine {

Date SourceDates::ModificationDate() const {
  return modification ? Date::FromUnixTime(modification->tv_sec, modification->tv_nsec) : Date();
}

ResolvedTarget ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil()) return {FolderItem(), TargetFolderFault::Missing};
  if (folder.Directory()) return {folder.Child(outputName), std::nullopt};
  return {FolderItem(), folder.Exists() ? TargetFolderFault::NotAFolder : TargetFolderFault::Missing};
}

bool TargetTaken(const FolderItem& target) { return target.Exists() || target.Alias(); }

uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates) {
  OutputWrite output(jpeg, target, dates);
  output.Place(true);
  return output.Length();
}

// A link under the output name is replaced by the file itself: what it leads to, inside the
// target folder or outside it, is never written. The data is not forced to the disk before the
// rename: an output can be made again, and the job writes one image after another.
OutputWrite::OutputWrite(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates)
    : file_(target.AbsolutePath(), AtomicFileOptions{.followLinks = false, .sync = false}),
      length_(static_cast<uint64_t>(jpeg.size())) {
  file_.Write(jpeg.constData(), jpeg.size());
  if (dates && dates->modification) file_.SetModificationTime(*dates->modification);
}

bool OutputWrite::Place(bool replace) {
  if (!replace) return file_.CommitIfFree();
  file_.Commit();
  return true;
}

}  // namespace engine
