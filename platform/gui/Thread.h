#pragma once
// The job thread, cooperative as the framework's threads were: a fiber on the GUI thread. Run()
// schedules it; it runs until it yields (Yield, Sleep), and the event loop resumes it after the
// events that are pending by then. Only the fiber or the event loop runs at any moment, so the
// job and the windows share their data without locks. A modal dialog shown by the job runs its
// event loop on the fiber's stack; yields are ignored while it is open, and the fiber is never
// resumed while it runs.
#include <functional>
#include <memory>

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
  // Ends the job at its next yield or Await (or now, when it is waiting at one) by unwinding its
  // stack.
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

  // The one way the job waits for work done elsewhere: returns once ready() holds. ready() is
  // tested now and again each time the job is woken (by a waker, or by Wake); nothing polls. On
  // the fiber the event loop runs meanwhile; elsewhere (the main stack, or inside a nested event
  // loop of the fiber) the calling thread blocks until a waker is called.
  static void Await(const std::function<bool()>& ready);
  // A function any thread may call, any number of times, to make the waiter of Await test its
  // condition again: the running job's when called on the fiber, else a waiter off the fiber.
  // Calling it after the job or its thread object is gone does nothing.
  static std::function<void()> Waker();
  // Makes the job test its Await condition again (GUI thread; e.g. after a stop was requested).
  void Wake();

  // Whether the fiber can be suspended here (it is executing and holds no nested event loop).
  static bool CanYield();

protected:
  // The job itself.
  virtual void Event_Run() = 0;

private:
  struct Fiber;
  struct Signal;
  friend struct Fiber;
  friend class NestedLoopScope;
  void Resume();
  void Schedule(int delayMs);
  void SuspendHere(int delayMs);  // delayMs < 0: until woken
  void Finish();
  static const std::shared_ptr<Signal>& OffFiberSignal();

  std::unique_ptr<Fiber> fiber_;
  std::unique_ptr<QTimer> wakeUp_;
  std::shared_ptr<Signal> signal_;
  bool running_ = false;
  bool killRequested_ = false;
  bool awaiting_ = false;
};
