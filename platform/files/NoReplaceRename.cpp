#include "platform/files/NoReplaceRename.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int (*)(RenameCall)> callHook{nullptr};

// -1 with errno set when the hook refuses the call, else 0.
int Refusal(RenameCall call) {
  int (*hook)(RenameCall) = callHook.load();
  const int error = hook ? hook(call) : 0;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

// The call or the flag is not known to this file system (NFS and SMB refuse the flag).
bool Refused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool SameFile(int folderA, const char* a, int folderB, const char* b) {
  struct stat sa {}, sb {};
  return ::fstatat(folderA, a, &sa, AT_SYMLINK_NOFOLLOW) == 0 && ::fstatat(folderB, b, &sb, AT_SYMLINK_NOFOLLOW) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// RenameByLinking, saying whether the link was made (when it was, a failure is the old name's).
int LinkThenUnlink(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to, bool& linked) {
  linked = Refusal(RenameCall::Link) == 0 && ::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) == 0;
  if (!linked) return errno;
  if (::unlinkat(fromFolder, from.constData(), 0) == 0) return 0;
  const int error = errno;
  // Only our own link is taken back: a file put under the name since is not ours to remove.
  if (SameFile(fromFolder, from.constData(), toFolder, to.constData())) ::unlinkat(toFolder, to.constData(), 0);
  return error;
}

}  // namespace

int RenameByLinking(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
  bool linked = false;
  return LinkThenUnlink(fromFolder, from, toFolder, to, linked);
}

int RenameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
  if (Refusal(RenameCall::NoReplace) == 0 &&
      ::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  int error = errno;
  if (!Refused(error)) return error;
  bool linked = false;
  error = LinkThenUnlink(fromFolder, from, toFolder, to, linked);
  if (linked || (!Refused(error) && error != EPERM)) return error;  // EPERM: a folder, or no hard links here
  struct stat st;
  if (::fstatat(toFolder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (Refusal(RenameCall::Plain) != 0) return errno;
  return ::renameat(fromFolder, from.constData(), toFolder, to.constData()) == 0 ? 0 : errno;
}

void SetRenameCallHookForTest(int (*hook)(RenameCall)) noexcept { callHook.store(hook); }
