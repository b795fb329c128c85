#pragma once
// The texts and colours the main window shows for the resize job: in its status line, its
// indicators, its source and destination boxes, its results list and the job's message boxes.
// The job speaks in states (engine/JobHost.h); these functions turn them into what a person reads.
#include "engine/LimitFilter.h"
#include "engine/TargetSize.h"
#include "intake/IntakeDisplay.h"
#include "platform/picture/Color.h"

#include <QString>
#include <cstdint>

namespace jobtexts {

// Indicator rectangles (Reading, Resizing, Writing) and the status label.
inline constexpr Color IndicatorActiveColor() { return RGB(220, 80, 0); }
inline constexpr Color IndicatorIdleColor() { return RGB(214, 219, 191); }
inline constexpr Color StatusTextColor() { return RGB(80, 80, 80); }
inline QString ReadyText() { return "R e a d y"; }
inline QString DropImagesText() { return "Drop images here."; }
inline QString SourceQualityText() { return "Source Quality"; }
// The destination name label of an image the limit filter skipped.
inline QString NotResizedText() { return "Not resized"; }

// "Image 3 of 12"
QString ProgressText(int32_t imageNumber, int32_t imageCount);
// The status line while images are dropped (the count is the list's).
QString IntakeStatusText(IntakeStatus status, int32_t imageCount);
// The mean of the two resolutions: 72 and 73 give "72.5".
QString ResolutionText(int32_t horizontalDpi, int32_t verticalDpi);

// A file length as the source box shows it: "123.456 KB", "1.02 MB" (1000 bytes to the kilobyte,
// at most two decimals of a megabyte, cut off, not rounded).
QString SizeText(uint64_t bytes);
// The same for a written file: the kilobyte form has one leading blank, " 123.456 KB".
QString WrittenSizeText(uint64_t bytes);

// Font size of the source and destination name labels: long names get the smaller size.
double NameLabelTextSize(const QString& labelText);

// A width or height label of the destination box: "310 (31%)", "640 (Fixed)", "480 cropped".
QString SizeLabelText(const engine::SizeLabel& label, int32_t percent);

// What the destination box and the results row say of a skipped image.
struct SkipTexts {
  QString heightLabel;
  QString widthLabel;
  QString rowText;
  friend bool operator==(const SkipTexts&, const SkipTexts&) = default;
};
SkipTexts SkipTextsOf(const engine::SkipReason& reason);
// The label text of a missed size limit: "Under limit ( 800 )".
QString UnderLimitText(int32_t limit);

// Message boxes and dialogs of the job.
QString UnreadableImageMessage();
// The line after it that names the image and tells why it cannot be read:
// "/photos/b.jpg: the file is empty".
QString UnreadableImageLine(const QString& path, const QString& reason);
QString TargetFolderMissingMessage();
// A file stands where the target folder should be.
QString TargetNotAFolderMessage(const QString& path);
QString StopQuestionMessage();
QString WatermarkPictureMissingMessage();
// A watermark picture that exists but cannot be used (not a file, not an image, too large):
// "/marks/logo.png: it is a folder".
QString WatermarkPictureUnusableMessage(const QString& path, const QString& reason);
// A file the job could not write, with the reason.
QString WriteFailedMessage(const QString& path, const QString& reason);
// Any other failure that ended the job.
QString JobFailedMessage(const QString& reason);
// An output picture that cannot be made, with the limit it goes beyond: "A picture of 70000 x 100
// pixels is too large: a JPEG's sides are at most 65,500 pixels."
QString PictureTooLargeReason(QSize picture, engine::PictureLimit limit);
inline QString FolderQuestionActionCaption() { return "Select"; }
inline QString FolderQuestionTitle() { return "Folder Selection"; }
inline QString FolderQuestionPrompt() { return "Please select a folder, to put the new images into."; }
// The overwrite question.
QString OverwriteMessage(const QString& outputName);
QString OverwriteExplanation();
inline QString OverwriteYesCaption() { return "Yes"; }
inline QString OverwriteReplaceAllCaption() { return "Replace all"; }

}  // namespace jobtexts
