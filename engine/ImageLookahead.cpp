#include "engine/ImageLookahead.h"

#include "platform/Exceptions.h"
#include "platform/formats/DecodeInterrupt.h"
#include "platform/gui/AwaitOffThread.h"
#include "platform/gui/Thread.h"

#include <algorithm>
#include <malloc.h>
#include <sched.h>
#include <time.h>

namespace engine {

namespace {

// Images judged ahead of the job per worker: enough that the workers are not left waiting while
// the job waits for one long image (four a worker kept them idle 40 % of a job of real photos;
// 32 keep them busy 93 %). The memory budget bounds what is drawn ahead; a judged image holds
// only its header.
constexpr int kAheadPerWorker = 32;
// A file that keeps changing while it is drawn (or takes more memory each time) is given up on.
constexpr int kMaxReadmissions = 3;

// Output pictures and the decoder's rows come from the workers' heaps and stay there for the next
// image, rather than being mapped from the system for each picture and given back when freed:
// every page of a fresh mapping costs a fault when it is first written. Whole pictures of other
// formats (tens of megabytes) are still mapped and given back at once, and the heaps keep at most
// a few images' worth of free memory, so a long job does not grow. The heaps are given back to the
// system when the job ends (malloc_trim in Stop).
void KeepPixelBuffersInTheHeaps() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
  });
}

}  // namespace

