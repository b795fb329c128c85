/*
 * Copies a regular file into an anonymous memory file and hands out a /proc path to its
 * descriptor. Take checks the size, copyAll fills the memory, and the object then owns the
 * descriptor, so the path ends with it.
 */
#include "platform/files/FileSnapshot.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

QString tooLarge(int64_t bytes, int64_t maxBytes) {
  return QStringLiteral("the file is too large (%1 bytes, at most %2)").arg(bytes).arg(maxBytes);
}

// Copies the whole of `from`, as large as it was when it was opened, into `to`. False on failure,
// with errno set.
bool copyAll(RegularFile& from, int to) {
  std::vector<char> block(1 << 20);
  while (from.Position() < from.Size()) {
    const int64_t n = from.Read(block.data(), int64_t(block.size()));
    if (n == 0) {
      // Take builds its reason from errno, so an early end without a recorded error still needs a
      // value.
      errno = from.ReadError() ? from.ReadError() : EIO;  // cut short since it was opened
      return false;
    }
    // write may take fewer bytes than asked; the rest is offered again.
    for (int64_t done = 0; done < n;) {
      const ssize_t w = ::write(to, block.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<FileSnapshot> FileSnapshot::Take(const QString& path, int64_t maxBytes, QString& reason) {
  RegularFile file(path);
  reason = file.Reason();
  if (reason.isEmpty() && file.Size() > maxBytes) reason = tooLarge(file.Size(), maxBytes);
  if (!reason.isEmpty()) return nullptr;
  const int memory = ::memfd_create("pelbrix-snapshot", MFD_CLOEXEC);
  if (memory < 0 || !copyAll(file, memory)) {
    // Read before close, which may change errno.
    reason = FileErrorReason(errno);
    if (memory >= 0) ::close(memory);
    return nullptr;
  }
  return std::unique_ptr<FileSnapshot>(new FileSnapshot(memory, file.Size()));
}

FileSnapshot::~FileSnapshot() { ::close(fd_); }

QString FileSnapshot::Path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
