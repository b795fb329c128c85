#pragma once
// Work a window asks for and shows once it is done (a thumbnail, a preview), on a thread of its own
// below the window's, so the window answers meanwhile. Only the last request counts: asking again
// supersedes what was asked before, whose reading gives up at its next step (decodeinterrupt) and
// whose result is never delivered. So an older result never replaces a newer one.
#include "platform/formats/DecodeInterrupt.h"
#include "platform/gui/AwaitOffThread.h"
#include "platform/gui/Boundary.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class LatestOffThread {
public:
  LatestOffThread() = default;
  // What runs gives up and is waited for; nothing is delivered any more.
  ~LatestOffThread() { ++latest_; }
  LatestOffThread(const LatestOffThread&) = delete;
  LatestOffThread& operator=(const LatestOffThread&) = delete;

  // Runs work() on the thread, then done(its result) on the window thread (inside the event
  // boundary: an exception of either is reported there), unless Start or Cancel is called again
  // before the result arrives. Window thread only.
  template <class R>
  void Start(std::function<R()> work, std::function<void(R)> done);
  // Nothing asked for so far is delivered.
  void Cancel() {
    ++latest_;
    pending_ = false;
  }
  // Whether a result asked for is still to come.
  bool Pending() const { return pending_; }

private:
  std::atomic<uint64_t> latest_{0};  // the request that counts
  bool pending_ = false;             // window thread only
  // Receives the results on the window thread; its results still queued go with it.
  std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
  // Declared last, so it ends first: no result is sent to a receiver that is gone.
  OffThreadWorker worker_{OffThreadWorker::Priority::BelowTheWindow};
};

template <class R>
void LatestOffThread::Start(std::function<R()> work, std::function<void(R)> done) {
  const uint64_t ticket = ++latest_;
  pending_ = true;
  worker_.Post([this, ticket, work = std::move(work), done = std::move(done)] {
    if (latest_ != ticket) return;  // superseded before it began
    std::optional<R> result;
    std::exception_ptr error;
    {
      decodeinterrupt::Scope superseded([this, ticket] { return latest_ != ticket; });
      try {
        result.emplace(work());
      } catch (...) {
        error = std::current_exception();
      }
    }
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, ticket, result, error, done] {
          if (latest_ != ticket) return;
          pending_ = false;
          DeliverEvent([&] {
            if (error) std::rethrow_exception(error);
            done(*result);
          });
        },
        Qt::QueuedConnection);
  });
}
