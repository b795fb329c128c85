// A new name given without replacing what stands under it. Where the file system refuses to do
// that in one step, a hard link is made under the new name and the old one removed: each of these
// steps is checked, and a file never ends up put in place and left under its old name as well
// unseen.
#include "platform/files/NoReplaceRename.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A folder in which names may be made but none removed (the append-only attribute), as long as
// the object lives; Held() false where that cannot be set (no privilege, no such attribute here).
class AppendOnly {
public:
  explicit AppendOnly(const QString& folder)
      : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &former_) == 0 && Set(former_ | FS_APPEND_FL);
  }
  ~AppendOnly() {
    if (held_) Set(former_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool Held() const { return held_; }

private:
  bool Set(int flags) { return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0; }
  int fd_;
  int former_ = 0;
  bool held_ = false;
};

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}  // namespace

TEST(NoReplaceRename, EveryStepOfTheRenameByLinkingIsChecked) {
  testsupport::TempDir dir;
  const QString free = QString::fromStdString(dir.mkdir("free"));
  const QString appendOnly = QString::fromStdString(dir.mkdir("append-only"));
  struct Case {
    const char* what;
    QString from, to;
    std::function<void()> before;
    int error;
    QByteArray fromAfter, toAfter;  // the contents under either name after: "<none>" when gone
  };
  const Case cases[] = {
      {"nothing under the new name", free + "/a", free + "/b", [] {}, 0, "<none>", "mine"},
      {"a file under the new name", free + "/a", free + "/b", [&] { testsupport::WriteBytes(free + "/b", "theirs"); },
       EEXIST, "mine", "theirs"},
      {"a dangling link under the new name", free + "/a", free + "/b",
       [&] { ASSERT_TRUE(QFile::link(free + "/gone", free + "/b")); }, EEXIST, "mine", "<none>"},
      {"the old name cannot be removed: the link is taken back", appendOnly + "/a", free + "/b", [] {}, EPERM, "mine",
       "<none>"},
      {"neither the old name nor the link can be removed", appendOnly + "/a", appendOnly + "/b", [] {}, EPERM, "mine",
       "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteBytes(c.from, "mine");
    c.before();
    {
      const AppendOnly held(appendOnly);
      if (c.from.startsWith(appendOnly) && !held.Held()) {
        std::cout << "skipped \"" << c.what << "\": the append-only attribute cannot be set here\n";
        continue;
      }
      EXPECT_EQ(RenameByLinking(AT_FDCWD, QFile::encodeName(c.from), AT_FDCWD, QFile::encodeName(c.to)), c.error);
      EXPECT_EQ(Read(c.from), c.fromAfter);
      EXPECT_EQ(Read(c.to), c.toAfter);
    }
    QFile::remove(c.from);
    QFile::remove(c.to);
  }
  EXPECT_EQ(QDir(free).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), QStringList());
}
