#include "engine/ResizeJob.h"

#include "engine/ImageLookahead.h"
#include "engine/LimitFilter.h"
#include "engine/OutputFile.h"
#include "engine/OutputNaming.h"
#include "engine/OverwriteQuestion.h"
#include "engine/SettingsAdapters.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "intake/JobListOrder.h"
#include "platform/Exceptions.h"
#include "platform/gui/AwaitOffThread.h"
#include "platform/gui/Thread.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace engine {

namespace {

enum class ImageEnd { Next, EndJob };

class ResizeJob {
public:
  explicit ResizeJob(JobHost& host)
      : host_(host), settings_(host.Settings()), startNumber_(settings_.NameNummer) {}

  void Run();

private:
  bool SetUp();
  void Loop();
  ImageEnd AwaitImage();
  ImageEnd ProcessImage();

  ImageEnd Unreadable(const PreparedImage& image, const QString& path);
  ImageEnd SkipImage(const SkipReason& reason, const QString& name);
  ImageEnd TargetFolderUnusable();
  ImageEnd WriteFailed(const IOException& error);
  void AdvanceCounters();
  void EndJob();
  void Failed(const std::exception& error);

  // Lights the one indicator given; every other one is idle.
  void LightOnly(std::optional<Indicator> lit) {
    for (Indicator indicator : {Indicator::Reading, Indicator::Resizing, Indicator::Writing})
      host_.SetIndicator(indicator, lit == indicator);
  }

  JobHost& host_;
  CurrentSetting& settings_;

  // The job list as set-up found it: the job works through exactly these images.
  QStringList names_;
  QStringList paths_;
  int32_t listIndex_ = 0;
  int32_t remaining_ = 0;
  int32_t imageNumber_ = 1;

  int32_t startNumber_;
  std::optional<QSize> savedTargetSize_;  // the longest-side mode gets its width and height back

