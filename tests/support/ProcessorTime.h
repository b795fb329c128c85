#pragma once
// The processor time this process has spent, all its threads together: what a bound on the cost
// of a piece of work measures. The clock on the wall counts also the time a loaded machine gives
// to others: a scan of 10,000 files took 7.3 s of it beside 48 busy loops, 0.2 s idle.
#include <ctime>

namespace testsupport {

inline double ProcessorSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace testsupport
