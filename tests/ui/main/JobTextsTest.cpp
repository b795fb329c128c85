/*
 * Checks the functions that turn byte counts, resolutions, paths and intake states into the words
 * a person reads. They are called directly with plain values, so no window, dialog or job host is
 * needed. The tests compare whole strings, spaces included, except for two messages of which only
 * the number of lines is checked. The suite shares its name with tests in JobPresenterTest.cpp, so
 * a new test needs a name unused in both files.
 */
#include "ui/main/JobTexts.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

TEST(JobTexts, SizeText) {
  struct {
    uint64_t bytes;
    const char* text;
    const char* written;
  } cases[] = {
      {0, "0 KB", " 0 KB"},
      {123456, "123.456 KB", " 123.456 KB"},
      {1023500, "1023.5 KB", " 1023.5 KB"},
      {1023999, "1023.999 KB", " 1023.999 KB"},
      {1024000, "1.02 MB", "1.02 MB"},
      {2000000, "2 MB", "2 MB"},
      {2500000, "2.5 MB", "2.5 MB"},
      {100000000, "100 MB", "100 MB"},
      {123456789, "123.45 MB", "123.45 MB"},  // cut, not rounded
      {1999999999, "1999.99 MB", "1999.99 MB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jobtexts::SizeText(c.bytes), QString(c.text)) << c.bytes;
    EXPECT_EQ(jobtexts::WrittenSizeText(c.bytes), QString(c.written)) << c.bytes;
  }
}

TEST(JobTexts, ProgressAndResolution) {
  EXPECT_EQ(jobtexts::ProgressText(1, 12), "Image 1 of 12");
  EXPECT_EQ(jobtexts::ResolutionText(72, 72), "72");
  // Unequal resolutions give their mean: (72 + 73) / 2 is 72.5, and (300 + 72) / 2 is 186.
  EXPECT_EQ(jobtexts::ResolutionText(72, 73), "72.5");
  EXPECT_EQ(jobtexts::ResolutionText(300, 72), "186");
  // The sum of these two values does not fit in a 32-bit int, so the mean must be formed in a
  // wider type.
  EXPECT_EQ(jobtexts::ResolutionText(2147483647, 2147483647), "2147483647");
}

TEST(JobTexts, MessagesAreLinesJoinedByLineEnds) {
  // Splitting at the program's own line end makes each blank line an empty string; a leading one
  // means the message starts with a line end.
  auto lines = [](const QString& text) { return text.split(EndOfLine()); };
  EXPECT_EQ(lines(jobtexts::UnreadableImageMessage()),
            QStringList({"", "There is a problem with some images.", "",
                         "Please check the images or try other images!"}));
  EXPECT_EQ(lines(jobtexts::TargetFolderMissingMessage()),
            QStringList({"The \"Destination Folder\" does not exist.", "", "",
                         "Please choose in Preferences Window a \"Default Folder\" and try it "
                         "again!"}));
  EXPECT_EQ(lines(jobtexts::TargetNotAFolderMessage("/photos/out")),
            QStringList({"The \"Destination Folder\" is not a folder:", "/photos/out", "",
                         "Please choose in Preferences Window a \"Default Folder\" and try it "
                         "again!"}));
  EXPECT_EQ(jobtexts::UnreadableImageLine("/photos/b.jpg", "the file is empty"), "/photos/b.jpg: the file is empty");
  EXPECT_EQ(jobtexts::UnreadableImageLine("/photos/b.jpg", ""), "/photos/b.jpg: unknown error");
  EXPECT_EQ(lines(jobtexts::StopQuestionMessage()).size(), 3);
  EXPECT_EQ(lines(jobtexts::WatermarkPictureMissingMessage()).size(), 3);
}

// The status line while images are dropped, by the state intake speaks.
TEST(JobTexts, IntakeStatus) {
  using jobtexts::IntakeStatusText;
  EXPECT_EQ(IntakeStatusText(IntakeStatus::SearchingSubfolders, 0), " Searching subfolders . . .");
  EXPECT_EQ(IntakeStatusText(IntakeStatus::NoImage, 0), "Folder contains no Image.");
  // One image takes the singular and a leading space, which the plural lacks; both keep two spaces
  // before "loaded".
  EXPECT_EQ(IntakeStatusText(IntakeStatus::ImagesLoaded, 1), " 1 Image  loaded . . .");
  EXPECT_EQ(IntakeStatusText(IntakeStatus::ImagesLoaded, 7), "7 Images  loaded . . .");
}
