#include "intake/Intake.h"

#include "intake/DocumentCheck.h"
#include "intake/FolderScan.h"
#include "intake/ImageFilter.h"
#include "intake/JobListOrder.h"
#include "platform/Exceptions.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

namespace {

// Marks an intake handler or step as running; only the outermost one clears the mark again.
class ActiveScope {
public:
  explicit ActiveScope(bool& active) : active_(active), outermost_(!active) { active_ = true; }
  ~ActiveScope() {
    if (outermost_) active_ = false;
  }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;
  bool Outermost() const { return outermost_; }

private:
  bool& active_;
  bool outermost_;
};

// The item's values when it can be taken in: not nil and existing.
std::optional<IntakeItem> Capture(const FolderItem& item) {
  try {
    if (!item.IsNil() && item.Exists()) return IntakeItem::Of(item);
  } catch (const RuntimeException&) {
    // Gone while it was read: not taken in.
  }
  return std::nullopt;
}

// A document that gave its step no image, and why it cannot be taken in when it cannot.
Intake::NoImage NoImageFrom(const FolderItem& document, int place) {
  const QString why = document.IsNil() ? OpenFailureReason(ENOENT) : WhyNotOpenable(document.AbsolutePath());
  return {place, why};
}

enum class Dispatch { None, Files, Folder };

// Whether a job list is still the one copied before: no array changed since (they share data).
bool SameLists(const JobList& now, const JobList& before) {
  return now.DateiNameListeArray.isSharedWith(before.DateiNameListeArray) &&
         now.DateiPfadListeArray.isSharedWith(before.DateiPfadListeArray) &&
         now.DateiDateCListeArray.isSharedWith(before.DateiDateCListeArray) &&
         now.DateiDateMListeArray.isSharedWith(before.DateiDateMListeArray);
}

}  // namespace

Intake::Intake(JobList& jobs, DropBuffer& drops, AppDropBuffer& appDrops, IntakeDisplay display,
               std::function<IntakeSettings()> settings)
    : jobs_(jobs), drops_(drops), appDrops_(appDrops), display_(std::move(display)),
      settings_(std::move(settings)) {}

void Intake::Event_DropObject(const QList<FolderItem>& items) {
  if (display_.bringToFront) display_.bringToFront();
  bool outermost;
  {
    ActiveScope scope(active_);
    outermost = scope.Outermost();
    const size_t heldBefore = held_.size();
    Yielder yield(display_.yield, yieldIntervalMs_);
    Pending pending{false, {}};
    // Each item goes in at index 0: the buffer lists the drag in reverse, its last item first.
    for (const FolderItem& item : items) {
      if (const auto captured = Capture(item)) pending.items.Insert(*captured);
      yield();
    }
    TakeInOrHold(std::move(pending), outermost, heldBefore);
  }
  if (outermost) DrainHeld();
}

bool Intake::Event_HandleAppleEvent(const QString& eventClass, const QString& eventID,
                                    const std::optional<QList<FolderItem>>& documents) {
  if (eventClass != u"aevt" || eventID != u"odoc") return false;
  if (documents) OpenDocuments(*documents);
  return true;
}

void Intake::OpenDocuments(const QList<FolderItem>& documents, Accept accept, Looked looked) {
  bool outermost;
  {
    ActiveScope scope(active_);
    outermost = scope.Outermost();
    const size_t heldBefore = held_.size();
    Yielder yield(display_.yield, yieldIntervalMs_);
    Pending pending{true, {}, std::move(accept), std::move(looked)};
    pending.documents = int(documents.size());
    QList<IntakeItem> taken;
    for (qsizetype place = 0; place < documents.size(); ++place) {
      if (const auto captured = Capture(documents[place])) {
        taken.append(*captured);
        pending.places.append(int(place));
      } else if (pending.looked) {
        pending.notTaken.append(NoImageFrom(documents[place], int(place)));
      }
      yield();
    }
    // Into the application's buffer in one go, so that a nested event cannot mix its documents in.
    for (const IntakeItem& item : taken) {
      appDrops_.Insert(item);
      appDrops_.DragDropAppQuit += 1;
    }
    GoWeiter(outermost, heldBefore, std::move(pending));
  }
  if (outermost) DrainHeld();
}

void Intake::GoWeiter(bool outermost, size_t heldBefore, Pending pending) {
  // The application's buffer holds the event's documents in reverse; copying them with every
  // element at index 0 turns them round again: the event's first document ends at index 0.
  for (int i = 0; i < appDrops_.Count(); ++i) pending.items.Insert(appDrops_.At(i));
  appDrops_.Clear();
  TakeInOrHold(std::move(pending), outermost, heldBefore);
}

bool Intake::JobRunning() const { return display_.jobRunning && display_.jobRunning(); }

void Intake::TakeInOrHold(Pending pending, bool outermost, size_t heldBefore) {
  // Behind drops held before it, this one waits its turn; the outermost handler drains them in
  // order. Drops that came in while this one was being gathered stand behind it.
  if (outermost && !JobRunning() && heldBefore == 0)
    RunIntakeStep(pending);
  else
    held_.insert(held_.begin() + static_cast<std::ptrdiff_t>(std::min(heldBefore, held_.size())),
                 std::move(pending));
}

void Intake::ApplyHeldDrops() { DrainHeld(); }

void Intake::RunWhenIdle(std::function<void()> action) {
  if (!action) return;
  if (active_) {
    whenIdle_.push_back(std::move(action));
    return;
  }
  action();
}

