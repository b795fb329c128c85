#include "platform/FileSnapshot.h"

#include "platform/NativePath.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString tooLarge(int64_t bytes, int64_t maxBytes) {
  return QStringLiteral("the file is too large (%1 bytes, at most %2)").arg(bytes).arg(maxBytes);
}

// Copies the whole of `from` into `to`, at most maxBytes of it: the file may grow while it is
// copied, and a file of the kernel's (/proc) says it has none. False on failure, with errno set
// or, for a file that holds more, `copied` beyond maxBytes.
bool copyAll(int from, int to, int64_t maxBytes, int64_t& copied) {
  std::vector<char> block(1 << 20);
  copied = 0;
  for (;;) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    copied += n;
    if (copied > maxBytes) return false;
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
  const int fd = nativepath::OpenReadOnly(path);
  if (fd < 0) {
    reason = FileErrorReason(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) reason = FileErrorReason(errno);
  else reason = NotARegularFileReason(st.st_mode);
  if (reason.isEmpty() && st.st_size > maxBytes) reason = tooLarge(st.st_size, maxBytes);
  if (!reason.isEmpty()) {
    ::close(fd);
    return nullptr;
  }
  const int memory = ::memfd_create("pelbrix-snapshot", MFD_CLOEXEC);
  int64_t copied = 0;
  const bool whole = memory >= 0 && copyAll(fd, memory, maxBytes, copied);
  const int error = errno;
  ::close(fd);
  if (!whole) {
    reason = copied > maxBytes ? tooLarge(copied, maxBytes) : FileErrorReason(error);
    if (memory >= 0) ::close(memory);
    return nullptr;
  }
  return std::unique_ptr<FileSnapshot>(new FileSnapshot(memory, copied));
}

FileSnapshot::~FileSnapshot() { ::close(fd_); }

QString FileSnapshot::Path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
