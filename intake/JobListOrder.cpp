#include "intake/JobListOrder.h"

#include "intake/DateSorter.h"
#include "intake/Permutation.h"
#include "intake/Yielder.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The clock is looked at once per this many comparisons: at every one it would cost the sort as
// much again.
constexpr int kComparisonsPerYieldCheck = 64;

}  // namespace

void SortJobListByName(JobList& jobs, const std::function<void()>& yield) {
  if (!jobs.Parallel()) return;
  // The names as they are now: the event loop, let run during the sort, finds the list unchanged.
  const QList<QString> names = jobs.DateiNameListeArray;
  Yielder letRun(yield);
  int comparisons = 0;
  std::vector<int> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (++comparisons % kComparisonsPerYieldCheck == 0) letRun();
    const int c = TextCompare(names.at(a), names.at(b));
    return c != 0 ? c < 0 : TextCompareB(names.at(a), names.at(b)) < 0;
  });
  // Reordered in one step, and only a list that still has its length.
  if (!jobs.Parallel() || jobs.DateiNameListeArray.size() != names.size()) return;
  ApplyOrder(jobs.DateiNameListeArray, order);
  ApplyOrder(jobs.DateiPfadListeArray, order);
  ApplyOrder(jobs.DateiDateCListeArray, order);
  ApplyOrder(jobs.DateiDateMListeArray, order);
}

void OrderJobList(JobList& jobs, int32_t FileArrangement, bool DateSorterDesc,
                  const std::function<void()>& yield) {
  auto sorter = DateSorterDesc ? DateSorter_D : DateSorter_A;
  switch (FileArrangement) {
    case 0:
      SortJobListByName(jobs, yield);
      break;
    case 1:
      sorter(jobs.DateiDateCListeArray, jobs.DateiNameListeArray, jobs.DateiPfadListeArray,
             jobs.DateiDateMListeArray, yield);
      break;
    case 2:
      sorter(jobs.DateiDateMListeArray, jobs.DateiNameListeArray, jobs.DateiPfadListeArray,
             jobs.DateiDateCListeArray, yield);
      break;
    default:
      break;
  }
}
