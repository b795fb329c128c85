#pragma once
// What the resize job needs of the window that runs it: the settings record and the job list it
// works on, what it shows (in states: which image, which stage lit, what was computed, why an
// image was skipped), the questions it asks and the problems it reports, and the few actions of
// the application (store the last number, ask the desktop to update, quit). The job knows no
// window and no text or colour of one: the main window's host (and the test's headless one) owns
// them.
#include "engine/LimitFilter.h"
#include "engine/TargetSize.h"
#include "engine/WorkerFigures.h"
#include "intake/JobList.h"
#include "platform/files/FolderItem.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Picture.h"
#include "settings/CurrentSetting.h"

#include <QSize>
#include <QString>
#include <cstdint>

namespace engine {

// The memory the images prepared ahead may take together, unless the host says otherwise.
inline constexpr int64_t kDefaultMemoryBudget = int64_t(512) << 20;

// The Reading, Resizing and Writing indicators of the status panel.
enum class Indicator { Reading, Resizing, Writing };

// What the status line says when the job is not at an image.
enum class JobStatus { Ready, DropImages };

// The answers to the stop question; Other: the box was dismissed some other way.
enum class StopAnswer { Yes, No, Other };
// The answers to the overwrite question; Esc or closing the box counts as Cancel.
enum class OverwriteAnswer { Yes, ReplaceAll, Cancel };

// A problem the job reports in a message before it ends (or before it starts).
struct JobProblem {
  enum Kind {
    UnreadableImage,          // file: the image; reason: why
    TargetFolderMissing,
    TargetNotAFolder,         // file: the target folder's path, where a file stands
    WatermarkPictureMissing,
    WatermarkPictureUnusable, // file: the watermark picture's path; reason: why it cannot be used
    WriteFailed,              // file: the output; reason: why
    PictureTooLarge,          // picture: the output size that could not be made; limit: why
    Failed,                   // reason: any other failure
  } kind = Failed;
  QString file;
  QString reason;
  QSize picture;
  PictureLimit limit = PictureLimit::Memory;
};

// How a job ended: every image done; ended before (an image that could not be read or written, a
// target folder gone as it came to write into it, a stop, a cancelled question, an error, a
// watermark picture not to be had at its set-up); or never begun, its images let go as its folder
// question was cancelled (a default folder already gone as its preset loaded is not used: the job
// asks for one).
enum class JobOutcome { Completed, EndedEarly, NotBegun };

class JobHost {
public:
  virtual ~JobHost() = default;

  // The settings record: the job reads it and writes the fields its steps name (the target width
  // and height, the rename numbers, the target folder chosen in its folder question).
  virtual CurrentSetting& Settings() = 0;
  // The images of the job; the job orders it at its start and empties it at its end.
  virtual JobList& Jobs() = 0;

  // How many worker threads prepare images ahead (0: one per core the process may run on), and
  // the memory their images may take together.
  virtual int Workers() const { return 0; }
  virtual int64_t MemoryBudget() const { return kDefaultMemoryBudget; }

  // The user's request to stop (Esc or "."), and its reset. The job reads it at its loop head,
  // between two images.
  virtual bool StopRequested() const = 0;
  virtual void ClearStopRequest() = 0;

  // The Preferences button (with its menu item) and the preset popup, together.
  virtual void SetPreferencesEnabled(bool enabled) = 0;
  virtual void SetResizeEnabled(bool enabled) = 0;

  // The status line: the image the job is at (counting from 1), or the state it leaves.
  virtual void ShowProgress(int32_t imageNumber, int32_t imageCount) = 0;
  virtual void ShowStatus(JobStatus status) = 0;
  virtual void SetIndicator(Indicator indicator, bool lit) = 0;
  // The source box: the image's name and what its header says; then its file's size.
  virtual void ShowSource(const QString& name, const ImageInfo& info) = 0;
  virtual void ShowSourceFileSize(uint64_t bytes) = 0;
  // The destination box: the output name (beside the source's name), the size computed with the
  // quality and resolution it is written with, and the written file's size.
  virtual void ShowOutputName(const QString& sourceName, const QString& outputName) = 0;
  virtual void ShowTargetSize(const TargetSize& size, int32_t quality, int32_t resolution) = 0;
  // The picture the job works on (the finished output).
  virtual void SetPicture(const PicturePtr& picture) = 0;
  // Redraws the main window.
  virtual void Refresh() = 0;

  // The results list: emptied at the start of a job, one row per image, and the destination box
  // for the image just done.
  virtual void ClearResults() = 0;
  virtual void ShowWritten(const QString& outputName, uint64_t bytes) = 0;
  virtual void ShowSkipped(const QString& sourceName, const SkipReason& reason) = 0;

  // The questions: the target folder (an empty path: cancelled), whether to go on after a stop
  // request, whether to replace an existing file.
  virtual QString AskTargetFolder() = 0;
  virtual StopAnswer AskToContinue() = 0;
  virtual OverwriteAnswer AskOverwrite(const QString& outputName) = 0;
  // Tells the user of a problem; returns when the message is dismissed.
  virtual void Report(const JobProblem& problem) = 0;

  // Asks the desktop to update its view of a written file; reports its own failure.
  virtual void UpdateFolder(const FolderItem& writtenFile) = 0;
  // Stores the settings' NameNrLast into the preset chosen in the preset popup; handles its own
  // failures.
  virtual void StoreLastIndexInCurrentPreset() = 0;
  // Lets the user interface run (the job's one yield per image).
  virtual void Yield() = 0;
  // Called once when the job is over, before a quit, unless it is cut short (ended at once): how it
  // ended.
  virtual void JobFinished(JobOutcome outcome) {}
  // What the job's workers did, told when they have ended (for figures; the window has no use).
  virtual void WorkersEnded(const WorkerFigures&) {}
  // Ends the program (the "quit after job" option) after a job that ended so.
  virtual void Quit(JobOutcome outcome) = 0;
};

}  // namespace engine
