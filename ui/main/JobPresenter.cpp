/*
 * Words what the resize job reports and passes it on. The Show methods take their texts from
 * jobtexts and push them through the pure virtual setters, so the derived host decides where they
 * land. A label that is not set again is left with what it had, which is why some methods blank
 * the ones that no longer apply. The questions and Report go to dialogs instead, each with a
 * DialogOwner that lives until the dialog has been answered.
 */
#include "ui/main/JobPresenter.h"

#include "platform/text/Text.h"
#include "ui/main/JobTexts.h"

using jobtexts::Box;
using jobtexts::BoxLabel;

void JobPresenter::ShowProgress(int32_t imageNumber, int32_t imageCount) {
  SetStatusText(jobtexts::ProgressText(imageNumber, imageCount));
}

// Each status other than Ready gets the invitation to drop images. ShowProgress sets no colour of
// its own, so its text appears in whatever colour was set last.
void JobPresenter::ShowStatus(engine::JobStatus status) {
  SetStatusTextColor(jobtexts::StatusTextColor());
  SetStatusText(status == engine::JobStatus::Ready ? jobtexts::ReadyText()
                                                   : jobtexts::DropImagesText());
}

void JobPresenter::SetIndicator(engine::Indicator indicator, bool lit) {
  SetLamp(indicator, lit ? jobtexts::IndicatorActiveColor() : jobtexts::IndicatorIdleColor());
}

void JobPresenter::ShowSource(const QString& name, const ImageInfo& info) {
  SetLabel(Box::Source, BoxLabel::Name, name);
  SetLabel(Box::Source, BoxLabel::Width, Str(info.width));
  SetLabel(Box::Source, BoxLabel::Height, Str(info.height));
  SetLabel(Box::Source, BoxLabel::Quality, jobtexts::SourceQualityText());
  SetLabel(Box::Source, BoxLabel::Resolution,
           jobtexts::ResolutionText(info.horizontalResolution, info.verticalResolution));
}

void JobPresenter::ShowSourceFileSize(uint64_t bytes) {
  SetLabel(Box::Source, BoxLabel::FileSize, jobtexts::SizeText(bytes));
}

// The text sizes of both name labels are set here, not in ShowSource, because this is the call
// that has both names. Each size follows its own name's length, so the two boxes can differ.
void JobPresenter::ShowOutputName(const QString& sourceName, const QString& outputName) {
  SetLabel(Box::Destination, BoxLabel::Name, outputName);
  // No file of that name is written yet: the previous image's size would pass for its.
  SetLabel(Box::Destination, BoxLabel::FileSize, QString());
  SetNameLabelTextSize(Box::Source, jobtexts::NameLabelTextSize(sourceName));
  SetNameLabelTextSize(Box::Destination, jobtexts::NameLabelTextSize(outputName));
}

// An unknown mode changes nothing in the box. Otherwise width and height are set only if the size
// carries a label for them: with a width label alone, the height keeps its earlier text while
// quality and resolution are still updated.
void JobPresenter::ShowTargetSize(const engine::TargetSize& size, int32_t quality,
                                  int32_t resolution) {
  if (!size.modeKnown) return;
  if (size.widthLabel)
    SetLabel(Box::Destination, BoxLabel::Width, jobtexts::SizeLabelText(*size.widthLabel, size.percent));
  if (size.heightLabel)
    SetLabel(Box::Destination, BoxLabel::Height, jobtexts::SizeLabelText(*size.heightLabel, size.percent));
  SetLabel(Box::Destination, BoxLabel::Quality, Str(quality));
  SetLabel(Box::Destination, BoxLabel::Resolution, Str(resolution));
}

// The label and the results row share one text, so the leading blank of the kilobyte form shows in
// both.
void JobPresenter::ShowWritten(const QString& outputName, uint64_t bytes) {
  const QString size = jobtexts::WrittenSizeText(bytes);
  SetLabel(Box::Destination, BoxLabel::FileSize, size);
  AddResultRow(outputName, size);
}

// Sets all six destination labels, so nothing of the image before stays beside "Not resized". The
// row carries the source name, as a skipped image has no output to name.
void JobPresenter::ShowSkipped(const QString& sourceName, const engine::SkipReason& reason) {
  const jobtexts::SkipTexts texts = jobtexts::SkipTextsOf(reason);
  SetLabel(Box::Destination, BoxLabel::Name, jobtexts::NotResizedText());
  SetLabel(Box::Destination, BoxLabel::Height, texts.heightLabel);
  SetLabel(Box::Destination, BoxLabel::Width, texts.widthLabel);
  SetLabel(Box::Destination, BoxLabel::Quality, QString());
  SetLabel(Box::Destination, BoxLabel::Resolution, QString());
  SetLabel(Box::Destination, BoxLabel::FileSize, QString());
  AddResultRow(sourceName, texts.rowText);
}

