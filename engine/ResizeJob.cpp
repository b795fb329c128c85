#include "engine/ResizeJob.h"

#include "engine/ImageLookahead.h"
#include "engine/JobTexts.h"
#include "engine/LimitFilter.h"
#include "engine/OutputFile.h"
#include "engine/OutputNaming.h"
#include "engine/OutputPicture.h"
#include "engine/OverwriteQuestion.h"
#include "engine/SettingsAdapters.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "intake/JobListOrder.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/gui/Dialogs.h"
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
  ImageEnd ProcessImage();

  void ShowSourceLabels(const QString& name, const ImageInfo& info);
  void ShowTargetSize(const TargetSize& size);
  ImageEnd Unreadable(const QString& reason);
  ImageEnd SkipImage(const SkipReason& reason, const QString& name);
  ImageEnd TargetFolderMissing();
  ImageEnd WriteFailed(const IOException& error);
  void AdvanceCounters();
  void EndJob();
  void Failed(const std::exception& error);

  void Light(Indicator indicator, bool active) {
    host_.SetIndicator(indicator, active ? IndicatorActiveColor() : IndicatorIdleColor());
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
  std::optional<QSize> savedTargetSize_;  // size mode "4" gets its width and height back

  MessageDialog overwriteDialog_;
  OverwriteQuestion overwrite_;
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
    const FolderItem folder = GetFolderItem(Dialogs::Current().SelectFolder(
        FolderRequest{FolderQuestionTitle(), FolderQuestionPrompt(), FolderQuestionActionCaption()}));
    if (folder.IsNil()) {
      jobs.Clear();
      host_.SetStatusTextColor(StatusTextColor());
      host_.SetStatusText(DropImagesText());
      host_.SetPreferencesEnabled(true);
      host_.SetResizeEnabled(false);
      return false;
    }
    settings_.DefaultTargetFolder = folder.AbsolutePath();
  }

  if (remaining_ != 0) host_.ClearResults();
  host_.ClearStopRequest();
  startNumber_ = settings_.NameNummer;
  if (settings_.ResizeMenuIndex == "4")
    savedTargetSize_ = QSize(settings_.ZielFotoBreite, settings_.ZielFotoHoehe);
  if (settings_.NameNrLastStatus) settings_.NameNummer = settings_.NameNrLast;
  pendingSources_.emplace(paths_);

  std::optional<WatermarkStamp> stamp =
      PrepareWatermarkStamp(ImageWatermarkOf(settings_), TextWatermarkOf(settings_));
  if (!stamp) {
    MsgBox(WatermarkPictureMissingMessage(), 48);
    host_.SetPreferencesEnabled(true);
    return false;
  }
  // The settings that decide the pixel work are fixed from here to the end of the job.
  lookahead_ = std::make_unique<ImageLookahead>(
      paths_, PreparationSettings{LimitSettingsOf(settings_), SizeSettingsOf(settings_),
                                  settings_.RotationVar, settings_.ZielFotoRes,
                                  std::make_shared<const WatermarkStamp>(std::move(*stamp))});
  return true;
}

void ResizeJob::Loop() {
  for (;;) {
    if (remaining_ <= 0) return EndJob();
    // Between two images the job waits here for the next one's pixels, and a stop is asked
    // about as soon as it is requested. (Before the first image no stop can have been asked.)
    if (listIndex_ > 0)
      lookahead_->WaitFor(listIndex_, [this] { return host_.StopRequested(); });
    if (host_.StopRequested()) {
      const int answer = MsgBox(StopQuestionMessage(), 36, QString());
      if (answer == 6) {
        host_.ClearStopRequest();
        continue;
      } else if (answer == 7) {
        host_.ClearStopRequest();
        endedEarly_ = true;
        return EndJob();
      }
      // Any other answer: this image goes ahead and the question comes again before the next.
    }
    if (ProcessImage() == ImageEnd::EndJob) return EndJob();
    host_.Yield();
  }
}

ImageEnd ResizeJob::ProcessImage() {
  const QString name = names_[listIndex_];

  host_.SetStatusText(ProgressText(imageNumber_, static_cast<int32_t>(names_.size())));
  Light(Indicator::Reading, true);
  host_.Refresh();

  // Prepared on a worker thread: the header, the limit filter's verdict and the finished output.
  // A skipped image is judged by its header and never decoded.
  PreparedImage image = lookahead_->Take(listIndex_);
  if (image.unreadable) return Unreadable(image.unreadableReason);
  if (image.skip) {
    ShowSourceLabels(name, image.info);
    return SkipImage(*image.skip, name);
  }
  ShowSourceLabels(name, image.info);
  host_.Refresh();

  // Output name; the rename number advances for every image named.
  const NamingResult naming = MakeOutputName(NamingSettingsOf(settings_), name);
  settings_.NameNummer = naming.nextNumber;
  const QString outputName = naming.outputName;
  host_.SetLabel(Box::Destination, BoxLabel::Name, outputName);
  host_.SetNameLabelTextSize(Box::Source, NameLabelTextSize(name));
  host_.SetNameLabelTextSize(Box::Destination, NameLabelTextSize(outputName));

  // The source's dates for the output, and its size.
  if (settings_.OFDateStatus) sourceDates_ = image.dates;
  host_.SetLabel(Box::Source, BoxLabel::FileSize, SizeText(static_cast<uint64_t>(image.fileLength)));
  Light(Indicator::Reading, false);
  Light(Indicator::Resizing, true);
  host_.Refresh();

  if (image.size.modeKnown) {
    StoreTargetSize(settings_, image.size);
    ShowTargetSize(image.size);
  }
  if (image.tooLarge) {
    const QSize picture = image.size.PictureSize();
    throw RuntimeException(PictureTooLargeReason(picture.width(), picture.height()).toStdString());
  }
  const PicturePtr output = std::move(image.output);

  Light(Indicator::Resizing, false);
  Light(Indicator::Writing, true);

  host_.Refresh();
  const FolderItem target = ResolveTargetFile(settings_.DefaultTargetFolder, outputName);
  if (target.IsNil()) return TargetFolderMissing();

  host_.SetPicture(output);

  const bool targetIsPendingSource = pendingSources_->IsPending(target.AbsolutePath(), listIndex_);
  if (overwrite_.Decide(TargetTaken(target), targetIsPendingSource, overwriteDialog_, outputName) ==
      OverwriteQuestion::Outcome::EndJob) {
    Light(Indicator::Writing, false);
    endedEarly_ = true;
    return ImageEnd::EndJob;
  }

  const int32_t quality = settings_.BildQualitaet;
  const std::optional<SourceDates> dates =
      settings_.OFDateStatus ? sourceDates_ : std::optional<SourceDates>();
  uint64_t written = 0;
  try {
    written = Thread::RunOffThread([&] { return WriteOutputFile(*output, target, quality, dates); });
  } catch (const IOException& error) {
    return WriteFailed(error);
  }
  const QString sizeText = WrittenSizeText(written);
  host_.SetLabel(Box::Destination, BoxLabel::FileSize, sizeText);
  host_.AddResultRow(outputName, sizeText);
  AdvanceCounters();
  Light(Indicator::Writing, false);
  host_.Refresh();
  // An image still to come whose file was just replaced is read again.
  if (targetIsPendingSource) lookahead_->Discard();
  host_.UpdateFolder(target);
  return ImageEnd::Next;
}

