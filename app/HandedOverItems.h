#pragma once
// The items later starts handed over that the window took, until a job has done them: a program
// that ends otherwise (a signal, a quit) names those still undone, for the starts that handed them
// over have ended believing them taken. An item is done once a job that started after it reached
// the job list has ended having done every image; so a job the end cuts short leaves all of its
// handed items undone, even those it had written: which of them it wrote is not kept, and a start's
// items are named together. A job that ends early (at its set-up, its folder question cancelled;
// at an image it cannot read or write; stopped) does none of them: those it leaves in the job list
// wait for the next job, and those it lets go with the list stay undone, as do those that could no
// longer be taken in when their step came (gone by then). An item whose images leave the job list
// before its job (replaced by a later start's items or a drop, emptied), or never went in (a start
// launched later kept), is done by a job only should they all be in its list when it starts (the
// same file or folder handed over or dropped again, before its own job or a later one): the job
// list is judged by its paths, an item by the images its step found. Items are let go one by one:
// those refused when they were handed over, and those their step found no image in.
#include <QList>
#include <QStringList>
#include <optional>

class HandedOverItems {
public:
  // One item: the ticket of the items taken with it, and its place among them.
  struct Item {
    int ticket;
    int place;
    friend bool operator==(const Item&, const Item&) = default;
    friend size_t qHash(const Item& item, size_t seed = 0) { return qHashMulti(seed, item.ticket, item.place); }
  };

  // Items taken now, on their way into the job list (a message may be up first); their ticket.
  int Taken(const QStringList& paths);
  // The items of `ticket` have been taken in: the job list holds their images, or holds them
  // back for the next job. `jobsStarted`: the jobs started before they were taken in (a job the
  // intake itself started has them). Nothing once the ticket is forgotten.
  void Listed(int ticket, int jobsStarted);
  // The last of `jobsStarted` jobs ends without having done every image: the items it was to do
  // wait for the next job when the job list still holds them (`listKept`), else no job will do them.
  void JobEndedEarly(int jobsStarted, bool listKept);
  // These items of `ticket` wait for no job: refused as they were handed over, or their step found
  // no image in them (an empty folder, a folder of other files), or their start gave up before it
  // heard that they were taken.
  void LetGo(int ticket, const QList<int>& places);
  // The item of `ticket` at `place` could no longer be taken in when its step came (gone by then):
  // no job will do it. Whether it was still waiting for one (not refused, say).
  bool Stranded(int ticket, int place);
  // The step of `ticket` has looked at its items, and let go those that gave no image: `images`,
  // by place, the paths of those each of them gave, which went into the job list (`listed`) or not.
  void StepRan(int ticket, bool listed, const QList<QStringList>& images);
  // The job list let its images go with no job (others took their place, or none): the items in
  // it that no job has done, once `jobsStarted` jobs have started, wait for nothing but their
  // images to be back when their job starts.
  void ListLetGo(int jobsStarted, bool jobRunning);
  // The job `jobsStarted` starts on the job list `list` (its paths): the items whose images left
  // the list, or never went in, are done by it when their images are all in the list; else they
  // wait for a later job that holds them all.
  void JobStarted(const QStringList& list, int jobsStarted);
  // The items not yet done, in the order they were handed over, once `jobsStarted` jobs have
  // started and the last of them still runs (`jobRunning`) or not. Without images waiting
  // (`imagesWait` false: none in the job list or on their way in), only those no job will do: the
  // others gave no image.
  QStringList Undone(int jobsStarted, bool jobRunning, bool imagesWait = true) const;
  // Lets go of the items done by now; which they were.
  QList<Item> ForgetDone(int jobsStarted, bool jobRunning);
  // Undone, and lets go of every item: they are named once.
  QStringList TakeUndone(int jobsStarted, bool jobRunning, bool imagesWait = true);

private:
  enum class Fate : unsigned char {
    Waiting,    // for the job that has it
    Out,        // its images are not in the job list: done by a job that starts with them all
    Stranded,   // no job will do it: let go with a job list, or not to be had when its step came
    LetGo,      // waits for nothing: refused, or it gave no image
  };
  struct Entry {
    int ticket;
    QStringList paths;
    QList<Fate> fates;                   // one for each path
    std::optional<int> listedAfterJobs;  // the jobs started when they were listed
    int waiting;                         // of the fates, those Waiting
    int stranded = 0;                    // and those Out or Stranded: undone whatever waits
    bool inJobList = false;              // the images of those Waiting are in the job list
    QList<QStringList> images = {};      // by place, those its step found (once it ran)
  };
  static bool JobDone(const Entry& entry, int jobsStarted, bool jobRunning);
  // Each item of the entry at `places` that is waiting comes to `fate`; how many did.
  static int Turn(Entry& entry, const QList<int>& places, Fate fate);
  // Each item of the entry that is waiting comes to `fate` (Out or Stranded).
  static void TurnWaiting(Entry& entry, Fate fate);
  Entry* Find(int ticket);

  QList<Entry> entries_;
  int nextTicket_ = 0;
};
