#include "engine/OutputFile.h"

#include "engine/JobTexts.h"
#include "platform/Exceptions.h"
#include "platform/JpegExport.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

FolderItem ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil() || !folder.Exists() || !folder.Directory()) return FolderItem();
  return folder.Child(outputName);
}

bool TargetTaken(const FolderItem& target) { return target.Exists() || target.Alias(); }

namespace {

// Writes beside the link under a hidden name no one can guess, then renames over the link itself:
// the writer on its own would follow the link.
void ReplaceLinkWithJpeg(const Picture& picture, const FolderItem& link, int32_t quality1024) {
  const QString temporary = link.Parent().AbsolutePath() + QStringLiteral("/.") + link.Name() +
                            QStringLiteral(".") + QString::number(QRandomGenerator::global()->generate64(), 36);
  try {
    SaveJpeg(picture, temporary, quality1024);
  } catch (const IOException& error) {
    QFile::remove(temporary);
    throw IOException(link.AbsolutePath().toStdString(), error.reason());
  }
  const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(link.AbsolutePath());
  if (::rename(from.constData(), to.constData()) != 0) {
    const int error = errno;
    QFile::remove(temporary);
    throw IOException(link.AbsolutePath().toStdString(), std::strerror(error));
  }
}

}  // namespace

uint64_t WriteOutputFile(const Picture& picture, const FolderItem& target, int32_t qualityPercent,
                         const std::optional<SourceDates>& dates) {
  if (target.Alias())
    ReplaceLinkWithJpeg(picture, target, ExporterQuality(qualityPercent));
  else
    SaveJpeg(picture, target.AbsolutePath(), ExporterQuality(qualityPercent));
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
