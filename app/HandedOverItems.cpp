#include "app/HandedOverItems.h"

#include <QSet>
#include <algorithm>

int HandedOverItems::Taken(const QStringList& paths) {
  entries_.append({nextTicket_, paths, QList<Fate>(paths.size(), Fate::Waiting), std::nullopt, int(paths.size())});
  return nextTicket_++;
}

HandedOverItems::Entry* HandedOverItems::Find(int ticket) {
  for (Entry& entry : entries_)
    if (entry.ticket == ticket) return &entry;
  return nullptr;
}

void HandedOverItems::Listed(int ticket, int jobsStarted) {
  if (Entry* entry = Find(ticket)) entry->listedAfterJobs = jobsStarted;
}

void HandedOverItems::JobEndedEarly(int jobsStarted, bool listKept) {
  for (Entry& entry : entries_) {
    if (!entry.listedAfterJobs || *entry.listedAfterJobs + 1 != jobsStarted || entry.waiting == 0) continue;
    if (listKept)
      entry.listedAfterJobs = jobsStarted;
    else
      TurnWaiting(entry, Fate::Stranded);
  }
}

void HandedOverItems::TurnWaiting(Entry& entry, Fate fate) {
  entry.stranded += entry.waiting;
  entry.waiting = 0;
  for (Fate& each : entry.fates)
    if (each == Fate::Waiting) each = fate;
}

int HandedOverItems::Turn(Entry& entry, const QList<int>& places, Fate fate) {
  int turned = 0;
  for (const int place : places) {
    if (place < 0 || place >= entry.fates.size() || entry.fates[place] != Fate::Waiting) continue;
    entry.fates[place] = fate;
    --entry.waiting;
    if (fate == Fate::Stranded || fate == Fate::Out) ++entry.stranded;
    ++turned;
  }
  return turned;
}

void HandedOverItems::LetGo(int ticket, const QList<int>& places) {
  Entry* entry = Find(ticket);
  if (!entry) return;
  Turn(*entry, places, Fate::LetGo);
  if (entry->waiting == 0 && entry->stranded == 0)
    entries_.removeIf([ticket](const Entry& entry) { return entry.ticket == ticket; });
}

bool HandedOverItems::Stranded(int ticket, int place) {
  Entry* entry = Find(ticket);
  return entry && Turn(*entry, {place}, Fate::Stranded) == 1;
}

void HandedOverItems::StepRan(int ticket, bool listed, const QList<QStringList>& images) {
  Entry* entry = Find(ticket);
  if (!entry) return;
  entry->images = images;
  entry->images.resize(entry->paths.size());
  entry->inJobList = listed;
  if (!listed) TurnWaiting(*entry, Fate::Out);
}

void HandedOverItems::ListLetGo(int jobsStarted, bool jobRunning) {
  for (Entry& entry : entries_)
    if (entry.inJobList && entry.waiting > 0 && !JobDone(entry, jobsStarted, jobRunning))
      TurnWaiting(entry, Fate::Out);
}

// Items Out wait for a job whose list holds all their images, however many jobs start before it:
// the job list changes only while none runs. Back, they wait for that job as those listed for it
// do (one that ends early keeping the list has them wait for the next); else they stay Out, and
// are named should no job have them.
void HandedOverItems::JobStarted(const QStringList& list, int jobsStarted) {
  std::optional<QSet<QString>> listed;  // made once an item asks: the list may hold 100,000 paths
  for (Entry& entry : entries_) {
    for (qsizetype i = 0; i < entry.fates.size(); ++i) {
      if (entry.fates[i] != Fate::Out) continue;
      if (!listed) listed.emplace(list.begin(), list.end());
      const QStringList& images = entry.images[i];
      if (!images.isEmpty() &&
          std::all_of(images.begin(), images.end(), [&](const QString& path) { return listed->contains(path); })) {
        entry.fates[i] = Fate::Waiting;
        ++entry.waiting;
        --entry.stranded;
        entry.inJobList = true;
        entry.listedAfterJobs = jobsStarted - 1;
      }
    }
  }
}

// Listed during a job, the items wait for its end: the next job started has them, as it has
// those listed with no job running.
bool HandedOverItems::JobDone(const Entry& entry, int jobsStarted, bool jobRunning) {
  if (!entry.listedAfterJobs) return false;
  const int theirJob = *entry.listedAfterJobs + 1;
  return jobsStarted > theirJob || (jobsStarted == theirJob && !jobRunning);
}

QStringList HandedOverItems::Undone(int jobsStarted, bool jobRunning, bool imagesWait) const {
  QStringList undone;
  for (const Entry& entry : entries_) {
    const bool waitingUndone = imagesWait && entry.waiting > 0 && !JobDone(entry, jobsStarted, jobRunning);
    if (!waitingUndone && entry.stranded == 0) continue;
    for (qsizetype i = 0; i < entry.paths.size(); ++i)
      if (entry.fates[i] == Fate::Stranded || entry.fates[i] == Fate::Out ||
          (waitingUndone && entry.fates[i] == Fate::Waiting))
        undone << entry.paths[i];
  }
  return undone;
}

QList<HandedOverItems::Item> HandedOverItems::ForgetDone(int jobsStarted, bool jobRunning) {
  QList<Item> done;
  for (Entry& entry : entries_) {
    if (entry.waiting == 0 || !JobDone(entry, jobsStarted, jobRunning)) continue;
    for (qsizetype i = 0; i < entry.paths.size(); ++i) {
      if (entry.fates[i] != Fate::Waiting) continue;
      entry.fates[i] = Fate::LetGo;
      done.append({entry.ticket, int(i)});
    }
    entry.waiting = 0;
  }
  entries_.removeIf([](const Entry& entry) { return entry.waiting == 0 && entry.stranded == 0; });
  return done;
}

QStringList HandedOverItems::TakeUndone(int jobsStarted, bool jobRunning, bool imagesWait) {
  const QStringList undone = Undone(jobsStarted, jobRunning, imagesWait);
  entries_.clear();
  return undone;
}
