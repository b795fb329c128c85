#include "platform/TextFile.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString& path, int error) {
  throw IOException(path.toStdString(), std::strerror(error));
}

// Closes the descriptor and removes the temporary file unless Keep() was called.
class TempFile {
public:
  TempFile(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.constData());
  }
  int fd() const { return fd_; }
  const QByteArray& path() const { return path_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  void Keep() { kept_ = true; }

private:
  int fd_;
  QByteArray path_;
  bool kept_ = false;
};

}  // namespace

QString ReadTextFile(const FolderItem& file) { return QString::fromUtf8(ReadFileBytes(file)); }

QByteArray ReadFileBytes(const FolderItem& file) {
  const QString path = file.AbsolutePath();  // nil check
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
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

void WriteFileAtomic(const QString& path, const QByteArray& bytes) {
  if (!path.startsWith(u'/')) throw IOException(path.toStdString(), "not an absolute path");
  QByteArray target = QFile::encodeName(path);

  // Write through a symbolic link to the file it leads to, so the link stays a link.
  struct stat st;
  if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target.constData(), resolved) != nullptr) target = resolved;
  }
  mode_t mode = 0644;
  if (::stat(target.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(path, EISDIR);
    mode = st.st_mode & 07777;
  }

  const int slash = target.lastIndexOf('/');
  const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
  const QByteArray name = target.mid(slash + 1);
  QByteArray pattern = target.left(slash + 1) + "." + (name.size() <= 200 ? name : QByteArray("tmp")) + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  TempFile temp(fd, pattern);

  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(temp.fd(), data, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, errno);
    data += n;
    left -= n;
  }
  if (::fchmod(temp.fd(), mode) != 0) Fail(path, errno);
  if (::fsync(temp.fd()) != 0) Fail(path, errno);
  if (temp.Close() != 0) Fail(path, errno);
  if (::rename(temp.path().constData(), target.constData()) != 0) Fail(path, errno);
  temp.Keep();

  // Make the rename itself durable; a failure here no longer loses anything.
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}
