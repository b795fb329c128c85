/*
 * Builds the English texts that tell the user about a job: progress, resolution, file sizes and
 * the messages for problems and questions. Each function depends on its arguments alone, apart
 * from the line breaks, which come from EndOfLine. WrittenSizeText builds on SizeText and
 * recognises its unit by the ending, so the two must keep the same " KB" spelling.
 */
#include "engine/JobTexts.h"

#include "platform/Text.h"

namespace engine {

QString ProgressText(int32_t imageNumber, int32_t imageCount) {
  return "Image " + Str(imageNumber) + " of " + Str(imageCount);
}

// The mean of both directions, formed as doubles so the sum cannot overflow and halves survive: 72
// and 73 give 72.5.
QString ResolutionText(int32_t horizontalDpi, int32_t verticalDpi) {
  return Str((static_cast<double>(horizontalDpi) + static_cast<double>(verticalDpi)) / 2.0);
}

QString SizeText(uint64_t bytes) {
  const double length = static_cast<double>(bytes);
  // Kilobytes are thousands of bytes, yet the change to megabytes comes at 1024 of them, so
  // 1,024,000 bytes is the first size shown in MB.
  if (length / 1000.0 < 1024.0) return Str(length / 1000.0) + " KB";
  const QString megabytes = Str(length / 1000000.0);
  const int point = InStr(megabytes, ".");
  if (point == 0) return megabytes + " MB";
  // Decimals are cut, not rounded: 2,567,000 bytes give 2.567, of which "2." and "56" are kept.
  // InStr counts from 1, so Left includes the point.
  return Left(megabytes, point) + Mid(megabytes, point + 1, 2) + " MB";
}

QString WrittenSizeText(uint64_t bytes) {
  const QString text = SizeText(bytes);
  return text.endsWith(" KB") ? " " + text : text;
}

QString UnreadableImageMessage() {
  const QString eol = EndOfLine();
  return eol + "There is a problem with some images." + eol + eol +
         "Please check the images or try other images!";
}

QString TargetFolderMissingMessage() {
  const QString eol = EndOfLine();
  return "The \"Destination Folder\" does not exist." + eol + eol + eol +
         "Please choose in Preferences Window a \"Default Folder\" and try it again!";
}

// Yes means go on and No means stop, so the answer is the reverse of the stop request that raises
// the question.
QString StopQuestionMessage() {
  const QString eol = EndOfLine();
  return "Do you want to continue with the Resizing process?" + eol + eol +
         "Click ''Yes'' to continue or ''No'' to cancel the process!";
}

QString WatermarkPictureMissingMessage() {
  const QString eol = EndOfLine();
  return "The photo for the image watermark does not exist." + eol + eol +
         "Please choose a new photo for the image watermark or switch off the option image "
         "watermark and try it again.";
}

QString WriteFailedMessage(const QString& path, const QString& reason) {
  const QString eol = EndOfLine();
  return "The new image could not be written:" + eol + path + eol + eol + reason;
}

QString JobFailedMessage(const QString& reason) {
  const QString eol = EndOfLine();
  return "The Resizing process has stopped because of an error:" + eol + eol + reason;
}

QString PictureTooLargeReason(int32_t width, int32_t height) {
  return "There is not enough memory for a picture of " + Str(width) + " x " + Str(height) +
         " pixels.";
}

}  // namespace engine