int ImageLookahead::DefaultWorkerCount() {
  // The cores this process may run on (a container or taskset may allow fewer than the machine's).
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

ImageLookahead::ImageLookahead(QStringList paths, PreparationSettings settings, Options options)
    : paths_(std::move(paths)),
      settings_(std::move(settings)),
      options_(std::move(options)),
      workerCount_(std::max(1, options_.workers)),
      window_(std::max(2, kAheadPerWorker * workerCount_)),
      shared_(std::make_shared<Shared>(options_.memoryBudget)),
      mutex_(shared_->mutex),
      workAvailable_(shared_->workAvailable),
      budget_(shared_->budget),
      stages_(std::make_unique<std::atomic<uint8_t>[]>(size_t(paths_.size()))),
      storedSize_(settings_.size.width, settings_.size.height) {
  KeepPixelBuffersInTheHeaps();
  const int workers = workerCount_;
  workers_.reserve(size_t(workers));
  running_ = workers;
  figures_.workers = workers;
  for (int i = 0; i < workers; ++i)
    workers_.emplace_back([this] {
      RunBelowTheWindow();
      Work();
      timespec cpu{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
      cpuNs_ += int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
      --running_;
      Notify();
    });
}

ImageLookahead::~ImageLookahead() { Stop(false); }

void ImageLookahead::Finish() { Stop(true); }

void ImageLookahead::Stop(bool letTheWindowRun) {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    ++generation_;
  }
  workAvailable_.notify_all();
  // Work in progress ends with its image; the window goes on meanwhile.
  if (letTheWindowRun) Thread::Await([this] { return running_ == 0; });
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  {
    std::lock_guard lock(mutex_);
    figures_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    figures_.busySeconds = busyNs_ / 1e9;
    figures_.cpuSeconds = cpuNs_ / 1e9;
    figures_.peakCountedBytes = budget_.Peak();
    stopped_ = true;
    entries_ = {};
    first_ = nextToJudge_;
    budget_.DropAllButTaken();
  }
  // Giving the heaps back takes milliseconds; the window need not wait for it.
  if (letTheWindowRun) AwaitOffThread([] { malloc_trim(0); });
  else malloc_trim(0);
}

void ImageLookahead::Notify() {
  if (options_.wake) options_.wake();
}

bool ImageLookahead::MayJudge() const {
  return !judging_ && nextToJudge_ < int(paths_.size()) && nextToJudge_ < taken_ + window_;
}

int ImageLookahead::AdmitNext() {
  // Everything before the first image still to be drawn is drawn, being drawn or needs nothing;
  // the images no longer kept were all taken.
  nextToAdmit_ = std::max(nextToAdmit_, first_);
  while (nextToAdmit_ < nextToJudge_ && (EntryAt(nextToAdmit_).state == Entry::Done ||
                                         EntryAt(nextToAdmit_).state == Entry::Drawing))
    ++nextToAdmit_;
  if (nextToAdmit_ >= nextToJudge_) return -1;
  const Entry& first = EntryAt(nextToAdmit_);
  if (first.state != Entry::Judged) return -1;
  if (nextToAdmit_ == taken_) {
    // The image the job waits for: the results waiting after it never keep it waiting.
    const MemoryBudget::AwaitedAdmission admission = budget_.AdmitsAwaited(first.need);
    if (!admission.begins) return -1;
    GiveBack(admission.giveBack);
    return BeginDrawing(nextToAdmit_);
  }
  // After it, the longest to draw of the images judged, so that the job does not end waiting for
  // a long image begun last. Memory is counted in job order all the same: an image drawn ahead of
  // the first one not drawn leaves room for that one.
  const int64_t firstNeed = first.need;
  int end = nextToJudge_;
  // With results enough waiting, only the next image a worker in job order.
  if (budget_.WaitingFull()) end = std::min(end, taken_ + workerCount_);
  int best = -1;
  int64_t bestWork = -1;
  for (int i = nextToAdmit_; i < end; ++i) {
    const Entry& entry = EntryAt(i);
    if (entry.state != Entry::Judged) continue;
    const int64_t room = i == nextToAdmit_ ? entry.need : entry.need + firstNeed;
    if (!budget_.Admits(room)) continue;
    if (entry.work > bestWork) {
      best = i;
      bestWork = entry.work;
    }
  }
  return best < 0 ? -1 : BeginDrawing(best);
}

int ImageLookahead::BeginDrawing(int index) {
  Entry& chosen = EntryAt(index);
  chosen.state = Entry::Drawing;
  chosen.counted = chosen.need;
  budget_.BeginDrawing(chosen.need);
  return index;
}

void ImageLookahead::GiveBack(int64_t bytes) {
  for (int i = first_ + int(entries_.size()) - 1; bytes > 0 && i > taken_; --i) {
    Entry& entry = EntryAt(i);
    if (entry.state != Entry::Done || entry.counted == 0) continue;
    budget_.DropWaiting(entry.counted);
    bytes -= entry.counted;
    entry.counted = 0;
    entry.image.output = nullptr;
    entry.image.jpeg = QByteArray();
    entry.state = Entry::Judged;
    Publish(i);
  }
}

void ImageLookahead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    int draw = -1;
    workAvailable_.wait(lock, [&] {
      if (finishing_) return true;
      if (paused_) return false;
      // Judging reads a header and takes a fraction of a millisecond: images are judged as far
      // ahead as the window allows, so that the largest of them can be drawn first.
      if (MayJudge()) return true;
      draw = AdmitNext();
      return draw >= 0;
    });
    if (finishing_) return;
    // There may be more to do than this: the next worker waiting looks (the window wakes only one).
    workAvailable_.notify_one();
    const auto began = std::chrono::steady_clock::now();
    if (draw >= 0) Draw(lock, draw);
    else Judge(lock);
    busyNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - began)
                   .count();
    workAvailable_.notify_all();
    lock.unlock();
    Notify();
    lock.lock();
  }
}