  OverwriteQuestion overwrite_;
  OffThreadWorker writer_;  // the outputs, one after another
  std::optional<PendingSources> pendingSources_;
  std::unique_ptr<ImageLookahead> lookahead_;
  std::optional<SourceDates> sourceDates_;
  bool endingJob_ = false;
  bool endedEarly_ = false;  // before the last image
};

void ResizeJob::Run() {
  try {
    OrderJobList(host_.Jobs(), settings_.FileArrangement, settings_.DateSorterDesc,
                 [this] { host_.Yield(); });
    if (!SetUp()) {
      host_.JobFinished();
      return;
    }
    Loop();
  } catch (const std::exception& error) {
    // The end-of-job step itself failing is not retried; the boundary reports it.
    if (endingJob_) throw;
    Failed(error);
  }
}

bool ResizeJob::SetUp() {
  host_.SetPreferencesEnabled(false);

  JobList& jobs = host_.Jobs();
  names_ = jobs.DateiNameListeArray;
  paths_ = jobs.DateiPfadListeArray;
  listIndex_ = 0;
  imageNumber_ = 1;
  remaining_ = static_cast<int32_t>(std::min(names_.size(), paths_.size()));

  if (!settings_.UseTarget || settings_.DefaultTargetFolder.isEmpty()) {
    const FolderItem folder = GetFolderItem(host_.AskTargetFolder());
    if (folder.IsNil()) {
      jobs.Clear();
      host_.ShowStatus(JobStatus::DropImages);
      host_.SetPreferencesEnabled(true);
      host_.SetResizeEnabled(false);
      return false;
    }
    settings_.DefaultTargetFolder = folder.AbsolutePath();
  }

  if (remaining_ != 0) host_.ClearResults();
  host_.ClearStopRequest();
  // The results window, just shown, is drawn before the workers are started.
  host_.Yield();
  startNumber_ = settings_.NameNummer;
  if (settings_.ResizeMenuIndex.Is(SizeMode::LongestSide))
    savedTargetSize_ = QSize(settings_.ZielFotoBreite, settings_.ZielFotoHoehe);
  if (settings_.NameNrLastStatus) settings_.NameNummer = settings_.NameNrLast;
  pendingSources_.emplace(paths_);

  std::optional<WatermarkStamp> stamp =
      PrepareWatermarkStamp(ImageWatermarkOf(settings_), TextWatermarkOf(settings_));
  if (!stamp) {
    host_.Report(JobProblem{JobProblem::WatermarkPictureMissing, {}, {}, {}});
    host_.SetPreferencesEnabled(true);
    return false;
  }
  // The settings that decide the pixel work are fixed from here to the end of the job.
  ImageLookahead::Options options;
  options.workers = host_.Workers() > 0 ? host_.Workers() : ImageLookahead::DefaultWorkerCount();
  options.memoryBudget = host_.MemoryBudget();
  options.wake = Thread::Waker();
  lookahead_ = std::make_unique<ImageLookahead>(
      paths_,
      PreparationSettings{LimitSettingsOf(settings_), SizeSettingsOf(settings_),
                          settings_.RotationVar, settings_.ZielFotoRes, settings_.BildQualitaet,
                          std::make_shared<const WatermarkStamp>(std::move(*stamp))},
      options);
  return true;
}

void ResizeJob::Loop() {
  for (;;) {
    if (remaining_ <= 0) return EndJob();
    if (AwaitImage() == ImageEnd::EndJob) return EndJob();
    if (ProcessImage() == ImageEnd::EndJob) return EndJob();
    host_.Yield();
  }
}

// Shows which image is next and waits until it is ready, its stage lit: Reading until its header
// is judged, Resizing while its pixels are drawn. A stop requested meanwhile (or before) is asked
// about at once, with every indicator idle and the workers holding still.
ImageEnd ResizeJob::AwaitImage() {
  host_.ShowProgress(imageNumber_, static_cast<int32_t>(names_.size()));
  LightOnly(Indicator::Reading);
  host_.Refresh();
  bool asked = false;  // an answer other than Yes or No lets this image go ahead unasked
  for (;;) {
    if (host_.StopRequested() && !asked) {
      lookahead_->SetPaused(true);
      LightOnly(std::nullopt);
      host_.Refresh();
      const StopAnswer answer = host_.AskToContinue();
      lookahead_->SetPaused(false);
      if (answer == StopAnswer::No) {
        host_.ClearStopRequest();
        endedEarly_ = true;
        return ImageEnd::EndJob;
      }
      if (answer == StopAnswer::Yes) host_.ClearStopRequest();
      asked = true;
      LightOnly(Indicator::Reading);
    }
    const ImageLookahead::Stage stage = lookahead_->StageOf(listIndex_);
    if (stage == ImageLookahead::Stage::Ready) return ImageEnd::Next;
    if (stage == ImageLookahead::Stage::Drawing) {
      LightOnly(Indicator::Resizing);
      host_.ShowSource(names_[listIndex_], lookahead_->InfoOf(listIndex_));
    }
    host_.Refresh();
    Thread::Await([&] {
      return lookahead_->StageOf(listIndex_) != stage || (host_.StopRequested() && !asked);
    });
  }
}

ImageEnd ResizeJob::ProcessImage() {
  const QString name = names_[listIndex_];
  PreparedImage image = lookahead_->Take(listIndex_);
  if (image.unreadable) return Unreadable(image, paths_[listIndex_]);
  host_.ShowSource(name, image.info);
  if (image.skip) return SkipImage(*image.skip, name);
  host_.Refresh();

  // Output name; the rename number advances for every image named.
  const NamingResult naming = MakeOutputName(NamingSettingsOf(settings_), name);
  settings_.NameNummer = naming.nextNumber;
  const QString outputName = naming.outputName;
  host_.ShowOutputName(name, outputName);

  // The source's dates for the output, and its size.
  if (settings_.OFDateStatus) sourceDates_ = image.dates;
  host_.ShowSourceFileSize(static_cast<uint64_t>(image.fileLength));
  LightOnly(Indicator::Resizing);
  host_.Refresh();

  if (image.size.modeKnown) StoreTargetSize(settings_, image.size);
  host_.ShowTargetSize(image.size, settings_.BildQualitaet, settings_.ZielFotoRes);
  if (image.tooLarge) {
    host_.Report(JobProblem{JobProblem::PictureTooLarge, {}, {}, image.size.PictureSize()});
    LightOnly(std::nullopt);
    endedEarly_ = true;
    return ImageEnd::EndJob;
  }

  LightOnly(Indicator::Writing);
  host_.Refresh();
  const FolderItem target = ResolveTargetFile(settings_.DefaultTargetFolder, outputName);
  if (target.IsNil()) return TargetFolderUnusable();

  host_.SetPicture(image.output);

  const bool targetIsPendingSource = pendingSources_->IsPending(target.AbsolutePath(), listIndex_);
  if (overwrite_.Decide(TargetTaken(target), targetIsPendingSource, host_, outputName) ==
      OverwriteQuestion::Outcome::EndJob) {
    LightOnly(std::nullopt);
    endedEarly_ = true;
    return ImageEnd::EndJob;
  }

  const std::optional<SourceDates> dates =
      settings_.OFDateStatus ? sourceDates_ : std::optional<SourceDates>();
  uint64_t written = 0;
  try {
    written = writer_.Await([&] { return WriteOutputFile(image.jpeg, target, dates); });
  } catch (const IOException& error) {
    return WriteFailed(error);
  }
  image.jpeg.clear();
  host_.ShowWritten(outputName, written);
  AdvanceCounters();
  LightOnly(std::nullopt);
  host_.Refresh();
  // An image still to come whose file was just replaced is read again, and everything after it.
  if (targetIsPendingSource)
    lookahead_->Discard(listIndex_, QSize(settings_.ZielFotoBreite, settings_.ZielFotoHoehe));
  host_.UpdateFolder(target);
  return ImageEnd::Next;
}

ImageEnd ResizeJob::Unreadable(const PreparedImage& image, const QString& path) {
  LightOnly(std::nullopt);
  host_.SetPicture(nullptr);
  host_.Report(JobProblem{JobProblem::UnreadableImage, path, image.error, {}});
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::SkipImage(const SkipReason& reason, const QString& name) {
  host_.Refresh();
  host_.ShowSkipped(name, reason);
  host_.Refresh();
  AdvanceCounters();
  LightOnly(std::nullopt);
  host_.Refresh();
  return ImageEnd::Next;
}

ImageEnd ResizeJob::TargetFolderUnusable() {
  LightOnly(std::nullopt);
  host_.Refresh();
  if (TargetFolderFaultOf(settings_.DefaultTargetFolder) == TargetFolderFault::NotAFolder)
    host_.Report(JobProblem{JobProblem::TargetNotAFolder, settings_.DefaultTargetFolder, {}, {}});
  else
    host_.Report(JobProblem{JobProblem::TargetFolderMissing, {}, {}, {}});
  host_.Refresh();
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::WriteFailed(const IOException& error) {
  LightOnly(std::nullopt);
  host_.Refresh();
  host_.Report(JobProblem{JobProblem::WriteFailed, QString::fromStdString(error.path()),
                          QString::fromStdString(error.reason()), {}});
  host_.Refresh();
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

void ResizeJob::AdvanceCounters() {
  ++listIndex_;
  --remaining_;
  ++imageNumber_;
}

void ResizeJob::EndJob() {
  endingJob_ = true;
  // Work on images the job no longer needs stops; what is in flight ends while the window runs.
  if (lookahead_) {
    lookahead_->Finish();
    host_.WorkersEnded(lookahead_->Figures());
  }
  if (savedTargetSize_) {
    settings_.ZielFotoBreite = savedTargetSize_->width();
    settings_.ZielFotoHoehe = savedTargetSize_->height();
  }
  settings_.NameNrLast = settings_.NameNummer;
  if (settings_.RenameMenuIndex.Is(RenameMode::Numbered)) host_.StoreLastIndexInCurrentPreset();
  settings_.NameNummer = startNumber_;
  host_.Jobs().Clear();
  host_.ShowStatus(JobStatus::Ready);
  host_.SetPreferencesEnabled(true);
  host_.SetResizeEnabled(false);
  host_.JobFinished();
  if (settings_.QuitAfterJob) host_.Quit(endedEarly_ ? JobOutcome::EndedEarly : JobOutcome::Completed);
}

void ResizeJob::Failed(const std::exception& error) {
  LightOnly(std::nullopt);
  host_.Refresh();
  host_.Report(JobProblem{JobProblem::Failed, {}, QString::fromStdString(error.what()), {}});
  endedEarly_ = true;
  EndJob();
}

}  // namespace

void RunResizeJob(JobHost& host) { ResizeJob(host).Run(); }

}  // namespace engine
