#pragma once
// The two roads by which images enter the job list: drops on the main window and open-documents
// events (files on the command line, files handed over by a second launch). Both gather their
// items into the DropBuffer and run one common step: pick the images out into the JobList (dropped
// files as they are, dropped folders at their top level or through all their subfolders), order
// the JobList, and set the Resize button and the status line.
//
// A drop or event that arrives while a job runs, or while another intake step is still scanning,
// is held and taken in later, in arrival order: held drops wait until ApplyHeldDrops is called
// (the main window calls it when the job has ended) or until the next drop arrives with no job
// running; drops held only because a step was busy are taken in as soon as that step is done. So
// a running job's JobList never changes under it. The JobList itself changes only at the end of a
// step, in one go and in order, after the scan; then the folders its searches could not read or
// enter are told. Items dropped or opened themselves that it leaves out are the caller's to name,
// and so are the images a step lets go from the job list (imagesLetGo), which no job will have.
#include "intake/IntakeDisplay.h"
#include "intake/JobList.h"
#include "intake/Yielder.h"
#include "platform/files/FolderItem.h"
#include <QList>
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

class Intake {
public:
  Intake(JobList& jobs, DropBuffer& drops, AppDropBuffer& appDrops, IntakeDisplay display,
         std::function<IntakeSettings()> settings);

  // The main window's drop: the dropped items in drag order. Nil items (no file or folder) and
  // items that do not exist are passed over. Brings the program to the front first.
  void Event_DropObject(const QList<FolderItem>& items);

  // The application's event handler: only class "aevt" with ID "odoc" is handled (true); any
  // other event answers false and changes nothing. An open-documents event without a list of
  // documents (nullopt) answers true and changes nothing. Every document that exists is counted
  // in DragDropAppQuit and taken in, in the list's order; a nil or missing one is passed over and
  // not counted.
  bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID,
                              const std::optional<QList<FolderItem>>& documents);
  // Asked once an open-documents step has found its documents' images, right before they go into
  // the job list: false leaves the list as it was.
  using Accept = std::function<bool()>;
  // A document that gave its open-documents step no image, by its place among the documents given:
  // `why` it can no longer be taken in (gone since the event, or unreadable: as WhyNotOpenable
  // says), else empty: the step looked at it and found none (an empty folder, one of other files).
  struct NoImage {
    int place;
    QString why;
  };
  // Told once an open-documents step has looked at its documents: whether their images went into
  // the job list (found, and accepted); the paths of the images each gave, by its place among the
  // documents given (a folder's images by the paths the job list has them by: one reached through
  // a link by its target's); and those that gave no image.
  using Looked = std::function<void(bool listed, const QList<QStringList>& images, const QList<NoImage>& none)>;
  // The open-documents event with these documents; `accept` and `looked`, when given, as above,
  // whenever the step runs (a step held runs later). Documents that bring no image leave the list
  // as it was, also with "add to the batch" off: they take no images' place.
  void OpenDocuments(const QList<FolderItem>& documents, Accept accept = {}, Looked looked = {});

  // An intake step is running (scanning); the JobList is about to change.
  bool Busy() const { return active_; }
  // Drops and events waiting to be taken in.
  int HeldDrops() const { return static_cast<int>(held_.size()); }
  // Takes in every held drop, in arrival order, unless a job runs (they then stay held). Call it
  // when the job has ended. During a step it does nothing: the step takes them in when it is done.
  void ApplyHeldDrops();
  // Runs the action now when no intake step is running, else as soon as the running step and the
  // drops held behind it are done. For the start timer and the Resize button: a job must not start
  // on a list that is still being collected.
  void RunWhenIdle(std::function<void()> action);
  // How often, at most, the display's yield is called during a scan (default 10 ms; 0: after
  // every item).
  void SetYieldIntervalMs(int ms) { yieldIntervalMs_ = ms; }

private:
  struct Pending {
    bool openDocuments;
    DropBuffer items;
    Accept accept = {};
    Looked looked = {};
    // Of an open-documents event: each item's place among its documents, the documents that could
    // not be taken in at the event, with why, and how many documents it had.
    QList<int> places = {};
    QList<NoImage> notTaken = {};
    int documents = 0;
  };

  // Moves the application's buffer into a drop and takes it in (or holds it when not outermost).
  void GoWeiter(bool outermost, size_t heldBefore, Pending pending);
  // Runs the step now when this is the outermost handler, no job runs and nothing was held before
  // the handler began (heldBefore: the number of held drops then); else holds it in its place.
  void TakeInOrHold(Pending pending, bool outermost, size_t heldBefore);
  bool JobRunning() const;
  // Runs one step; false when it had to be held again because a job started meanwhile.
  bool RunIntakeStep(const Pending& pending);
  void DrainHeld();

  JobList& jobs_;
  DropBuffer& drops_;
  AppDropBuffer& appDrops_;
  IntakeDisplay display_;
  std::function<IntakeSettings()> settings_;
  std::deque<Pending> held_;
  std::deque<std::function<void()>> whenIdle_;
  bool active_ = false;
  int yieldIntervalMs_ = Yielder::kDefaultIntervalMs;
};
