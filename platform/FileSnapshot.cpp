#include "platform/FileSnapshot.h"

#include "platform/NativePath.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Copies the whole of `from` into `to`; false with errno set on failure.
bool copyAll(int from, int to) {
  std::vector<char> block(1 << 20);
  for (;;) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, block.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

}  // namespace

std::unique_ptr<FileSnapshot> FileSnapshot::Take(const QString& path, int64_t maxBytes, QString& reason) {
  const int fd = ::open(nativepath::ToNative(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = errno == ENOENT ? QStringLiteral("the file does not exist") : systemError(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = S_ISREG(st.st_mode) ? systemError(errno) : NotARegularFileReason(st.st_mode);
    ::close(fd);
    return nullptr;
  }
  if (st.st_size > maxBytes) {
    reason = QStringLiteral("the file is too large (%1 bytes, at most %2)").arg(st.st_size).arg(maxBytes);
    ::close(fd);
    return nullptr;
  }
  const int memory = ::memfd_create("pelbrix-snapshot", MFD_CLOEXEC);
  const bool copied = memory >= 0 && copyAll(fd, memory);
  const int error = errno;
  ::close(fd);
  if (!copied) {
    reason = systemError(error);
    if (memory >= 0) ::close(memory);
    return nullptr;
  }
  struct stat kept {};
  ::fstat(memory, &kept);
  return std::unique_ptr<FileSnapshot>(new FileSnapshot(memory, int64_t(kept.st_size)));
}

FileSnapshot::~FileSnapshot() { ::close(fd_); }

QString FileSnapshot::Path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
