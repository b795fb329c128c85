#pragma once
// Work the job waits for without holding up the window: files written, memory given back.
#include "platform/gui/Thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <sys/resource.h>

// Lowers the calling thread below the window's thread, which must answer the user at once with
// every core busy. Linux keeps the niceness per thread.
inline void RunBelowTheWindow() { setpriority(PRIO_PROCESS, id_t(gettid()), 10); }

// A thread of its own, started with the first piece of work and kept until the object goes, that
// runs the pieces it is given one after another while the job waits for each (the window goes on
// meanwhile). Starting a thread for every file written cost the window 0.1 ms a file.
class OffThreadWorker {
public:
  enum class Priority { AsTheWindow, BelowTheWindow };
  explicit OffThreadWorker(Priority priority = Priority::AsTheWindow) : priority_(priority) {}
  // Ends the thread once the pieces given have run.
  ~OffThreadWorker();
  OffThreadWorker(const OffThreadWorker&) = delete;
  OffThreadWorker& operator=(const OffThreadWorker&) = delete;

  // Runs `work` on the thread; returns its result or rethrows its exception.
  template <class F>
  auto Await(F work) -> std::invoke_result_t<F>;
  // Runs `piece` on the thread after the pieces given before; nothing waits for it.
  void Post(std::function<void()> piece);

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable given_;
  std::deque<std::function<void()>> pieces_;
  bool ending_ = false;
  Priority priority_;
  std::thread thread_;
};

template <class F>
auto OffThreadWorker::Await(F work) -> std::invoke_result_t<F> {
  // The task is the piece's own, so nothing of it stays on the waiter's stack once it is done.
  auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(work));
  auto result = task->get_future();
  Post([task, wake = Thread::Waker()] {
    (*task)();
    wake();
  });
  // A job that is killed unwinds through here: its work, which may use its stack, ends first.
  struct Finisher {
    std::future<std::invoke_result_t<F>>& pending;
    ~Finisher() {
      if (pending.valid()) pending.wait();
    }
  } finisher{result};
  Thread::Await([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return result.get();
}

inline OffThreadWorker::~OffThreadWorker() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  given_.notify_one();
  if (thread_.joinable()) thread_.join();
}

inline void OffThreadWorker::Post(std::function<void()> piece) {
  {
    std::lock_guard lock(mutex_);
    // The thread first: when it cannot be started (std::system_error), no piece is left queued
    // holding references into the waiter's frame, which unwinds, for a later thread to run.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    pieces_.push_back(std::move(piece));
  }
  given_.notify_one();
}

inline void OffThreadWorker::Run() {
  if (priority_ == Priority::BelowTheWindow) RunBelowTheWindow();
  std::unique_lock lock(mutex_);
  for (;;) {
    given_.wait(lock, [this] { return ending_ || !pieces_.empty(); });
    if (pieces_.empty()) return;
    std::function<void()> piece = std::move(pieces_.front());
    pieces_.pop_front();
    lock.unlock();
    piece();
    piece = nullptr;  // its task goes on this thread, before the next piece
    lock.lock();
  }
}

// Runs `work` on a thread started for it alone while the job waits for it; returns its result or
// rethrows its exception.
template <class F>
auto AwaitOffThread(F work) -> std::invoke_result_t<F> {
  return OffThreadWorker().Await(std::move(work));
}
