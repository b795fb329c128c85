#pragma once
// What intake needs of the main window and of the settings, given as plain values and calls so
// that intake knows no window. Every call may be left empty; it is then skipped (a missing
// jobRunning answers "no job runs").
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// The options of the current settings that intake reads, read once per intake step.
struct IntakeSettings {
  bool AddFilesStatus = false;   // true: a drop adds to the batch instead of replacing it
  bool SubFolderStatus = false;  // true: dropped folders are searched through all their subfolders
  int32_t FileArrangement = 0;   // 0 by name, 1 by creation date, 2 by modification date, else none
  bool DateSorterDesc = false;   // with 1 or 2: latest date first
};

// What the status line says of an intake step; the main window has the texts.
enum class IntakeStatus {
  SearchingSubfolders,  // a dropped folder is searched through its subfolders
  NoImage,              // the list holds no image
  ImagesLoaded,         // the list holds the images counted
};

// A folder a search met below a dropped or named one and could not read or enter, and the
// system's error number why: nothing inside it is taken.
struct UnreadableFolder {
  QString path;
  int error = 0;
};

struct IntakeDisplay {
  // The status line's state (JobMonitorFeld); the count is the list's for ImagesLoaded.
  std::function<void(IntakeStatus, int32_t imageCount)> setStatus;
  std::function<void()> showStatus;               // make the status line visible
  std::function<void()> refreshStatus;            // redraw the status line at once
  std::function<void(bool)> setResizeEnabled;     // enable or disable the Resize button
  std::function<void()> bringToFront;             // make the program the front application
  std::function<void()> yield;                    // let the event loop run (process pending events)
  std::function<bool()> jobRunning;               // whether a resize job runs right now
  // The job list's images were let go with no job: a step's images took their place ("add to the
  // batch" off), or a drop without images emptied it. Told once the list has changed.
  std::function<void()> imagesLetGo;
  // Tell the user of the folders a step's searches could not read or enter (once a step, after
  // the job list has taken its new images, and only when there are any).
  std::function<void(const QList<UnreadableFolder>&)> unreadableFolders;
};
