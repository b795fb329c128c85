/*
 * Opens a path, proves from the descriptor that it is a regular file, then serves positioned and
 * sequential reads limited to the size taken at opening. The constructor leaves either an open
 * descriptor or a reason text. Read works through a lazily made buffer and calls ReadAt for every
 * transfer from disk, so errors and short files are handled in one place.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

QString NotARegularFileReason(mode_t mode) {
  if (S_ISREG(mode)) return QString();
  if (S_ISDIR(mode)) return QStringLiteral("it is a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe, not a file");
  return QStringLiteral("it is not a file");
}

// Empty also when stat fails for another reason, such as a folder that may not be searched, so an
// empty answer doesn't prove the file can be read.
QString NotARegularFileReasonAt(const QString& path) {
  struct stat st {};
  if (::stat(nativepath::ToNative(path).constData(), &st) != 0) return QString();
  return NotARegularFileReason(st.st_mode);
}

QString FileErrorReason(int error) {
  if (error == ENOENT) return QStringLiteral("the file does not exist");
  if (error == ELOOP) return QStringLiteral("symbolic links on its path lead round in a loop");
  return QString::fromLocal8Bit(std::strerror(error));
}

RegularFile::RegularFile(const QString& path) {
  // O_NOCTTY keeps a terminal device opened by mistake from becoming the controlling terminal.
  const int fd = ::open(nativepath::ToNative(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    reason_ = FileErrorReason(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) reason_ = FileErrorReason(errno);
  else reason_ = NotARegularFileReason(st.st_mode);
  // Opened without waiting only to learn what it is: a file read on with O_NONBLOCK gets EAGAIN
  // from some FUSE and network file systems.
  if (reason_.isEmpty()) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) reason_ = FileErrorReason(errno);
  }
  if (!reason_.isEmpty()) {
    ::close(fd);
    return;
  }
  // Set only after every check, so a refused file keeps size 0 and its reads give 0 bytes.
  fd_ = fd;
  size_ = int64_t(st.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t RegularFile::ReadAt(int64_t at, void* to, int64_t n) {
  if (fd_ < 0 || at < 0 || at >= size_ || n <= 0) return 0;
  n = std::min(n, size_ - at);
  int64_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, static_cast<char*>(to) + done, size_t(n - done), off_t(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && readError_ == 0) readError_ = errno;
    if (got <= 0) break;  // a failed read, or a file cut shorter since it was opened
    done += got;
  }
  return done;
}

// Seek keeps position_ within 0 to size_, so the upper bound here is never negative.
int64_t RegularFile::Read(void* to, int64_t n) {
  n = std::clamp<int64_t>(n, 0, size_ - position_);
  char* out = static_cast<char*>(to);
  int64_t done = 0;
  while (done < n) {
    if (position_ >= bufferAt_ && position_ < bufferAt_ + bufferLength_) {
      const int64_t from = position_ - bufferAt_;
      const int64_t take = std::min(n - done, bufferLength_ - from);
      std::memcpy(out + done, buffer_.get() + from, size_t(take));
      done += take;
      position_ += take;
      continue;
    }
    // With 100 bytes left in the buffer, a request for 20,000 copies those, then reads 19,900
    // directly, as that is at least 16,384.
    if (n - done >= kBufferBytes) {
      const int64_t got = ReadAt(position_, out + done, n - done);
      done += got;
      position_ += got;
      break;
    }
    if (!buffer_) buffer_.reset(new (std::nothrow) char[size_t(kBufferBytes)]);
    if (!buffer_) {
      readError_ = ENOMEM;
      break;
    }
    bufferAt_ = position_;
    bufferLength_ = ReadAt(position_, buffer_.get(), kBufferBytes);
    // Nothing came: a failed read or a file cut shorter. Going on would loop forever.
    if (bufferLength_ == 0) break;
  }
  return done;
}

bool RegularFile::Seek(int64_t to) {
  if (to < 0 || to > size_) return false;
  position_ = to;
  return true;
}
