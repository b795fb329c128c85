#pragma once
// A decode whose picture is no longer wanted gives up at its next step instead of running to its
// end: the thread that reads names, for the reads it makes meanwhile, what tells it so; the
// readers ask between rows and in libjpeg's progress monitor and fail with Reason().
#include <QString>
#include <functional>

namespace decodeinterrupt {

// While it lives, reads on this thread ask `interrupted` (called on this thread).
class Scope {
public:
  explicit Scope(std::function<bool()> interrupted);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

private:
  std::function<bool()> outer_;
};

// Whether the read in progress on this thread is no longer wanted.
bool Interrupted();
inline constexpr const char* kReason = "the reading was stopped";
inline QString Reason() { return QString::fromLatin1(kReason); }

}  // namespace decodeinterrupt
