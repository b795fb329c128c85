#pragma once
// The pixel work of a job's images, done ahead on a pool of worker threads while the job shows,
// asks about and writes the images in order. Each image is judged by its header (in job order,
// one at a time, since a size may pass on from one image to the next), then drawn and encoded
// by whichever worker is free. Images are drawn in job order as far as a memory budget allows:
// the decoded pixels and output pictures of the images in work, the results waiting for the job,
// the output the job holds and the part of the image watermark made never exceed it together,
// except that one image larger than the budget is drawn alone (MemoryBudget). Results waiting
// never keep the image the job waits for from being drawn: they are given back where it needs
// their room, and drawn again after it. A file found changed when it is drawn is judged afresh.
// Nothing here depends on how many workers there are or when they run, so the job's results are
// the same with one worker or many.
#include "engine/ImagePreparation.h"
#include "engine/WorkerFigures.h"

#include <QSize>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ImageLookahead {
public:
  struct Options {
    int workers = 1;
    int64_t memoryBudget = int64_t(512) << 20;
    // Called from any thread whenever an image moves on to its next stage.
    std::function<void()> wake;
  };
  // Where an image stands: its header not yet judged, its pixels being drawn, or ready for the job
  // (drawn, skipped by the limit filter, or unreadable).
  enum class Stage : uint8_t { Reading, Drawing, Ready };

  // One worker per core the process may run on; they run below the window's priority.
  static int DefaultWorkerCount();

  // Starts the workers on the first images.
  ImageLookahead(QStringList paths, PreparationSettings settings, Options options);
  // Finish().
  ~ImageLookahead();
  ImageLookahead(const ImageLookahead&) = delete;
  ImageLookahead& operator=(const ImageLookahead&) = delete;

  Stage StageOf(int index) const;
  // The header of an image from its Drawing stage on.
  ImageInfo InfoOf(int index) const;
  // The ready image at index. Images are taken in increasing order; taking one tells that the
  // job is done with every image before it, so the work moves on. Its output picture and JPEG stay
  // counted in the budget until the last reference to the picture goes (the job's, and the
  // window's it hands the picture to): the job lets go of them before it waits for the next image.
  PreparedImage Take(int index);

  // While paused no worker begins an image; work in progress ends with its image.
  void SetPaused(bool paused);
  // Drops everything prepared from index on and prepares it again: the job has written over one
  // of its sources. storedSize: the target size the job has stored by now.
  void Discard(int index, QSize storedSize);
  // Stops all work and waits (Thread::Await) for the workers to end; nothing prepared is kept. A
  // decode in progress stops at its next row (DecodeInterrupt.h).
  void Finish();

  // Bytes counted against the budget right now, with the output the job holds.
  int64_t MemoryInUse() const;
  // The most that was counted at once.
  int64_t PeakMemoryInUse() const;
  int Workers() const { return int(workers_.size()); }
  // How the workers spent their time; complete once they have ended (Finish).
  WorkerFigures Figures() const;

private:
  struct Entry {
    enum State { Unjudged, Judging, Judged, Drawing, Done } state = Unjudged;
    PreparedImage image;
    int64_t need = 0;     // bytes its drawing takes, as judged (or found when drawn)
    int64_t counted = 0;  // bytes counted for it: while drawn, then while waiting for the job
    int64_t work = 0;     // how long its drawing takes, roughly (DrawingWork)
    int readmissions = 0; // times its drawing found the file needing more, or changed
    QSize storedBefore;   // the target size stored before it, which it was judged with
  };

  void Work();
  // The entries kept: from first_ (the first image the job has not taken, or one still in work
  // before it) to nextToJudge_. Lock held.
  bool Holds(int index) const { return index >= first_ && index < first_ + int(entries_.size()); }
  Entry& EntryAt(int index) { return entries_[size_t(index - first_)]; }
  const Entry& EntryAt(int index) const { return entries_[size_t(index - first_)]; }
  void Draw(std::unique_lock<std::mutex>& lock, int index);
  void Judge(std::unique_lock<std::mutex>& lock);
  // Finish; letTheWindowRun: wait in Thread::Await, else block (a job being unwound).
  void Stop(bool letTheWindowRun);
  // The next entry a worker may draw, admitted against the budget; -1: none. Lock held.
  int AdmitNext();
  int BeginDrawing(int index);  // lock held; returns index
  // Gives back at least `bytes` of the results waiting for the job, the last in job order first:
  // they are drawn again later. Lock held.
  void GiveBack(int64_t bytes);
  // The drawing of `index` found its file changed since it was judged, and `afresh` is its
  // judgement now: the image waits to be drawn by it (or is ready, skipped or refused by it).
  // False where the images judged after it started from the size it stored then, and theirs follow
  // from that. Lock held.
  bool JudgedAfresh(int index, PreparedImage afresh);
  SizeSettings SizeWith(QSize stored) const;
  // What the image watermark holds for every output, as its stamping left it.
  int64_t StampHeldBytes();
  bool MayJudge() const;  // lock held
  void Publish(int index);    // lock held: the entry's stage for StageOf
  // The output picture as handed to the job: the same picture, its memory and its JPEG's counted
  // in the budget until the last reference to it goes.
  PicturePtr CountedUntilLetGo(PicturePtr picture, int64_t bytes) const;
  void Notify();

  const QStringList paths_;
  const PreparationSettings settings_;
  const Options options_;
  const int workerCount_;  // set before the workers start, unlike workers_
  const int window_;       // images judged ahead of the job at most

  // What the lookahead shares with the outputs it hands to the job, which may outlive it: the
  // budget counts each of them until the job lets go of it, and wakes the workers then.
  struct Shared {
    explicit Shared(int64_t limit) : budget(limit) {}
    std::mutex mutex;
    std::condition_variable workAvailable;
    MemoryBudget budget;  // the lock held
  };
  const std::shared_ptr<Shared> shared_;
  std::mutex& mutex_;
  std::condition_variable& workAvailable_;
  MemoryBudget& budget_;
  // Only the images that may be judged ahead of the job, not the whole job's: an entry (330
  // bytes) for each image of a million-image job would be 330 MB, made on the window thread as
  // the job starts.
  std::deque<Entry> entries_;
  int first_ = 0;  // the image of entries_.front()
  // Each entry's Stage, for StageOf; Reading (0) at first.
  std::unique_ptr<std::atomic<uint8_t>[]> stages_;
  std::atomic<bool> stopped_ = false;
  int taken_ = 0;        // the job is done with every image before this one
  int nextToJudge_ = 0;
  int nextToAdmit_ = 0;
  bool judging_ = false;  // one judgement at a time, in order
  QSize storedSize_;      // the target size as stored before nextToJudge_
  bool paused_ = false;
  std::atomic<uint64_t> generation_ = 0;  // raised when prepared work is dropped
  std::atomic<bool> finishing_ = false;
  std::atomic<int> running_ = 0;  // workers not yet ended
  std::mutex stamping_;  // one output stamped at a time: fonts are not shared
  std::vector<std::thread> workers_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::atomic<int64_t> busyNs_ = 0;
  std::atomic<int64_t> cpuNs_ = 0;
  WorkerFigures figures_;  // set when the workers have ended
};

}  // namespace engine
