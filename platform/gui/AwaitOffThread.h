#pragma once
// Work the job waits for without holding up the window: a file written, memory given back.
#include "platform/gui/Thread.h"

#include <future>
#include <thread>
#include <type_traits>

// Runs `work` on a thread of its own while the job waits for it (the window goes on meanwhile);
// returns its result or rethrows its exception.
template <class F>
auto AwaitOffThread(F work) -> std::invoke_result_t<F> {
  std::packaged_task<std::invoke_result_t<F>()> task(std::move(work));
  auto result = task.get_future();
  std::thread worker([&task, wake = Thread::Waker()] {
    task();
    wake();
  });
  struct Joiner {  // a job that is killed unwinds through here: the worker ends first
    std::thread& worker;
    ~Joiner() { worker.join(); }
  } joiner{worker};
  Thread::Await([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return result.get();
}
