#pragma once
// The items later starts handed over that the window took, until a job has done them: a program
// that ends otherwise (a signal, a quit) names those still undone, for the starts that handed them
// over have ended believing them taken. An item is done once a job that started after it reached
// the job list has ended (any way but by that end: a job that ends early tells its own problems);
// so a job the end cuts short leaves all of its handed items undone, even those it had written:
// which of them it wrote is not kept, and a start's items are named together. A job that ends at
// its set-up, before its images (its folder question cancelled), does none of them: those it
// leaves in the job list wait for the next job, and those it lets go with the list stay undone.
#include <QList>
#include <QStringList>
#include <optional>

class HandedOverItems {
public:
  // Items taken now, on their way into the job list (a message may be up first); their ticket.
  int Taken(const QStringList& paths);
  // The items of `ticket` have been taken in: the job list holds their images, or holds them
  // back for the next job. `jobsStarted`: the jobs started before they were taken in (a job the
  // intake itself started has them). Nothing once the ticket is forgotten.
  void Listed(int ticket, int jobsStarted);
  // The last of `jobsStarted` jobs ended at its set-up: the items it was to do wait for the next
  // job when the job list still holds them (`listKept`), else they were let go with it.
  void JobEndedAtSetUp(int jobsStarted, bool listKept);
  // The items of `ticket` wait for no job: their start gave up before it heard that they were
  // taken, or they gave no image.
  void Forget(int ticket);
  // The items not yet done, in the order they were handed over, once `jobsStarted` jobs have
  // started and the last of them still runs (`jobRunning`) or not. Without images waiting
  // (`imagesWait` false: none in the job list or on their way in), only those let go with a job
  // list: the others gave no image.
  QStringList Undone(int jobsStarted, bool jobRunning, bool imagesWait = true) const;
  // Lets go of the items done by now; their tickets.
  QList<int> ForgetDone(int jobsStarted, bool jobRunning);
  // Undone, and lets go of every item: they are named once.
  QStringList TakeUndone(int jobsStarted, bool jobRunning, bool imagesWait = true);

private:
  struct Entry {
    int ticket;
    QStringList paths;
    std::optional<int> listedAfterJobs;  // the jobs started when they were listed
    bool letGo = false;                  // with the job list, by a job that ended at its set-up
  };
  static bool Done(const Entry& entry, int jobsStarted, bool jobRunning);

  QList<Entry> entries_;
  int nextTicket_ = 0;
};
