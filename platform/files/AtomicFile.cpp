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
  QByteArray target = nativepath::ToNative(path);

  struct stat st;
  const bool link = ::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode);
  bool replaceLink = link && !options_.followLinks;
  if (link && options_.followLinks) {
    // Only a link to a file (or to a folder, refused below) is followed. One that leads nowhere,
    // to a named pipe or to a device (/dev/zero) is replaced by the file: what it leads to is no
    // file of ours.
    char resolved[PATH_MAX];
    struct stat led {};
    if (::realpath(target.constData(), resolved) != nullptr && ::stat(resolved, &led) == 0 &&
        (S_ISREG(led.st_mode) || S_ISDIR(led.st_mode)))
      target = resolved;
    else
      replaceLink = true;
  }
  const qsizetype slash = target.lastIndexOf('/');
  folderPath_ = slash == 0 ? QByteArray("/") : target.left(slash);
  name_ = target.mid(slash + 1);
  folder_ = ::open(folderPath_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may be written but not read (a drop box) is held without reading it; only the
  // sync of its names is lost then.
  if (folder_ < 0 && errno == EACCES) folder_ = ::open(folderPath_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) Fail(errno);
  try {
    // A named pipe or device in the path's place is replaced as well, never opened; only a file's
    // permissions are kept.
    if (!replaceLink && ::fstatat(folder_, name_.constData(), &st, 0) == 0) {
      if (S_ISDIR(st.st_mode)) Fail(EISDIR);
      if (S_ISREG(st.st_mode)) mode_ = st.st_mode & 07777;
    }
    const temporaryfiles::Made made =
        temporaryfiles::Make(folder_, "." + (name_.size() <= 200 ? name_ : QByteArray("tmp")) + ".");
    if (made.fd < 0) Fail(made.error);
    fd_ = made.fd;
    temporary_ = made.name;
    listed_ = made.place;
  } catch (...) {
    ::close(folder_);
    throw;
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) temporaryfiles::Remove(listed_);
  ::close(folder_);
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
  if (modified_) {
    const timespec times[2] = {*modified_, *modified_};
    if (::futimens(fd_, times) != 0) Fail(errno);
  }
  if (options_.sync && ::fsync(fd_) != 0) Fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(errno);
}

void AtomicFile::Commit() {
  FinishWriting();
  RequireFolderInPlace();
  if (::renameat(folder_, temporary_.constData(), folder_, name_.constData()) != 0) Fail(errno);
  Placed();
}

bool AtomicFile::CommitIfFree() {
  FinishWriting();
  RequireFolderInPlace();
  const int error = RenameWithoutReplacing(folder_, temporary_, folder_, name_);
  if (error == EEXIST) return false;
  if (error != 0) Fail(error);
  Placed();
  return true;
}

void AtomicFile::RequireFolderInPlace() const {
  struct stat held {}, there {};
  if (::fstat(folder_, &held) == 0 && ::stat(folderPath_.constData(), &there) == 0 && held.st_dev == there.st_dev &&
      held.st_ino == there.st_ino)
    return;
  throw IOException(nativepath::Shown(path_).toStdString(), FolderMovedReason());
}

void AtomicFile::Placed() {
  committed_ = true;
  temporaryfiles::Forget(std::exchange(listed_, nullptr));
  // Make the rename itself durable; a failure here no longer loses anything.
  if (options_.sync) ::fsync(folder_);
}
