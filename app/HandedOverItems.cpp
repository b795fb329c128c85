#include "app/HandedOverItems.h"

int HandedOverItems::Taken(const QStringList& paths) {
  entries_.append({nextTicket_, paths, std::nullopt});
  return nextTicket_++;
}

void HandedOverItems::Listed(int ticket, int jobsStarted) {
  for (Entry& entry : entries_)
    if (entry.ticket == ticket) entry.listedAfterJobs = jobsStarted;
}

// Listed during a job, the items wait for its end: the next job started has them, as it has
// those listed with no job running.
bool HandedOverItems::Done(const Entry& entry, int jobsStarted, bool jobRunning) {
  if (!entry.listedAfterJobs) return false;
  const int theirJob = *entry.listedAfterJobs + 1;
  return jobsStarted > theirJob || (jobsStarted == theirJob && !jobRunning);
}

QStringList HandedOverItems::Undone(int jobsStarted, bool jobRunning) const {
  QStringList undone;
  for (const Entry& entry : entries_)
    if (!Done(entry, jobsStarted, jobRunning)) undone << entry.paths;
  return undone;
}

void HandedOverItems::ForgetDone(int jobsStarted, bool jobRunning) {
  entries_.removeIf([&](const Entry& entry) { return Done(entry, jobsStarted, jobRunning); });
}

QStringList HandedOverItems::TakeUndone(int jobsStarted, bool jobRunning) {
  const QStringList undone = Undone(jobsStarted, jobRunning);
  entries_.clear();
  return undone;
}
