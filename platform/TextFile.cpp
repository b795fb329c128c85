/*
 * Reads whole files into memory under a byte limit and writes them through AtomicFile. Both
 * readers take one path: open, check kind and size on the open descriptor, then read blocks up to
 * the end; text is that result decoded as UTF-8.
 */
#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/NativePath.h"
#include "platform/RegularFile.h"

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

[[noreturn]] void FailTooLarge(const QString& path, qint64 maxBytes) {
  // A limit of whole binary megabytes is shown in MB, another in bytes: 16777216 gives 16 MB,
  // 1000000 gives 1000000 bytes.
  const QString limit = maxBytes % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(maxBytes >> 20)
                                                  : QStringLiteral("%1 bytes").arg(maxBytes);
  throw IOException(nativepath::Shown(path).toStdString(), ("the file is larger than " + limit).toStdString());
}

}  // namespace

QString ReadTextFile(const FolderItem& file, qint64 maxBytes) {
  return QString::fromUtf8(ReadFileBytes(file, maxBytes));
}

QByteArray ReadFileBytes(const FolderItem& file, qint64 maxBytes) {
  const QString path = file.AbsolutePath();  // nil check
  const int fd = nativepath::OpenReadOnly(path);
  if (fd < 0) Fail(path, errno);
  // Closes the descriptor on the throws below as well as on return.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor, not the path, so the item checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) Fail(path, errno);
  if (const QString refused = NotARegularFileReason(st.st_mode); !refused.isEmpty())
    throw IOException(nativepath::Shown(path).toStdString(), refused.toStdString());
  // The length is checked again while reading: the file may grow meanwhile.
  if (st.st_size > maxBytes) FailTooLarge(path, maxBytes);
  QByteArray bytes;
  bytes.reserve(qsizetype(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, errno);
    if (n == 0) break;
    // Tested before the append, so bytes never exceeds maxBytes; a file of exactly maxBytes
    // passes.
    if (bytes.size() + n > maxBytes) FailTooLarge(path, maxBytes);
    bytes.append(buffer, n);
  }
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
