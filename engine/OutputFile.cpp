#include "engine/OutputFile.h"

#include "engine/JobTexts.h"
#include "platform/JpegExport.h"

namespace engine {

FolderItem ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil() || !folder.Exists() || !folder.Directory()) return FolderItem();
  return folder.Child(outputName);
}

uint64_t WriteOutputFile(const Picture& picture, const FolderItem& target, int32_t qualityPercent,
                         const std::optional<SourceDates>& dates) {
  SaveJpeg(picture, target.AbsolutePath(), ExporterQuality(qualityPercent));
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
