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

namespace engine {

// The Reading, Resizing and Writing indicators of the status panel.
enum class Indicator { Reading, Resizing, Writing };

// The value labels of the source and destination boxes.
enum class BoxLabel { Name, Width, Height, Quality, Resolution, FileSize };
enum class Box { Source, Destination };

// How a job ended: every image done, or ended before (an image that could not be read or
// written, a missing target folder, a stop, a cancelled question, an error).
enum class JobOutcome { Completed, EndedEarly };

class JobHost {
public:
  virtual ~JobHost() = default;

  // The settings record: the job reads it and writes the fields its steps name (the target width
  // and height, the rename numbers, the target folder chosen in its folder question).
  virtual CurrentSetting& Settings() = 0;
  // The images of the job; the job orders it at its start and empties it at its end.
  virtual JobList& Jobs() = 0;

  // The user's request to stop (Esc or "."), and its reset.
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
  // Ends the program (the "quit after job" option) after a job that ended so.
  virtual void Quit(JobOutcome outcome) = 0;
};

}  // namespace engine
