#pragma once
// Removing a test's folder whatever the test left in it: folders it made unreadable or closed to
// writing (a user that is not root could not enter them), links (removed, never followed), names
// that are not UTF-8.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testrunner {

// Removes everything inside the folder open as `folder`; returns whether all of it went.
inline bool RemoveContents(int folder) {
  const int listing = ::dup(folder);
  DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!entries) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  bool removed = true;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      removed = ::unlinkat(folder, name.c_str(), 0) == 0 && removed;
      continue;
    }
    ::fchmodat(folder, name.c_str(), 0700, 0);
    const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) {
      removed = RemoveContents(inner) && removed;
      ::close(inner);
    }
    removed = ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 && removed;
  }
  ::closedir(entries);
  return removed;
}

}  // namespace testrunner
