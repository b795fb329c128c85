#include "app/HandedOverItems.h"

int HandedOverItems::Taken(const QStringList& paths) {
  entries_.append({nextTicket_, paths, std::nullopt});
  return nextTicket_++;
}

void HandedOverItems::Listed(int ticket, int jobsStarted) {
  for (Entry& entry : entries_)
    if (entry.ticket == ticket) entry.listedAfterJobs = jobsStarted;
}

void HandedOverItems::JobEndedAtSetUp(int jobsStarted, bool listKept) {
  for (Entry& entry : entries_) {
    if (!entry.listedAfterJobs || *entry.listedAfterJobs + 1 != jobsStarted) continue;
    if (listKept)
      entry.listedAfterJobs = jobsStarted;
    else
      entry.letGo = true;
  }
}

void HandedOverItems::Forget(int ticket) {
  entries_.removeIf([ticket](const Entry& entry) { return entry.ticket == ticket; });
}

// Listed during a job, the items wait for its end: the next job started has them, as it has
// those listed with no job running.
bool HandedOverItems::Done(const Entry& entry, int jobsStarted, bool jobRunning) {
  if (!entry.listedAfterJobs || entry.letGo) return false;
  const int theirJob = *entry.listedAfterJobs + 1;
  return jobsStarted > theirJob || (jobsStarted == theirJob && !jobRunning);
}

QStringList HandedOverItems::Undone(int jobsStarted, bool jobRunning, bool imagesWait) const {
  QStringList undone;
  for (const Entry& entry : entries_)
    if (!Done(entry, jobsStarted, jobRunning) && (imagesWait || entry.letGo)) undone << entry.paths;
  return undone;
}

QList<int> HandedOverItems::ForgetDone(int jobsStarted, bool jobRunning) {
  QList<int> done;
  entries_.removeIf([&](const Entry& entry) {
    if (!Done(entry, jobsStarted, jobRunning)) return false;
    done << entry.ticket;
    return true;
  });
  return done;
}

QStringList HandedOverItems::TakeUndone(int jobsStarted, bool jobRunning, bool imagesWait) {
  const QStringList undone = Undone(jobsStarted, jobRunning, imagesWait);
  entries_.clear();
  return undone;
}