QString JobPresenter::AskTargetFolder() {
  DialogOwner owner(QuestionOwner());
  return Dialogs::Current().SelectFolder(FolderRequest{jobtexts::FolderQuestionTitle(),
                                                       jobtexts::FolderQuestionPrompt(),
                                                       jobtexts::FolderQuestionActionCaption()});
}

// The question asks whether to go on, so Yes means continue and No means stop. Whatever else
// MsgBox returns becomes Other, which leaves it to the job to decide what an answer that is
// neither means.
engine::StopAnswer JobPresenter::AskToContinue() {
  DialogOwner owner(QuestionOwner());
  const int answer = MsgBox(jobtexts::StopQuestionMessage(), msgbox::YesNo | msgbox::QuestionIcon);
  if (answer == msgbox::Yes) return engine::StopAnswer::Yes;
  if (answer == msgbox::No) return engine::StopAnswer::No;
  return engine::StopAnswer::Other;
}

engine::OverwriteAnswer JobPresenter::AskOverwrite(const QString& outputName) {
  DialogOwner owner(QuestionOwner());
  // The dialog is a member used again for each question, so everything that depends on the file
  // must be set before ShowModal.
  MessageDialog& dialog = overwriteDialog_;
  dialog.Icon = 1;
  dialog.ActionButton()->Caption = jobtexts::OverwriteYesCaption();
  dialog.CancelButton()->Visible = true;
  dialog.AlternateActionButton()->Visible = true;
  dialog.AlternateActionButton()->Caption = jobtexts::OverwriteReplaceAllCaption();
  dialog.Message = jobtexts::OverwriteMessage(outputName);
  dialog.Explanation = jobtexts::OverwriteExplanation();
  // The result is compared by address with the dialog's own buttons. Whatever is neither Yes nor
  // Replace all, a null pointer included, counts as Cancel, so a file is replaced only on an
  // explicit press.
  const MessageDialogButton* pressed = dialog.ShowModal();
  if (pressed == dialog.ActionButton()) return engine::OverwriteAnswer::Yes;
  if (pressed == dialog.AlternateActionButton()) return engine::OverwriteAnswer::ReplaceAll;
  return engine::OverwriteAnswer::Cancel;
}

void JobPresenter::Report(const engine::JobProblem& problem) {
  DialogOwner owner(QuestionOwner());
  using engine::JobProblem;
  // There is no default case: a new kind of problem needs its own case here, or it is dropped
  // without a message.
  switch (problem.kind) {
    case JobProblem::UnreadableImage:
      MsgBox(jobtexts::UnreadableImageMessage() + EndOfLine() +
             jobtexts::UnreadableImageLine(problem.file, problem.reason));
      return;
    case JobProblem::TargetFolderMissing:
      MsgBox(jobtexts::TargetFolderMissingMessage(), msgbox::CautionIcon);
      return;
    case JobProblem::TargetNotAFolder:
      MsgBox(jobtexts::TargetNotAFolderMessage(problem.file), msgbox::CautionIcon);
      return;
    case JobProblem::WatermarkPictureMissing:
      MsgBox(jobtexts::WatermarkPictureMissingMessage(), msgbox::CautionIcon);
      return;
    case JobProblem::WatermarkPictureUnusable:
      MsgBox(jobtexts::WatermarkPictureUnusableMessage(problem.file, problem.reason), msgbox::CautionIcon);
      return;
    case JobProblem::WriteFailed:
      MsgBox(jobtexts::WriteFailedMessage(problem.file, problem.reason), msgbox::CautionIcon);
      return;
    case JobProblem::PictureTooLarge:
      // The reason is built from the picture's size and the limit it broke; problem.reason is not
      // used for this kind. The frame and the stop icon are the same as for Failed.
      MsgBox(jobtexts::JobFailedMessage(jobtexts::PictureTooLargeReason(problem.picture, problem.limit)),
             msgbox::StopIcon);
      return;
    case JobProblem::Failed:
      MsgBox(jobtexts::JobFailedMessage(problem.reason), msgbox::StopIcon);
      return;
  }
}
