#pragma once
// The processor time this process has spent, all its threads together: what the cost of a piece
// of work is measured in. The clock on the wall counts also the time a loaded machine gives to
// others: a scan of 10,000 files took 7.3 s of it beside 48 busy loops, 0.2 s idle.
//
// A test bounds no cost on its own, which a slower machine exceeds (a 12-megapixel reduction
// bound to 400 ms took 645 ms under the sanitizers on a 2 GHz Xeon): it sets the cost beside a
// reference measured in the same run, on the same machine under the same load (the same work done
// by a library, or what the work cannot do without), and bounds the ratio far below what the
// fault it catches costs.
#include "platform/Sanitizers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace testsupport {

inline double ProcessorSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The least processor time of `runs` runs of `work`: page faults on fresh memory, or another
// process taking the cache, only lengthen a run.
template <typename Work>
double LeastProcessorSeconds(int runs, Work&& work) {
  double least = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    const double start = ProcessorSeconds();
    work();
    least = std::min(least, ProcessorSeconds() - start);
  }
  return least;
}

// Holds when `seconds` is at most `times` the reference's `referenceSeconds`, and says both (also
// on standard output). Under the sanitizers our code pays for its checks and a library's does not
// (a 12-megapixel reduction costs 3 times Qt's scaling there, 0.7 to 1.3 times as the program
// ships): the ratio is only said.
inline testing::AssertionResult AtMostTimesTheReference(double seconds, double referenceSeconds, double times) {
  char figures[160];
  std::snprintf(figures, sizeof figures, "%.1f ms of processor time, %.2f times the reference's %.1f ms (at most %g)",
                seconds * 1e3, seconds / referenceSeconds, referenceSeconds * 1e3, times);
  std::printf("%s\n", figures);
#ifdef PELBRIX_ASAN
  return testing::AssertionSuccess() << figures;
#else
  if (seconds <= times * referenceSeconds) return testing::AssertionSuccess() << figures;
  return testing::AssertionFailure() << figures;
#endif
}

}  // namespace testsupport
