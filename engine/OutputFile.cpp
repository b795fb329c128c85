#include "engine/OutputFile.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FolderItem ResolveTargetFile(const QString& targetFolderPath, const QString& outputName) {
  const FolderItem folder = GetFolderItem(targetFolderPath);
  if (folder.IsNil() || !folder.Exists() || !folder.Directory()) return FolderItem();
  return folder.Child(outputName);
}

int32_t ExporterQuality(int32_t qualityPercent) {
  return ToInt32(static_cast<double>(qualityPercent) * 10.24);
}

namespace {

[[noreturn]] void Fail(const QString& path, int error) {
  throw IOException(path.toStdString(), std::strerror(error));
}

// The process's file creation mask, read without changing it (other threads may create files).
mode_t FileCreationMask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
  return 022;
}

// Writes the bytes to a hidden temporary file beside the target and renames it over the target:
// readers see the old file or the whole new one, never a part. The data is not forced to the disk
// before the rename (an output can be made again; the job's pace is one image after another).
void ReplaceFileWith(const QString& path, const QByteArray& bytes) {
  const QByteArray target = QFile::encodeName(path);
  const int slash = target.lastIndexOf('/');
  QByteArray temporary = target.left(slash + 1) + "." + target.mid(slash + 1).left(200) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  auto discard = [&](int error) {
    ::close(fd);
    ::unlink(temporary.constData());
    Fail(path, error);
  };
  if (::fchmod(fd, 0666 & ~FileCreationMask()) != 0) discard(errno);
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) discard(errno);
    done += n;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    Fail(path, error);
  }
  if (::rename(temporary.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    Fail(path, error);
  }
}

}  // namespace

uint64_t WriteOutputFile(const QByteArray& jpeg, const FolderItem& target,
                         const std::optional<SourceDates>& dates) {
  ReplaceFileWith(target.AbsolutePath(), jpeg);
  if (dates) {
    target.SetCreationDate(dates->creation);
    target.SetModificationDate(dates->modification);
  }
  return static_cast<uint64_t>(target.Length());
}

}  // namespace engine
