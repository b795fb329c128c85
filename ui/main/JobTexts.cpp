/*
 * Builds the wording for the resize job from plain values and enums. The functions keep no state
 * and show nothing themselves; callers such as JobPresenter place the results. Those that choose
 * by enum switch without a default and return a general text after the switch, so a value without
 * a case still yields something. Longer messages are put together from shared pieces, such as the
 * line that names an unreadable image, so the same fault reads the same in different boxes.
 */
#include "ui/main/JobTexts.h"

#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Picture.h"
#include "platform/text/Text.h"
#include "ui/main/SizeModeTexts.h"

#include <cmath>

namespace jobtexts {

QString IntakeStatusText(IntakeStatus status, int32_t imageCount) {
  switch (status) {
    case IntakeStatus::SearchingSubfolders: return QStringLiteral(" Searching subfolders . . .");
    case IntakeStatus::NoImage: return QStringLiteral("Folder contains no Image.");
    // Only this status uses the count. One image has its own wording; every other count, zero
    // included, takes the plural.
    case IntakeStatus::ImagesLoaded:
      if (imageCount == 1) return QStringLiteral(" 1 Image  loaded . . .");
      return Str(imageCount) + QStringLiteral(" Images  loaded . . .");
  }
  return QString();
}

QString ProgressText(int32_t imageNumber, int32_t imageCount) {
  return "Image " + Str(imageNumber) + " of " + Str(imageCount);
}

QString ResolutionText(int32_t horizontalDpi, int32_t verticalDpi) {
  // Both values become doubles before they are added: the sum cannot overflow int32_t, and an odd
  // sum keeps its half.
  return Str((static_cast<double>(horizontalDpi) + static_cast<double>(verticalDpi)) / 2.0);
}

QString SizeText(uint64_t bytes) {
  const double length = static_cast<double>(bytes);
  // The kilobyte is 1000 bytes, but the switch to megabytes comes at 1024 of them: 1,000,000 bytes
  // is still shown in KB, and 1,024,000 is the first length shown in MB.
  if (length / 1000.0 < 1024.0) return Str(length / 1000.0) + " KB";
  const QString megabytes = Str(length / 1000000.0);
  // InStr counts from 1 and gives 0 for no match, so a whole number of megabytes goes out without
  // decimals. For 1,029,000 bytes the text is "1.029" and the point is at 2: Left gives "1.", Mid
  // gives "02", and the result is "1.02 MB", cut where rounding would give 1.03.
  const int point = InStr(megabytes, ".");
  if (point == 0) return megabytes + " MB";
  return Left(megabytes, point) + Mid(megabytes, point + 1, 2) + " MB";
}

// Recognises the kilobyte form by its ending, so the unit's spelling here must stay the same as in
// SizeText.
QString WrittenSizeText(uint64_t bytes) {
  const QString text = SizeText(bytes);
  return text.endsWith(" KB") ? " " + text : text;
}

// A name of 30 characters still gets size 10; from 31 on it gets 9.
double NameLabelTextSize(const QString& labelText) { return Len(labelText) >= 31 ? 9 : 10; }

// The percentage is used only for the Percent note. The fixed and cropped forms come from
// sizetexts, which gets the bare value and adds its own wording.
QString SizeLabelText(const engine::SizeLabel& label, int32_t percent) {
  const QString value = Str(label.value);
  switch (label.note) {
    case engine::SizeNote::None: return value;
    case engine::SizeNote::Percent: return value + " (" + Str(percent) + "%)";
    case engine::SizeNote::Fixed: return sizetexts::Fixed(label.value);
    case engine::SizeNote::Calculated: return value + " (calculated)";
    case engine::SizeNote::LongestSide: return value + " (longest side)";
    case engine::SizeNote::Cropped: return sizetexts::Cropped(label.value);
    case engine::SizeNote::Landscape: return value + " (Landscape)";
    case engine::SizeNote::Portrait: return value + " (Portrait)";
  }
  return value;
}

QString UnderLimitText(int32_t limit) { return "Under limit ( " + Str(limit) + " )"; }

SkipTexts SkipTextsOf(const engine::SkipReason& reason) {
  // For these causes one text serves three places: both size labels show it as it is, and the row
  // puts it in brackets, as in "Not resized. (Not Square)".
  auto named = [](const QString& why) { return SkipTexts{why, why, "Not resized. (" + why + ")"}; };
  switch (reason.cause) {
    case engine::SkipCause::UnderLimit:
      // The order must follow SkipTexts, height before width: both are strings, so a swap would
      // compile unnoticed. Only a side that missed its limit gets a text: with a missed width of
      // 800 and no missed height, the height label is empty and the width label reads "Under limit
      // ( 800 )".
      return {reason.missedHeight ? UnderLimitText(*reason.missedHeight) : QString(),
              reason.missedWidth ? UnderLimitText(*reason.missedWidth) : QString(),
              "Not resized. (Under Limit)"};
    case engine::SkipCause::NotLandscape: return named("Not Landscape");
    case engine::SkipCause::NotPortrait: return named("Not Portrait");
    case engine::SkipCause::NotSquare: return named("Not Square");
    case engine::SkipCause::DateLimit: return named("Date limit");
    case engine::SkipCause::CreationDateRange: return named("Date c. Range");
    case engine::SkipCause::ModificationRange: return named("Date m. Range");
  }
  return named(QString());
}

QString UnreadableImageMessage() {
  const QString eol = EndOfLine();
  return eol + "There is a problem with some images." + eol + eol +
         "Please check the images or try other images!";
}

// Also used inside WatermarkPictureUnusableMessage. An empty reason is replaced, so the line never
// ends at the colon.
QString UnreadableImageLine(const QString& path, const QString& reason) {
  return path + ": " + (reason.isEmpty() ? QStringLiteral("unknown error") : reason);
}

QString TargetFolderMissingMessage() {
  const QString eol = EndOfLine();
  return "The \"Destination Folder\" does not exist." + eol + eol + eol +
         "Please choose in Preferences Window a \"Default Folder\" and try it again!";
}

QString TargetNotAFolderMessage(const QString& path) {
  const QString eol = EndOfLine();
  return "The \"Destination Folder\" is not a folder:" + eol + path + eol + eol +
         "Please choose in Preferences Window a \"Default Folder\" and try it again!";
}

QString StopQuestionMessage() {
  const QString eol = EndOfLine();
  // The names in quotes are the buttons of the Yes/No box that AskToContinue opens; wording and
  // buttons must change together.
  return "Do you want to continue with the Resizing process?" + eol + eol +
         "Click ''Yes'' to continue or ''No'' to cancel the process!";
}

namespace {

QString ChooseAnotherWatermarkText() {
  return "Please choose a new photo for the image watermark or switch off the option image "
         "watermark and try it again.";
}

}  // namespace

QString WatermarkPictureMissingMessage() {
  const QString eol = EndOfLine();
  return "The photo for the image watermark does not exist." + eol + eol + ChooseAnotherWatermarkText();
}

QString WatermarkPictureUnusableMessage(const QString& path, const QString& reason) {
  const QString eol = EndOfLine();
  return "The photo for the image watermark cannot be used:" + eol + UnreadableImageLine(path, reason) + eol +
         eol + ChooseAnotherWatermarkText();
}

QString WriteFailedMessage(const QString& path, const QString& reason) {
  const QString eol = EndOfLine();
  return "The new image could not be written:" + eol + path + eol + eol + reason;
}

QString JobFailedMessage(const QString& reason) {
  const QString eol = EndOfLine();
  return "The Resizing process has stopped because of an error:" + eol + eol + reason;
}

QString PictureTooLargeReason(QSize picture, engine::PictureLimit limit) {
  const QString size = Str(picture.width()) + " x " + Str(picture.height()) + " pixels";
  switch (limit) {
    case engine::PictureLimit::JpegSide:
      return "A picture of " + size + " is too large: a JPEG's sides are at most " +
             Format(kMaxJpegSide, "#,##0") + " pixels.";
    case engine::PictureLimit::Pixels: {
      // The side of the largest square within the pixel limit, given as an example. The cast drops
      // the fraction, so the square shown does not go beyond the limit.
      const auto side = int32_t(std::sqrt(double(Picture::kMaxPixels)));
      return "A picture of " + size + " is too large: a picture has at most " +
             Format(double(Picture::kMaxPixels), "#,##0") + " pixels (" + Str(side) + " x " +
             Str(side) + ").";
    }
    case engine::PictureLimit::Memory:
      // Memory has no figure to quote, so it leaves the switch for the general sentence below,
      // which also serves a limit without a case.
      break;
  }
  return "There is not enough memory for a picture of " + size + ".";
}

QString OverwriteMessage(const QString& outputName) {
  return "The file ''" + outputName +
         "'' still exists in the folder. Do you want to replace this file?";
}

QString OverwriteExplanation() {
  // Quotes the captions from OverwriteYesCaption and OverwriteReplaceAllCaption; a caption changed
  // there must be changed here too.
  return "Click ''Yes'' to replace the file. If you want to replace the next files too, press the "
         "button ''Replace all''.";
}

}  // namespace jobtexts
