#pragma once
// Little CMS for bytes from outside: every profile is read and every transform built in a context
// of its own, whose allocations are counted against a budget (a profile of a few hundred bytes
// may declare tables of gigabytes, which Little CMS allocates before it reads them) and whose
// errors are kept quiet (a profile that cannot be used counts as none; nothing is printed).
#include <lcms2.h>

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <memory>

namespace colour {

// The most one context may hold: the profile's copy (16 MB at most, as the readers keep them),
// its tables and those of the transforms built from it; the largest profile of Debian's
// icc-profiles-free and Ghostscript's packages takes under 4 MB of tables.
inline constexpr int64_t kMaxContextBytes = int64_t(64) << 20;

class Context {
public:
  explicit Context(int64_t maxBytes = kMaxContextBytes);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Null when the context itself could not be made.
  cmsContext get() const { return context_; }
  // What the context holds now, in bytes.
  int64_t HeldBytes() const { return budget_->held.load(std::memory_order_relaxed); }

  // Handles of profiles and transforms that close themselves.
  struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
  };
  struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
  };
  using Profile = std::unique_ptr<void, ProfileCloser>;
  using Transform = std::unique_ptr<void, TransformDeleter>;

  // The profile in `bytes`, or null when Little CMS cannot read it within the budget.
  Profile Open(const QByteArray& bytes) const;

  struct Budget {
    std::atomic<int64_t> held{0};
    int64_t limit = 0;
  };

private:
  std::unique_ptr<Budget> budget_;  // outlives the context, which frees through it last
  cmsContext context_ = nullptr;
};

}  // namespace colour
