#include "platform/files/AtomicFile.h"

#include "platform/Exceptions.h"
#include "platform/files/NativePath.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

AtomicFile::AtomicFile(const QString& path, AtomicFileOptions options) : path_(path), options_(options) {
  if (!path.startsWith(u'/')) throw IOException(nativepath::Shown(path).toStdString(), "not an absolute path");
  target_ = nativepath::ToNative(path);

  struct stat st;
  const bool link = ::lstat(target_.constData(), &st) == 0 && S_ISLNK(st.st_mode);
  bool replaceLink = link && !options_.followLinks;
  if (link && options_.followLinks) {
    // Only a link to a file (or to a folder, refused below) is followed. One that leads nowhere,
    // to a named pipe or to a device (/dev/zero) is replaced by the file: what it leads to is no
    // file of ours.
    char resolved[PATH_MAX];
    struct stat led {};
    if (::realpath(target_.constData(), resolved) != nullptr && ::stat(resolved, &led) == 0 &&
        (S_ISREG(led.st_mode) || S_ISDIR(led.st_mode)))
      target_ = resolved;
    else
      replaceLink = true;
  }
  // A named pipe or device in the path's place is replaced as well, never opened; only a file's
  // permissions are kept.
  if (!replaceLink && ::stat(target_.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(EISDIR);
    if (S_ISREG(st.st_mode)) mode_ = st.st_mode & 07777;
  }

  const qsizetype slash = target_.lastIndexOf('/');
  const QByteArray name = target_.mid(slash + 1);
  temporary_ = target_.left(slash + 1) + "." + (name.size() <= 200 ? name : QByteArray("tmp")) + ".XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(errno);
  listed_ = temporaryfiles::Add(temporary_);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.constData());
  temporaryfiles::Remove(listed_);
}

bool AtomicFile::Write(const char* data, qint64 size) noexcept {
  if (!writeError_.isEmpty()) return false;
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size_t(size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      writeError_ = QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

void AtomicFile::Fail(int error) const { throw IOException(nativepath::Shown(path_).toStdString(), std::strerror(error)); }

void AtomicFile::FinishWriting() {
  if (!writeError_.isEmpty()) throw IOException(nativepath::Shown(path_).toStdString(), writeError_.toStdString());
  if (fd_ < 0) return;
  if (::fchmod(fd_, mode_) != 0) Fail(errno);
  if (options_.sync && ::fsync(fd_) != 0) Fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(errno);
}

void AtomicFile::Commit() {
  FinishWriting();
  if (::rename(temporary_.constData(), target_.constData()) != 0) Fail(errno);
  Placed();
}

bool AtomicFile::CommitIfFree() {
  FinishWriting();
  const int error = RenameWithoutReplacing(temporary_, target_);
  if (error == EEXIST) return false;
  if (error != 0) Fail(error);
  Placed();
  return true;
}

void AtomicFile::Placed() {
  committed_ = true;
  temporaryfiles::Remove(std::exchange(listed_, -1));
  if (!options_.sync) return;

  // Make the rename itself durable; a failure here no longer loses anything.
  const qsizetype slash = target_.lastIndexOf('/');
  const QByteArray folder = slash == 0 ? QByteArray("/") : target_.left(slash);
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}
