#include "engine/OutputFile.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <QSaveFile>

namespace engine {

FolderItem ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil() || !folder.Exists() || !folder.Directory()) return FolderItem();
  return folder.Child(outputName);
}

int32_t ExporterQuality(int32_t qualityPercent) {
  return ToInt32(static_cast<double>(qualityPercent) * 10.24);
}

uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates) {
  const QString path = target.AbsolutePath();
  QSaveFile file(path);
  auto fail = [&] {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw IOException(path.toStdString(), reason.toStdString());
  };
  if (!file.open(QIODevice::WriteOnly)) fail();
  if (file.write(jpeg) != jpeg.size()) fail();
  if (!file.commit()) throw IOException(path.toStdString(), file.errorString().toStdString());
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
