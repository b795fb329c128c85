#pragma once
// How the workers that prepared a job's images spent its time, for the benchmark's figures.
#include <cstdint>

namespace engine {

struct WorkerFigures {
  int workers = 0;
  double seconds = 0;      // from the workers' start to their end
  double busySeconds = 0;  // summed over the workers: judging and drawing images
  double cpuSeconds = 0;   // the workers' processor time
  int64_t peakCountedBytes = 0;  // the most the memory budget counted at once
};

}  // namespace engine
