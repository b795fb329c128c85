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
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <vector>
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

QStringList Listed(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

struct LinkCase {
  const char* what;
  QString from, to;
  std::function<void()> before;
  int error;
  QByteArray fromAfter, toAfter;  // the contents under either name after: "<none>" when gone
};

// RenameByLinking from each case's old name to its new one, with the folder `appendOnly`, when
// named, append-only meanwhile.
void CheckRenamesByLinking(const std::vector<LinkCase>& cases, const QString& appendOnly = {}) {
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteBytes(c.from, "mine");
    c.before();
    {
      std::optional<AppendOnly> held;
      if (!appendOnly.isEmpty()) {
        ASSERT_TRUE(held.emplace(appendOnly).Held());
      }
      EXPECT_EQ(RenameByLinking(AT_FDCWD, QFile::encodeName(c.from), AT_FDCWD, QFile::encodeName(c.to)), c.error);
      EXPECT_EQ(Read(c.from), c.fromAfter);
      EXPECT_EQ(Read(c.to), c.toAfter);
    }
    QFile::remove(c.from);
    QFile::remove(c.to);
  }
}

}  // namespace

TEST(NoReplaceRename, EveryStepOfTheRenameByLinkingIsChecked) {
  testsupport::TempDir dir;
  const QString free = QString::fromStdString(dir.mkdir("free"));
  CheckRenamesByLinking({
      {"nothing under the new name", free + "/a", free + "/b", [] {}, 0, "<none>", "mine"},
      {"a file under the new name", free + "/a", free + "/b", [&] { testsupport::WriteBytes(free + "/b", "theirs"); },
       EEXIST, "mine", "theirs"},
      {"a dangling link under the new name", free + "/a", free + "/b",
       [&] { ASSERT_TRUE(QFile::link(free + "/gone", free + "/b")); }, EEXIST, "mine", "<none>"},
  });
  EXPECT_EQ(Listed(free), QStringList());
}

// Where the old name cannot be removed (a folder in which names may be made but none removed),
// the link made is taken back, or stays where it cannot be either.
TEST(NoReplaceRename, AnOldNameThatCannotBeRemovedKeepsTheFileWhereItWas) {
  testsupport::TempDir dir;
  const QString free = QString::fromStdString(dir.mkdir("free"));
  const QString appendOnly = QString::fromStdString(dir.mkdir("append-only"));
  if (!AppendOnly(appendOnly).Held())
    GTEST_SKIP() << "the append-only attribute cannot be set here (it takes root, on a file system that has it)";
  CheckRenamesByLinking(
      {
          {"the old name cannot be removed: the link is taken back", appendOnly + "/a", free + "/b", [] {}, EPERM,
           "mine", "<none>"},
          {"neither the old name nor the link can be removed", appendOnly + "/a", appendOnly + "/b", [] {}, EPERM,
           "mine", "mine"},
      },
      appendOnly);
  EXPECT_EQ(Listed(free), QStringList());
}

namespace {

// What the file system refuses the rename's calls with in a case (0: nothing), and the calls it
// was asked for.
struct Refusals {
  int noReplace = 0, link = 0, plain = 0;
};
Refusals refusals;
QStringList calls;

int Refuse(RenameCall call) {
  switch (call) {
    case RenameCall::NoReplace:
      calls << "renameat2";
      return refusals.noReplace;
    case RenameCall::Link:
      calls << "link";
      return refusals.link;
    case RenameCall::Plain:
      calls << "rename";
      return refusals.plain;
  }
  return 0;
}

}  // namespace

// Each road the file system leaves the rename: renameat2 where it knows RENAME_NOREPLACE; where it
// refuses the flag (EINVAL, as NFS and SMB do) or the call (ENOSYS), a link under the new name and
// the old one removed; where links are refused too (EPERM, EOPNOTSUPP), the new name looked at,
// then a plain rename. Each keeps what stands under the new name, and an error that is no refusal
// is reported as the step that met it gave it.
TEST(NoReplaceRename, EachRoadTheFileSystemLeavesKeepsWhatIsThere) {
  testsupport::TempDir dir;
  const QString from = dir.qpath() + "/a", to = dir.qpath() + "/b";
  enum class Before { Nothing, File, DanglingLink };
  struct Case {
    const char* what;
    Refusals refused;
    Before before;
    QStringList calls;
    int error;
    QByteArray fromAfter, toAfter;  // the contents under either name after: "<none>" when gone
  };
  using enum Before;
  const QStringList renamed = {"renameat2"}, linked = {"renameat2", "link"}, lastRoad = {"renameat2", "link", "rename"};
  const Case cases[] = {
      {"renamed in one step", {}, Nothing, renamed, 0, "<none>", "mine"},
      {"a file kept in one step", {}, File, renamed, EEXIST, "mine", "theirs"},
      {"the flag refused: linked", {.noReplace = EINVAL}, Nothing, linked, 0, "<none>", "mine"},
      {"the call unknown: the link keeps a file", {.noReplace = ENOSYS}, File, linked, EEXIST, "mine", "theirs"},
      {"links refused too: looked at, then renamed", {.noReplace = EINVAL, .link = EPERM}, Nothing, lastRoad, 0,
       "<none>", "mine"},
      {"links unknown too: looked at, then renamed", {.noReplace = ENOSYS, .link = EOPNOTSUPP}, Nothing, lastRoad, 0,
       "<none>", "mine"},
      {"links unknown too: a file kept", {.noReplace = EINVAL, .link = EOPNOTSUPP}, File, linked, EEXIST, "mine",
       "theirs"},
      {"links refused too: a dangling link kept", {.noReplace = ENOSYS, .link = EPERM}, DanglingLink, linked, EEXIST,
       "mine", "<none>"},
      {"renameat2 fails otherwise: reported", {.noReplace = EACCES}, Nothing, renamed, EACCES, "mine", "<none>"},
      {"the flag refused, the link fails otherwise: reported", {.noReplace = EINVAL, .link = EMLINK}, Nothing, linked,
       EMLINK, "mine", "<none>"},
      {"links refused too, the rename fails: reported", {.noReplace = EINVAL, .link = EPERM, .plain = EXDEV}, Nothing,
       lastRoad, EXDEV, "mine", "<none>"},
  };
  SetRenameCallHookForTest(Refuse);
  const auto unhooked = qScopeGuard([] { SetRenameCallHookForTest(nullptr); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteBytes(from, "mine");
    if (c.before == File) testsupport::WriteBytes(to, "theirs");
    if (c.before == DanglingLink) {
      ASSERT_TRUE(QFile::link(dir.qpath() + "/gone", to));
    }
    refusals = c.refused;
    calls.clear();
    EXPECT_EQ(RenameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to)), c.error);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Read(from), c.fromAfter);
    EXPECT_EQ(Read(to), c.toAfter);
    QFile::remove(from);
    QFile::remove(to);
  }
  EXPECT_EQ(Listed(dir.qpath()), QStringList());
}
