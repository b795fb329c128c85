#pragma once
// The one rule by which the job list is ordered: after every drop or open-documents event, and by
// the job again as the first thing it does.
#include "intake/JobList.h"
#include <cstdint>
#include <functional>

// FileArrangement 0: by name ascending (ignoring case, then exactly; equal names keep their order),
// whatever DateSorterDesc says. 1: by creation date, 2: by modification date, ascending or, when
// DateSorterDesc is true, descending (DateSorter_A / DateSorter_D). Any other value: unordered.
// yield (optional) lets the event loop run during a long sort, at most every few milliseconds;
// the list is reordered in one step at the end, so the loop never sees it half sorted.
void OrderJobList(JobList& jobs, int32_t FileArrangement, bool DateSorterDesc,
                  const std::function<void()>& yield = {});

// The name order alone.
void SortJobListByName(JobList& jobs, const std::function<void()>& yield = {});
