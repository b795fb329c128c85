#pragma once
// What the resize job needs of the window that runs it: the settings record and the job list it
// works on, the controls it writes, the results list, and the few actions of the application
// (store the last number, ask the desktop to update, quit). The job knows no window; the main
// window gives it an adapter of this interface, the benchmark a headless one.
#include "intake/JobList.h"
#include "platform/Color.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"
#include "settings/CurrentSetting.h"

#include <QString>
#include <cstdint>

namespace engine {

// The memory the images prepared ahead may take together, unless the host says otherwise.
inline constexpr int64_t kDefaultMemoryBudget = int64_t(512) << 20;

// The Reading, Resizing and Writing indicators of the status panel.
enum class Indicator { Reading, Resizing, Writing };

// The value labels of the source and destination boxes.
enum class BoxLabel { Name, Width, Height, Quality, Resolution, FileSize };
enum class Box { Source, Destination };

class JobHost {
public:
  virtual ~JobHost() = default;

  // The settings record: the job reads it and writes the fields its steps name (the target width
  // and height, the rename numbers, the target folder chosen in its folder question).
  virtual CurrentSetting& Settings() = 0;
  // The images of the job; the job orders it at its start and empties it at its end.
  virtual JobList& Jobs() = 0;

  // How many worker threads prepare images ahead (0: one per core, less one for the window), and
  // the memory their images may take together.
  virtual int Workers() const { return 0; }
  virtual int64_t MemoryBudget() const { return kDefaultMemoryBudget; }

  // The user's request to stop (Esc or "."), and its reset. The host wakes the job (Thread::Wake)
  // when a stop is requested while the job waits.
  virtual bool StopRequested() const = 0;
  virtual void ClearStopRequest() = 0;

  // The Preferences button (with its menu item) and the preset popup, together.
  virtual void SetPreferencesEnabled(bool enabled) = 0;
  virtual void SetResizeEnabled(bool enabled) = 0;
  // The status line.
  virtual void SetStatusText(const QString& text) = 0;
  virtual void SetStatusTextColor(Color colour) = 0;
  virtual void SetIndicator(Indicator indicator, Color colour) = 0;
  virtual void SetLabel(Box box, BoxLabel label, const QString& text) = 0;
  virtual void SetNameLabelTextSize(Box box, double points) = 0;
  // The picture the job works on (the source, then the finished output).
  virtual void SetPicture(const PicturePtr& picture) = 0;
  // Redraws the main window.
  virtual void Refresh() = 0;

  // The results list: emptied at the start of a job, one row per image.
  virtual void ClearResults() = 0;
  virtual void AddResultRow(const QString& name, const QString& text) = 0;

  // Asks the desktop to update its view of a written file; reports its own failure.
  virtual void UpdateFolder(const FolderItem& writtenFile) = 0;
  // Stores the settings' NameNrLast into the preset chosen in the preset popup; handles its own
  // failures.
  virtual void StoreLastIndexInCurrentPreset() = 0;
  // Lets the user interface run (the job's one yield per image).
  virtual void Yield() = 0;
  // Called once when the job is over, whichever way it ended, before a quit.
  virtual void JobFinished() {}
  // Ends the program (the "quit after job" option).
  virtual void Quit() = 0;
};

}  // namespace engine
