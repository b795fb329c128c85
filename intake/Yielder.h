#pragma once
// Lets the event loop run now and then during a long loop, at most once per interval, so that a
// loop over many items neither freezes the window nor spends its time in the event loop.
#include <QElapsedTimer>
#include <functional>
#include <utility>

class Yielder {
public:
  // An empty yield function makes every call a no-op. An interval of 0 yields at every call.
  explicit Yielder(std::function<void()> yield, int intervalMs = kDefaultIntervalMs)
      : yield_(std::move(yield)), intervalMs_(intervalMs) {
    clock_.start();
  }

  // Yields when the interval has passed since the last yield (or since construction).
  void operator()() {
    if (!yield_ || clock_.elapsed() < intervalMs_) return;
    yield_();
    clock_.restart();
  }

  static constexpr int kDefaultIntervalMs = 10;

private:
  std::function<void()> yield_;
  int intervalMs_;
  QElapsedTimer clock_;
};
