#pragma once
// The job thread, cooperative as the framework's threads were: a fiber on the GUI thread. Run()
// schedules it; it runs until it yields (Yield, Sleep), and the event loop resumes it after the
// events that are pending by then. Only the fiber or the event loop runs at any moment, so the
// job and the windows share their data without locks. A modal dialog shown by the job runs its
// event loop on the fiber's stack; yields are ignored while it is open, and the fiber is never
// resumed while it runs.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>

class QTimer;

class Thread {
public:
  enum ThreadState { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

  Thread();
  virtual ~Thread();  // kills a job that is still running (its stack unwinds)
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the job at the next turn of the event loop. Raises ThreadAlreadyRunningException while
  // it runs.
  void Run();
  // Running (also while suspended at a yield) or NotRunning.
  int State() const;
  // Ends the job at its next yield (or now, when it is waiting at one) by unwinding its stack.
  void Kill();

  // Runs on the main stack each time the job has ended, whichever way it ended (returned, killed,
  // or failed); not when the thread object itself is destroyed.
  std::function<void()> Finished;

  // Hands control back to the event loop; outside the fiber it does nothing.
  static void Yield();
  // Yields and resumes no earlier than `milliseconds` later.
  static void Sleep(int milliseconds);
  // The thread whose fiber is executing, or nullptr on the main stack.
  static Thread* Current();

  // Runs `work` on a worker thread while the fiber keeps yielding, and returns its result (or
  // rethrows its exception). Outside the fiber it simply calls `work`. `work` must not touch widgets.
  template <class F>
  static auto RunOffThread(F work) -> std::invoke_result_t<F>;

  // Whether the fiber can be suspended here (it is executing and holds no nested event loop).
  static bool CanYield();

protected:
  // The job itself.
  virtual void Event_Run() = 0;

private:
  struct Fiber;
  friend struct Fiber;
  friend class NestedLoopScope;
  void Resume();
  void Schedule(int delayMs);
  void SuspendHere(int delayMs);
  void Finish();

  std::unique_ptr<Fiber> fiber_;
  std::unique_ptr<QTimer> wakeUp_;
  bool running_ = false;
  bool killRequested_ = false;
};

template <class F>
auto Thread::RunOffThread(F work) -> std::invoke_result_t<F> {
  if (!CanYield()) return work();
  std::packaged_task<std::invoke_result_t<F>()> task(std::move(work));
  auto result = task.get_future();
  std::thread worker(std::move(task));
  struct Joiner {  // a kill unwinds through here: wait for the worker before its data goes
    std::thread& worker;
    ~Joiner() {
      if (worker.joinable()) worker.join();
    }
  } joiner{worker};
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) Sleep(2);
  worker.join();
  return result.get();
}
