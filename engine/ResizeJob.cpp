#include "engine/ResizeJob.h"

#include "engine/JobTexts.h"
#include "engine/LimitFilter.h"
#include "engine/OutputFile.h"
#include "engine/OutputNaming.h"
#include "engine/OutputPicture.h"
#include "engine/OverwriteQuestion.h"
#include "engine/SettingsAdapters.h"
#include "engine/SourceDecode.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "intake/JobListOrder.h"
#include "platform/Exceptions.h"
#include "platform/ImageReader.h"
#include "platform/Text.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Thread.h"

#include <QStringList>
#include <optional>

namespace engine {

namespace {

enum class ImageEnd { Next, EndJob };

// The pixel work of one image, done on a worker thread while the job waits: the source decoded
// only as large as the output needs, drawn at the target size, turned and given its resolution.
struct RenderedImage {
  PicturePtr source;
  PicturePtr output;
  bool unreadable = false;
  bool tooLarge = false;
};

RenderedImage DecodeAndRender(const QString& path, const ImageInfo& info, const TargetSize& size,
                              int32_t rotation, int32_t dpi) {
  RenderedImage rendered;
  const ImageReadResult read = ReadSourceForOutput(path, size, info);
  if (!read.ok()) {
    rendered.unreadable = true;
    return rendered;
  }
  rendered.source = read.picture;
  const TargetSize drawn = TargetSizeForDecodedSource(size, info.width, info.height,
                                                      rendered.source->Width(),
                                                      rendered.source->Height());
  PicturePtr output = RenderOutputPicture(*rendered.source, drawn);
  if (!output) {
    rendered.tooLarge = true;
    return rendered;
  }
  if (NormalizedRotation(rotation) != 0) output = RotateOutputPicture(output, rotation);
  ApplyOutputResolution(*output, dpi);
  rendered.output = output;
  return rendered;
}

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
  ImageEnd Unreadable();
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
  WatermarkStamp stamp_;
  std::optional<SourceDates> sourceDates_;
  bool endingJob_ = false;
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
    const FolderItem folder = GetFolderItem(Dialogs::Current().SelectFolder(FolderQuestionPrompt()));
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
  stamp_ = std::move(*stamp);
  return true;
}

void ResizeJob::Loop() {
  for (;;) {
    if (remaining_ <= 0) return EndJob();
    if (host_.StopRequested()) {
      const int answer = MsgBox(StopQuestionMessage(), 36, QString());
      if (answer == 6) {
        host_.ClearStopRequest();
      } else if (answer == 7) {
        host_.ClearStopRequest();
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
  const QString path = paths_[listIndex_];

  host_.SetStatusText(ProgressText(imageNumber_, static_cast<int32_t>(names_.size())));
  Light(Indicator::Reading, true);
  host_.Refresh();

  // The header tells the size: a skipped image is never decoded.
  const FolderItem source = GetFolderItem(path);
  if (source.IsNil()) return Unreadable();
  const ImageInfo info = ReadImageInfo(source.AbsolutePath());
  if (!info.ok() || info.width < 1 || info.height < 1) return Unreadable();

  const FileDates fileDates{[&source] { return source.CreationDate(); },
                            [&source] { return source.ModificationDate(); }};
  if (const auto reason =
          ApplyLimitFilter(LimitSettingsOf(settings_), info.width, info.height, fileDates)) {
    ShowSourceLabels(name, info);
    return SkipImage(*reason, name);
  }

  const TargetSize size = ComputeTargetSize(SizeSettingsOf(settings_), info.width, info.height);
  const int32_t rotation = settings_.RotationVar;
  const int32_t dpi = settings_.ZielFotoRes;
  RenderedImage rendered = Thread::RunOffThread(
      [&] { return DecodeAndRender(source.AbsolutePath(), info, size, rotation, dpi); });
  if (rendered.unreadable) return Unreadable();
  host_.SetPicture(rendered.source);
  rendered.source.reset();
  ShowSourceLabels(name, info);
  host_.Refresh();

  // Output name; the rename number advances for every image named.
  const NamingResult naming = MakeOutputName(NamingSettingsOf(settings_), name);
  settings_.NameNummer = naming.nextNumber;
  const QString outputName = naming.outputName;
  host_.SetLabel(Box::Destination, BoxLabel::Name, outputName);
  host_.SetNameLabelTextSize(Box::Source, NameLabelTextSize(name));
  host_.SetNameLabelTextSize(Box::Destination, NameLabelTextSize(outputName));

  // The source's dates for the output, and its size.
  if (settings_.OFDateStatus)
    sourceDates_ = SourceDates{source.CreationDate(), source.ModificationDate()};
  host_.SetLabel(Box::Source, BoxLabel::FileSize, SizeText(static_cast<uint64_t>(source.Length())));
  Light(Indicator::Reading, false);
  Light(Indicator::Resizing, true);
  host_.Refresh();

  if (size.modeKnown) {
    StoreTargetSize(settings_, size);
    ShowTargetSize(size);
  }
  if (rendered.tooLarge) {
    const QSize picture = size.PictureSize();
    throw RuntimeException(PictureTooLargeReason(picture.width(), picture.height()).toStdString());
  }
  const PicturePtr output = rendered.output;

  Light(Indicator::Resizing, false);
  Light(Indicator::Writing, true);

  host_.Refresh();
  const FolderItem target = ResolveTargetFile(settings_.DefaultTargetFolder, outputName);
  if (target.IsNil()) return TargetFolderMissing();

  stamp_.Apply(*output);
  host_.SetPicture(output);

  const bool targetIsPendingSource = pendingSources_->IsPending(target.AbsolutePath(), listIndex_);
  if (overwrite_.Decide(target.Exists(), targetIsPendingSource, overwriteDialog_, outputName) ==
      OverwriteQuestion::Outcome::EndJob) {
    Light(Indicator::Writing, false);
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

ImageEnd ResizeJob::Unreadable() {
  Light(Indicator::Reading, false);
  host_.SetPicture(nullptr);
  MsgBox(UnreadableImageMessage());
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
  return ImageEnd::EndJob;
}

ImageEnd ResizeJob::WriteFailed(const IOException& error) {
  Light(Indicator::Writing, false);
  host_.Refresh();
  MsgBox(WriteFailedMessage(QString::fromStdString(error.path()),
                            QString::fromStdString(error.reason())),
         48, QString());
  host_.Refresh();
  return ImageEnd::EndJob;
}

void ResizeJob::AdvanceCounters() {
  ++listIndex_;
  --remaining_;
  ++imageNumber_;
}

void ResizeJob::EndJob() {
  endingJob_ = true;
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
  if (settings_.QuitAfterJob) host_.Quit();
}

void ResizeJob::Failed(const std::exception& error) {
  Light(Indicator::Reading, false);
  Light(Indicator::Resizing, false);
  Light(Indicator::Writing, false);
  host_.Refresh();
  MsgBox(JobFailedMessage(QString::fromStdString(error.what())), 16, QString());
  EndJob();
}

}  // namespace

void RunResizeJob(JobHost& host) { ResizeJob(host).Run(); }

}  // namespace engine