void ResizeJob::ShowSourceLabels(const QString& name, const ImageInfo& info) {
  host_.SetLabel(Box::Source, BoxLabel::Name, name);
  host_.SetLabel(Box::Source, BoxLabel::Width, Str(info.width));
  host_.SetLabel(Box::Source, BoxLabel::Height, Str(info.height));
  host_.SetLabel(Box::Source, BoxLabel::Quality, SourceQualityText());
  host_.SetLabel(Box::Source, BoxLabel::Resolution,
                 ResolutionText(info.horizontalResolution, info.verticalResolution));
}

void ResizeJob::ShowTargetSize(const TargetSize& size) {
  if (size.widthLabel) host_.SetLabel(Box::Destination, BoxLabel::Width, *size.widthLabel);
  if (size.heightLabel) host_.SetLabel(Box::Destination, BoxLabel::Height, *size.heightLabel);
  if (size.qualityLabel) host_.SetLabel(Box::Destination, BoxLabel::Quality, *size.qualityLabel);
  if (size.resolutionLabel)
    host_.SetLabel(Box::Destination, BoxLabel::Resolution, *size.resolutionLabel);
}

ImageEnd ResizeJob::Unreadable(const QString& reason) {
  Light(Indicator::Reading, false);
  host_.SetPicture(nullptr);
  MsgBox(UnreadableImageMessage() + EndOfLine() + UnreadableImageLine(paths_[listIndex_], reason));
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::SkipImage(const SkipReason& reason, const QString& name) {
  host_.SetLabel(Box::Destination, BoxLabel::Name, NotResizedText());
  host_.SetLabel(Box::Destination, BoxLabel::Height, reason.heightLabel);
  host_.SetLabel(Box::Destination, BoxLabel::Width, reason.widthLabel);
  host_.SetLabel(Box::Destination, BoxLabel::Quality, QString());
  host_.SetLabel(Box::Destination, BoxLabel::Resolution, QString());
  host_.SetLabel(Box::Destination, BoxLabel::FileSize, QString());
  host_.Refresh();
  host_.AddResultRow(name, reason.rowText);
  host_.Refresh();
  AdvanceCounters();
  Light(Indicator::Reading, false);
  host_.Refresh();
  return ImageEnd::Next;
}

ImageEnd ResizeJob::TargetFolderMissing() {
  Light(Indicator::Writing, false);
  host_.Refresh();
  MsgBox(TargetFolderMissingMessage(), 48, QString());
  host_.Refresh();
  endedEarly_ = true;
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::WriteFailed(const IOException& error) {
  Light(Indicator::Writing, false);
  host_.Refresh();
  MsgBox(WriteFailedMessage(QString::fromStdString(error.path()),
                            QString::fromStdString(error.reason())),
         48, QString());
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
  if (lookahead_) lookahead_->Finish();
  if (savedTargetSize_) {
    settings_.ZielFotoBreite = savedTargetSize_->width();
    settings_.ZielFotoHoehe = savedTargetSize_->height();
  }
  settings_.NameNrLast = settings_.NameNummer;
  if (settings_.RenameMenuIndex == "0") host_.StoreLastIndexInCurrentPreset();
  settings_.NameNummer = startNumber_;
  host_.Jobs().Clear();
  host_.SetStatusTextColor(StatusTextColor());
  host_.SetStatusText(ReadyText());
  host_.SetPreferencesEnabled(true);
  host_.SetResizeEnabled(false);
  host_.JobFinished();
  if (settings_.QuitAfterJob) host_.Quit(endedEarly_ ? JobOutcome::EndedEarly : JobOutcome::Completed);
}

void ResizeJob::Failed(const std::exception& error) {
  Light(Indicator::Reading, false);
  Light(Indicator::Resizing, false);
  Light(Indicator::Writing, false);
  host_.Refresh();
  MsgBox(JobFailedMessage(QString::fromStdString(error.what())), 16, QString());
  endedEarly_ = true;
  EndJob();
}

}  // namespace

void RunResizeJob(JobHost& host) { ResizeJob(host).Run(); }

}  // namespace engine
