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
  // Readies the job; where it cannot begin, how it ends.
  std::optional<JobOutcome> SetUp();
  void Loop();
  bool StopAnsweredNo();
  void AwaitImage();
  ImageEnd ProcessImage();

  ImageEnd Unreadable(const PreparedImage& image, const QString& path);
  ImageEnd SkipImage(const SkipReason& reason, const QString& name);
  ImageEnd TargetFolderUnusable(TargetFolderFault fault);
  ImageEnd OverwriteCancelled();
  ImageEnd WriteFailed(const QString& file, const QString& reason);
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
    if (const std::optional<JobOutcome> ended = SetUp()) {
      host_.JobFinished(*ended);
      return;
    }
    Loop();
  } catch (const std::exception& error) {
    // The end-of-job step itself failing is not retried; the boundary reports it.
    if (endingJob_) throw;
    Failed(error);
  }
}

std::optional<JobOutcome> ResizeJob::SetUp() {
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
      return JobOutcome::NotBegun;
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

  PreparedStamp prepared = PrepareWatermarkStamp(ImageWatermarkOf(settings_), TextWatermarkOf(settings_));
  if (!prepared.stamp) {
    host_.Report(prepared.missing ? JobProblem{JobProblem::WatermarkPictureMissing, {}, {}, {}}
                                  : JobProblem{JobProblem::WatermarkPictureUnusable,
                                               settings_.WMimgPath, prepared.reason, {}});
    host_.SetPreferencesEnabled(true);
    return JobOutcome::EndedEarly;  // its images wait, undone
  }
  pendingSources_.emplace(paths_);
  // The settings that decide the pixel work are fixed from here to the end of the job.
  ImageLookahead::Options options;
  options.workers = host_.Workers() > 0 ? host_.Workers() : ImageLookahead::DefaultWorkerCount();
  // What the watermark holds for the whole job is not there for the images.
  options.memoryBudget = std::max<int64_t>(host_.MemoryBudget() - prepared.heldBytes, 0);
  options.wake = Thread::Waker();
  lookahead_ = std::make_unique<ImageLookahead>(
      paths_,
      PreparationSettings{LimitSettingsOf(settings_), SizeSettingsOf(settings_),
                          settings_.RotationVar, settings_.ZielFotoRes, settings_.BildQualitaet,
                          std::make_shared<const WatermarkStamp>(std::move(*prepared.stamp))},
      options);
  return std::nullopt;
}

void ResizeJob::Loop() {
  for (;;) {
    if (remaining_ <= 0) return EndJob();
    if (StopAnsweredNo()) return EndJob();
    AwaitImage();
    if (ProcessImage() == ImageEnd::EndJob) return EndJob();
    if (AtImageDone) AtImageDone();
    host_.Yield();
  }
}

// The loop head's stop question, asked while the window still shows the last image done: a stop
// requested while an image was under way is asked about before the next one, never in the middle
// of one. The workers start nothing new while it is open. An answer other than Yes or No lets the
// next image go ahead and asks again before the one after.
bool ResizeJob::StopAnsweredNo() {
  if (!host_.StopRequested()) return false;
  lookahead_->SetPaused(true);
  const StopAnswer answer = host_.AskToContinue();
  lookahead_->SetPaused(false);
  if (answer == StopAnswer::Other) return false;
  host_.ClearStopRequest();
  if (answer == StopAnswer::Yes) return false;
  endedEarly_ = true;
  return true;
}

// Shows which image is next and waits until it is ready, its stage lit: Reading until its header
// is judged, Resizing while its pixels are drawn. The window holds no picture meanwhile (the
// source is never whole in memory): the last output is let go, and with it its memory, which the
// budget counts until then.
void ResizeJob::AwaitImage() {
  host_.SetPicture(nullptr);
  host_.ShowProgress(imageNumber_, static_cast<int32_t>(names_.size()));
  LightOnly(Indicator::Reading);
  host_.Refresh();
  for (;;) {
    const ImageLookahead::Stage stage = lookahead_->StageOf(listIndex_);
    if (stage == ImageLookahead::Stage::Ready) return;
    if (stage == ImageLookahead::Stage::Drawing) {
      LightOnly(Indicator::Resizing);
      host_.ShowSource(names_[listIndex_], lookahead_->InfoOf(listIndex_));
    }
    host_.Refresh();
    Thread::Await([&] { return lookahead_->StageOf(listIndex_) != stage; });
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
    host_.Report(
        JobProblem{JobProblem::PictureTooLarge, {}, {}, image.size.AskedSize(), *image.tooLarge});
    LightOnly(std::nullopt);
    endedEarly_ = true;
    return ImageEnd::EndJob;
  }

  LightOnly(Indicator::Writing);
  host_.Refresh();
  const ResolvedTarget resolved = ResolveTargetFile(settings_.DefaultTargetFolder, outputName);
  if (resolved.fault) return TargetFolderUnusable(*resolved.fault);
  const FolderItem& target = resolved.file;
  if (!FitsAFileName(outputName)) return WriteFailed(target.AbsolutePath(), NameTooLongReason());

  // What stands under the name now is replaced once the question lets it; what comes there later
  // is asked about when the output is put in place.
  const bool taken = TargetTaken(target);
  host_.SetPicture(image.output);

  bool targetIsPendingSource = pendingSources_->IsPending(target.AbsolutePath(), listIndex_);
  if (overwrite_.Decide(taken, targetIsPendingSource, host_, outputName) == OverwriteQuestion::Outcome::EndJob)
    return OverwriteCancelled();

  const std::optional<SourceDates> dates =
      settings_.OFDateStatus ? sourceDates_ : std::optional<SourceDates>();
  uint64_t written = 0;
  try {
    std::optional<OutputWrite> output;
    const bool placed = writer_.Await([&] {
      output.emplace(image.jpeg, target, dates);
      return output->Place(taken);
    });
    if (!placed) {
      // Something came under the name after it was looked at: the question is asked now, the
      // output kept written meanwhile and removed on Cancel.
      targetIsPendingSource = pendingSources_->IsPending(target.AbsolutePath(), listIndex_);
      if (overwrite_.Decide(true, targetIsPendingSource, host_, outputName) == OverwriteQuestion::Outcome::EndJob)
        return OverwriteCancelled();
      writer_.Await([&] { return output->Place(true); });
    }
    written = output->Length();
  } catch (const IOException& error) {
    return WriteFailed(QString::fromStdString(error.path()), QString::fromStdString(error.reason()));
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

ImageEnd ResizeJob::TargetFolderUnusable(TargetFolderFault fault) {
  LightOnly(std::nullopt);
  host_.Refresh();
  if (fault == TargetFolderFault::NotAFolder)
    host_.Report(JobProblem{JobProblem::TargetNotAFolder, settings_.DefaultTargetFolder, {}, {}});
  else
    host_.Report(JobProblem{JobProblem::TargetFolderMissing, {}, {}, {}});
  host_.Refresh();
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::OverwriteCancelled() {
  LightOnly(std::nullopt);
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::WriteFailed(const QString& file, const QString& reason) {
  LightOnly(std::nullopt);
  host_.Refresh();
  host_.Report(JobProblem{JobProblem::WriteFailed, file, reason, {}});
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
  const JobOutcome outcome = endedEarly_ ? JobOutcome::EndedEarly : JobOutcome::Completed;
  host_.JobFinished(outcome);
  if (settings_.QuitAfterJob) host_.Quit(outcome);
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
