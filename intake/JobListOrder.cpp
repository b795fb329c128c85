#include "intake/JobListOrder.h"

#include "intake/DateSorter.h"
#include "intake/Permutation.h"
#include "platform/Text.h"

#include <algorithm>
#include <numeric>
#include <vector>

void SortJobListByName(JobList& jobs) {
  if (!jobs.Parallel()) return;
  const QList<QString>& names = jobs.DateiNameListeArray;
  std::vector<int> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = TextCompare(names.at(a), names.at(b));
    return c != 0 ? c < 0 : TextCompareB(names.at(a), names.at(b)) < 0;
  });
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
      SortJobListByName(jobs);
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