void ImageLookahead::Draw(std::unique_lock<std::mutex>& lock, int index) {
  const uint64_t generation = generation_;
  auto dropped = [this, generation] { return finishing_ || generation_ != generation; };
  PreparedImage image = EntryAt(index).image;
  const int64_t admitted = EntryAt(index).counted;
  const QSize storedBefore = EntryAt(index).storedBefore;
  lock.unlock();
  std::optional<Redraw> redraw;
  try {
    // A decode that is no longer wanted stops at its next row: a job that ends does not wait for
    // a picture that takes long (Finish).
    const decodeinterrupt::Scope interruptible(dropped);
    redraw = DrawImage(paths_[index], image, settings_, dropped, stamping_, admitted);
    if (redraw && redraw->cause == Redraw::FileChanged && !dropped())
      image = JudgeImage(paths_[index], settings_.limits, SizeWith(storedBefore));
  } catch (const std::exception& error) {
    redraw.reset();
    image.unreadable = true;
    image.error = QString::fromStdString(error.what());
  }
  const bool keep = !dropped();
  if (!keep) image = PreparedImage();  // freed before the lock is taken
  const int64_t stampHeld = StampHeldBytes();
  lock.lock();
  const bool kept = keep && !dropped() && Holds(index);
  // A file that needs more than was counted, or changed, drew nothing and holds nothing.
  budget_.EndDrawing(admitted, kept && !redraw ? HeldBytes(image) : 0);
  budget_.HoldForTheJob(stampHeld);
  if (!kept) return;
  Entry& entry = EntryAt(index);
  if (redraw && entry.readmissions < kMaxReadmissions) {
    // Nothing was drawn: the image waits to be drawn again, counted anew.
    ++entry.readmissions;
    entry.counted = 0;
    nextToAdmit_ = std::min(nextToAdmit_, index);
    if (redraw->cause == Redraw::MoreMemory) {
      entry.need = redraw->need;
      entry.state = Entry::Judged;
      return;
    }
    if (JudgedAfresh(index, std::move(image))) return;
  }
  if (redraw) {
    image = PreparedImage();
    image.unreadable = true;
    image.error = QStringLiteral("the file changed while it was read");
  }
  entry.image = std::move(image);
  entry.state = Entry::Done;
  entry.counted = HeldBytes(entry.image);
  Publish(index);
}

bool ImageLookahead::JudgedAfresh(int index, PreparedImage afresh) {
  Entry& entry = EntryAt(index);
  const QSize storedThen = StoredAfter(entry.image, entry.storedBefore);
  const QSize storedNow = StoredAfter(afresh, entry.storedBefore);
  if (storedNow != storedThen) {
    // The next images' sizes start from it: where they are judged already and follow from it
    // (the landscape and portrait mode with one side kept), the image is refused instead.
    if (nextToJudge_ == index + 1) storedSize_ = storedNow;
    else if (SizePassesOn(settings_.size)) return false;
  }
  const bool draw = NeedsDrawing(afresh);
  entry.need = draw ? PreparationBytes(afresh.info, afresh.size, settings_) : 0;
  entry.work = draw ? DrawingWork(afresh.info) : 0;
  entry.image = std::move(afresh);
  entry.state = draw ? Entry::Judged : Entry::Done;
  Publish(index);
  return true;
}

SizeSettings ImageLookahead::SizeWith(QSize stored) const {
  SizeSettings size = settings_.size;
  size.width = stored.width();
  size.height = stored.height();
  return size;
}

int64_t ImageLookahead::StampHeldBytes() {
  if (!settings_.stamp) return 0;
  std::lock_guard lock(stamping_);
  return settings_.stamp->HeldBytes();
}

void ImageLookahead::Judge(std::unique_lock<std::mutex>& lock) {
  const uint64_t generation = generation_;
  const int index = nextToJudge_++;
  judging_ = true;
  Entry& judging = entries_.emplace_back();
  judging.state = Entry::Judging;
  judging.storedBefore = storedSize_;
  const SizeSettings size = SizeWith(storedSize_);
  lock.unlock();
  PreparedImage image;
  try {
    image = JudgeImage(paths_[index], settings_.limits, size);
  } catch (const std::exception& error) {
    image.unreadable = true;
    image.error = QString::fromStdString(error.what());
  }
  const bool draw = NeedsDrawing(image);
  const int64_t need = draw ? PreparationBytes(image.info, image.size, settings_) : 0;
  const int64_t work = draw ? DrawingWork(image.info) : 0;
  lock.lock();
  judging_ = false;
  if (finishing_ || generation_ != generation || !Holds(index)) return;
  Entry& entry = EntryAt(index);
  // The size this image stores is the one the next image starts from.
  storedSize_ = StoredAfter(image, storedSize_);
  entry.state = draw ? Entry::Judged : Entry::Done;
  entry.need = need;
  entry.work = work;
  entry.image = std::move(image);
  Publish(index);
}

