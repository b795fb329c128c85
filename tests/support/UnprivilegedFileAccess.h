#pragma once
// File access as another user (nobody), for this thread only: root reads every folder, so a test
// of a folder that may not be read or entered looks at it as nobody. Other threads go on as they
// were. A test user that is not root is refused the switch and stays itself, the owner of what
// the test made.
#include <sys/fsuid.h>

namespace testsupport {

class UnprivilegedFileAccess {
public:
  UnprivilegedFileAccess() : previous_(setfsuid(65534)) {}
  ~UnprivilegedFileAccess() { setfsuid(previous_); }
  UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
  UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
  int previous_;
};

}  // namespace testsupport