void Intake::DrainHeld() {
  if (active_) return;
  while (!held_.empty() && !JobRunning()) {
    Pending pending = std::move(held_.front());
    held_.pop_front();
    ActiveScope scope(active_);
    if (!RunIntakeStep(pending)) break;
  }
  while (!whenIdle_.empty() && !active_) {
    std::function<void()> action = std::move(whenIdle_.front());
    whenIdle_.pop_front();
    action();
  }
}

bool Intake::RunIntakeStep(const Pending& pending) {
  drops_ = pending.items;
  if (pending.openDocuments && jobs_.AnzahlDatei() == 0) jobs_.Clear();
  const IntakeSettings settings = settings_ ? settings_() : IntakeSettings{};
  Yielder yield(display_.yield, yieldIntervalMs_);
  auto setStatus = [this](IntakeStatus status, int32_t count = 0) {
    if (display_.setStatus) display_.setStatus(status, count);
  };
  auto showStatus = [this] {
    if (display_.showStatus) display_.showStatus();
  };

  // Which images the drop brings, in the order they are found.
  Dispatch dispatch = Dispatch::None;
  if (drops_.Count() >= 2) {
    dispatch = Dispatch::Files;
  } else if (drops_.Count() == 1) {
    const FolderItem only = GetFolderItem(drops_.DragAndDropPfadArray.at(0));
    dispatch = !only.IsNil() && only.Directory() ? Dispatch::Folder : Dispatch::Files;
  }
  QList<IntakeItem> found;
  QList<UnreadableFolder> unreadable;
  // The opener's documents: the images each gave, and those that gave none, by then.
  QList<QStringList> images(pending.looked ? pending.documents : 0);
  QList<NoImage> none = pending.notTaken;
  const auto lookedAt = [&](int i, qsizetype foundBefore) {
    if (!pending.looked) return;
    const int place = pending.places.at(i);
    for (qsizetype k = foundBefore; k < found.size(); ++k) images[place] << found[k].path;
    if (found.size() == foundBefore)
      none.append(NoImageFrom(GetFolderItem(drops_.DragAndDropPfadArray.at(i)), place));
  };
  if (dispatch == Dispatch::Files) {
    for (int i = 0; i < drops_.Count(); ++i) {
      const qsizetype foundBefore = found.size();
      const IntakeItem item = drops_.At(i);
      const FolderItem resolved = GetFolderItem(item.path);
      if (PassesImageFilter(item.name, resolved)) {
        found.append(item);
      } else if (!resolved.IsNil() && resolved.Directory()) {
        if (settings.SubFolderStatus)
          SubfolderLoop(resolved, found, unreadable, yield);
        else
          TopLevelWalk(resolved, found, yield);
      }
      lookedAt(i, foundBefore);
      yield();
    }
  } else if (dispatch == Dispatch::Folder) {
    const FolderItem folder = GetFolderItem(drops_.DragAndDropPfadArray.at(0));
    if (settings.SubFolderStatus) {
      showStatus();
      setStatus(IntakeStatus::SearchingSubfolders);
      if (display_.refreshStatus) display_.refreshStatus();
      SubfolderLoop(folder, found, unreadable, yield);
    } else {
      TopLevelWalk(folder, found, yield);
    }
    lookedAt(0, 0);
  }

  // The new list is made and ordered beside the job list, the event loop running meanwhile, and
  // takes its place in one go; made again should the job list change meanwhile (emptied by its
  // key). A job started meanwhile keeps its list: this drop waits for the job's end.
  JobList next;
  for (;;) {
    const JobList before = jobs_;
    next = dispatch != Dispatch::None && !settings.AddFilesStatus ? JobList() : before;
    if (dispatch != Dispatch::None) {
      for (const IntakeItem& item : found) {
        next.Insert(item);
        yield();
      }
    }
    OrderJobList(next, settings.FileArrangement, settings.DateSorterDesc, [&yield] { yield(); });
    if (JobRunning()) {
      held_.push_front(pending);
      return false;
    }
    if (SameLists(jobs_, before)) break;
  }
  // Documents opened that bring no image take no images' place, and those whose images the opener
  // does not accept none at all: the list stays as it was.
  const bool kept = pending.openDocuments && dispatch != Dispatch::None &&
                    (found.isEmpty() ? !settings.AddFilesStatus && jobs_.AnzahlDatei() > 0
                                     : pending.accept && !pending.accept());
  if (kept) next = jobs_;
  const bool letsImagesGo = !kept && dispatch != Dispatch::None && !settings.AddFilesStatus && jobs_.AnzahlDatei() > 0;
  jobs_ = std::move(next);
  // Told before anything is shown: a message about unreadable folders turns the event loop. The
  // images let go first, then those that took their place.
  if (letsImagesGo && display_.imagesLetGo) display_.imagesLetGo();
  std::sort(none.begin(), none.end(), [](const NoImage& a, const NoImage& b) { return a.place < b.place; });
  if (pending.looked) pending.looked(!kept && !found.isEmpty(), images, none);
  if (dispatch != Dispatch::None) {
    const int32_t count = jobs_.AnzahlDatei();
    if (dispatch == Dispatch::Folder && settings.SubFolderStatus && count == 0)
      setStatus(IntakeStatus::NoImage);
    showStatus();
    if (count > 0) setStatus(IntakeStatus::ImagesLoaded, count);
  }
  if (display_.setResizeEnabled) display_.setResizeEnabled(true);
  if (jobs_.AnzahlDatei() == 0) {
    setStatus(IntakeStatus::NoImage);
    if (display_.setResizeEnabled) display_.setResizeEnabled(false);
  }
  if (!unreadable.isEmpty() && display_.unreadableFolders) display_.unreadableFolders(unreadable);
  return true;
}