ImageLookahead::Stage ImageLookahead::StageOf(int index) const {
  // Without the lock: the window asks at every turn, and a worker holding the lock may wait for a
  // core behind other programs, being niced.
  if (index < 0 || index >= int(paths_.size()) || stopped_) throw OutOfBoundsException();
  return Stage(stages_[size_t(index)].load(std::memory_order_acquire));
}

void ImageLookahead::Publish(int index) {
  Stage stage = Stage::Ready;
  switch (EntryAt(index).state) {
    case Entry::Unjudged:
    case Entry::Judging:
      stage = Stage::Reading;
      break;
    case Entry::Judged:
    case Entry::Drawing:
      stage = Stage::Drawing;
      break;
    case Entry::Done:
      break;
  }
  stages_[size_t(index)].store(uint8_t(stage), std::memory_order_release);
}

ImageInfo ImageLookahead::InfoOf(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= int(paths_.size())) throw OutOfBoundsException();
  // Not judged yet, or taken: no header to show.
  return Holds(index) ? EntryAt(index).image.info : ImageInfo();
}

PreparedImage ImageLookahead::Take(int index) {
  PreparedImage image;
  {
    std::lock_guard lock(mutex_);
    if (index < taken_ || !Holds(index) || EntryAt(index).state != Entry::Done)
      throw OutOfBoundsException();
    Entry& entry = EntryAt(index);
    image = std::move(entry.image);
    entry.image = PreparedImage();
    budget_.Take(entry.counted);
    if (image.output) image.output = CountedUntilLetGo(std::move(image.output), entry.counted);
    else budget_.LetGo(entry.counted);
    entry.counted = 0;
    taken_ = index + 1;
    // Taken images need no entry; one still in work (taken out of order) keeps its own.
    while (!entries_.empty() && first_ < taken_ && entries_.front().state == Entry::Done) {
      entries_.pop_front();
      ++first_;
    }
  }
  // One worker, which passes the word on: waking every worker costs the window 5 % of its time.
  workAvailable_.notify_one();
  return image;
}

PicturePtr ImageLookahead::CountedUntilLetGo(PicturePtr picture, int64_t bytes) const {
  // Holds the picture; the picture handed out shares its life.
  struct Counted {
    Counted(PicturePtr picture, int64_t bytes, std::shared_ptr<Shared> shared)
        : picture(std::move(picture)), bytes(bytes), shared(std::move(shared)) {}
    ~Counted() {
      picture.reset();
      {
        std::lock_guard lock(shared->mutex);
        shared->budget.LetGo(bytes);
      }
      shared->workAvailable.notify_one();
    }
    PicturePtr picture;
    const int64_t bytes;
    const std::shared_ptr<Shared> shared;
  };
  auto counted = std::make_shared<Counted>(std::move(picture), bytes, shared_);
  return PicturePtr(counted, counted->picture.get());
}

void ImageLookahead::SetPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  workAvailable_.notify_all();
}

void ImageLookahead::Discard(int index, QSize storedSize) {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    // Images before the entries kept were taken: nothing of theirs to drop.
    index = std::max(index, first_);
    while (first_ + int(entries_.size()) > index) {
      const Entry& entry = entries_.back();
      // An image being drawn is counted until its worker ends; its result is dropped then.
      if (entry.state == Entry::Done) budget_.DropWaiting(entry.counted);
      stages_[size_t(first_) + entries_.size() - 1].store(uint8_t(Stage::Reading),
                                                          std::memory_order_release);
      entries_.pop_back();
    }
    nextToJudge_ = std::min(nextToJudge_, index);
    nextToAdmit_ = std::min(nextToAdmit_, index);
    storedSize_ = storedSize;
  }
  workAvailable_.notify_all();
}

int64_t ImageLookahead::MemoryInUse() const {
  std::lock_guard lock(mutex_);
  return budget_.Counted();
}

int64_t ImageLookahead::PeakMemoryInUse() const {
  std::lock_guard lock(mutex_);
  return budget_.Peak();
}

WorkerFigures ImageLookahead::Figures() const {
  std::lock_guard lock(mutex_);
  return figures_;
}

}  // namespace engine
