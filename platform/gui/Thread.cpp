#include "platform/gui/Thread.h"

#include "platform/Exceptions.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/FiberStacks.h"
#include "platform/gui/NestedLoop.h"

#include <QCoreApplication>
#include <QTimer>
#include <boost/context/fiber.hpp>
#include <condition_variable>
#include <mutex>

namespace ctx = boost::context;

namespace {

// Qt's dialogs nest deeply; the framework's threads had generous stacks too.
constexpr std::size_t kFiberStackBytes = 8 * 1024 * 1024;

// Thrown from a yield point of a killed job; unwinds its stack, caught where the fiber began.
struct KillUnwind {};

Thread* current = nullptr;

}  // namespace

// What a waker reaches: a count of wake-ups for a waiter that blocks, and the thread whose fiber
// is resumed (GUI thread only; cleared when the thread object goes).
struct Thread::Signal {
  std::mutex mutex;
  std::condition_variable woken;
  uint64_t wakeUps = 0;
  Thread* thread = nullptr;

  void Notify() {
    {
      std::lock_guard lock(mutex);
      ++wakeUps;
    }
    woken.notify_all();
  }
};

// Wakes waiters off any fiber (a job run on the main stack, as tools and tests run it).
const std::shared_ptr<Thread::Signal>& Thread::OffFiberSignal() {
  static const auto signal = std::make_shared<Signal>();
  return signal;
}

struct Thread::Fiber {
  ctx::fiber self;    // the job's continuation while it is suspended
  ctx::fiber caller;  // whoever resumed it, while it executes
  fiberstacks::StackBounds stack;        // the fiber's own
  fiberstacks::StackBounds callerStack;  // the one it was resumed from
  bool active = false;
  int nestedLoops = 0;
  std::exception_ptr error;
};

Thread::Thread() : wakeUp_(std::make_unique<QTimer>()), signal_(std::make_shared<Signal>()) {
  signal_->thread = this;
  wakeUp_->setSingleShot(true);
  wakeUp_->setTimerType(Qt::PreciseTimer);  // a coarse timer may wake a Sleep up to 5% early
  QObject::connect(wakeUp_.get(), &QTimer::timeout, [this] { Resume(); });
}

Thread::~Thread() {
  signal_->thread = nullptr;
  Finished = nullptr;  // whoever listens may already be gone
  wakeUp_->stop();
  if (running_ && fiber_ && !fiber_->active) {
    killRequested_ = true;
    Resume();
  }
}

void Thread::Run() {
  if (running_) throw ThreadAlreadyRunningException();
  running_ = true;
  killRequested_ = false;
  fiber_ = std::make_unique<Fiber>();
  fiber_->self = ctx::fiber(std::allocator_arg, fiberstacks::RecordedStack(kFiberStackBytes, fiber_->stack),
                            [this](ctx::fiber&& caller) {
                              fiberstacks::Switch().Arrived(&fiber_->callerStack);
                              fiber_->caller = std::move(caller);
                              try {
                                if (!killRequested_) Event_Run();
                              } catch (const KillUnwind&) {
                              } catch (const ctx::detail::forced_unwind&) {
                                throw;
                              } catch (...) {
                                fiber_->error = std::current_exception();
                              }
                              fiberstacks::Switch().Leave(fiber_->callerStack, true);
                              return std::move(fiber_->caller);
                            });
  Schedule(0);
}

int Thread::State() const { return running_ ? Running : NotRunning; }

void Thread::Kill() {
  if (!running_) return;
  killRequested_ = true;
  // Executing (the job kills itself, or a handler inside its modal dialog does): it ends at its
  // next yield. Suspended: unwind it now.
  if (fiber_->active) return;
  wakeUp_->stop();
  Resume();
}

Thread* Thread::Current() { return current; }

bool Thread::CanYield() { return current && current->fiber_ && current->fiber_->nestedLoops == 0; }

void Thread::Yield() {
  if (CanYield()) current->SuspendHere(0);
}

void Thread::Sleep(int milliseconds) {
  if (CanYield()) current->SuspendHere(milliseconds < 0 ? 0 : milliseconds);
}

void Thread::Await(const std::function<bool()>& ready) {
  if (CanYield()) {
    Thread* const thread = current;
    // A killed job waits for nothing more, even what is ready: it ends here.
    if (thread->killRequested_) throw KillUnwind();
    while (!ready()) {
      thread->awaiting_ = true;
      try {
        thread->SuspendHere(-1);
      } catch (...) {
        thread->awaiting_ = false;
        throw;
      }
      thread->awaiting_ = false;
    }
    return;
  }
  Signal& signal = current ? *current->signal_ : *OffFiberSignal();
  std::unique_lock lock(signal.mutex);
  for (;;) {
    const uint64_t seen = signal.wakeUps;
    lock.unlock();
    if (ready()) return;
    lock.lock();
    signal.woken.wait(lock, [&] { return signal.wakeUps != seen; });
  }
}

std::function<void()> Thread::Waker() {
  std::shared_ptr<Signal> signal = current ? current->signal_ : OffFiberSignal();
  return [signal] {
    signal->Notify();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // The fiber is resumed on the GUI thread, after it has suspended itself.
      QMetaObject::invokeMethod(
          app, [signal] {
            if (signal->thread) signal->thread->Wake();
          },
          Qt::QueuedConnection);
    }
  };
}

void Thread::Wake() {
  signal_->Notify();
  if (awaiting_ && fiber_ && !fiber_->active) Schedule(0);
}

void Thread::Schedule(int delayMs) { wakeUp_->start(delayMs); }

void Thread::SuspendHere(int delayMs) {
  if (killRequested_) throw KillUnwind();
  Fiber* fiber = fiber_.get();
  if (delayMs >= 0) Schedule(delayMs);
  fiberstacks::Switch back;
  back.Leave(fiber->callerStack);
  fiber->caller = std::move(fiber->caller).resume();
  back.Arrived(&fiber->callerStack);
  if (killRequested_) throw KillUnwind();
}

void Thread::Resume() {
  if (!fiber_ || fiber_->active || !fiber_->self) return;
  Thread* const previous = current;
  current = this;
  fiber_->active = true;
  fiberstacks::Switch in;
  in.Leave(fiber_->stack);
  fiber_->self = std::move(fiber_->self).resume();
  in.Arrived();
  fiber_->active = false;
  current = previous;
  if (!fiber_->self) Finish();
}

void Thread::Finish() {
  std::exception_ptr error = fiber_->error;
  fiber_.reset();
  wakeUp_->stop();
  running_ = false;
  killRequested_ = false;
  if (error) ReportUnhandledException(error);
  if (Finished) Finished();
}

NestedLoopScope::NestedLoopScope() : fiberThread_(current) {
  if (fiberThread_ && fiberThread_->fiber_) ++fiberThread_->fiber_->nestedLoops;
}

NestedLoopScope::~NestedLoopScope() {
  if (fiberThread_ && fiberThread_->fiber_) --fiberThread_->fiber_->nestedLoops;
}
