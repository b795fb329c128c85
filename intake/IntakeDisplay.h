#pragma once
// What intake needs of the main window and of the settings, given as plain values and calls so
// that intake knows no window. Every call may be left empty; it is then skipped (a missing
// jobRunning answers "no job runs").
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

struct IntakeDisplay {
  std::function<void(const QString&)> setStatus;  // the text of the status line (JobMonitorFeld)
  std::function<void()> showStatus;               // make the status line visible
  std::function<void()> refreshStatus;            // redraw the status line at once
  std::function<void(bool)> setResizeEnabled;     // enable or disable the Resize button
  std::function<void()> bringToFront;             // make the program the front application
  std::function<void()> yield;                    // let the event loop run (process pending events)
  std::function<bool()> jobRunning;               // whether a resize job runs right now
};

// The texts intake writes into the status line.
namespace IntakeTexts {
inline const QString kSearchingSubfolders = QStringLiteral(" Searching subfolders . . .");
inline const QString kNoImage = QStringLiteral("Folder contains no Image.");
inline const QString kOneImageLoaded = QStringLiteral(" 1 Image  loaded . . .");
inline const QString kImagesLoaded = QStringLiteral(" Images  loaded . . .");  // after the count
}  // namespace IntakeTexts
