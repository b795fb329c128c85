#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString& path, int error) {
  throw IOException(nativepath::Shown(path).toStdString(), std::strerror(error));
}

}  // namespace

QString ReadTextFile(const FolderItem& file) { return QString::fromUtf8(ReadFileBytes(file)); }

QByteArray ReadFileBytes(const FolderItem& file) {
  const QString path = file.AbsolutePath();  // nil check
  const int fd = ::open(nativepath::ToNative(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail(path, error);
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  ::close(fd);
  return bytes;
}

void WriteTextFile(const FolderItem& file, const QString& text) {
  WriteFileAtomic(file.AbsolutePath(), text.toUtf8());
}

void WriteFileAtomic(const QString& path, const QByteArray& bytes, AtomicFileOptions options) {
  AtomicFile file(path, options);
  file.Write(bytes.constData(), bytes.size());
  file.Commit();
}
