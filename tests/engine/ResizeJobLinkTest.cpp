// A symbolic link standing in the target folder under an output name: the job asks about it as
// about any file there, and replaces the link itself, never what it leads to.
#include "JobFixture.h"

#include <QFile>

using namespace jobtest;

class ResizeJobLinkTest : public JobTest {};

TEST_F(ResizeJobLinkTest, ALinkUnderTheOutputNameIsAskedAboutAndReplacedItself) {
  Open();
  const QString outside = work_.qpath() + "/outside";
  QDir().mkpath(outside);
  mainwintest::WriteBytes(outside + "/kept.jpg", "keep me");
  ASSERT_TRUE(QFile::link(outside + "/never.jpg", TargetPath("01.jpg")));  // dangling
  ASSERT_TRUE(QFile::link(outside + "/kept.jpg", TargetPath("02.jpg")));
  const QStringList sources = {SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120)};

  // Cancel: the job ends and the links stay as they are.
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel", "The file ''01.jpg'' still exists in the folder.");
    DropAndResize(sources);
    EXPECT_EQ(dialogs.Pending(), 0);
  }
  EXPECT_TRUE(QFileInfo(TargetPath("01.jpg")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(outside + "/never.jpg"));

  // Yes to each: both links become the written files; nothing outside the folder changes.
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Yes", "''01.jpg''").Press("Yes", "''02.jpg''");
    DropAndResize(sources);
    EXPECT_EQ(dialogs.Pending(), 0);
  }
  for (const QString name : {"01.jpg", "02.jpg"}) {
    EXPECT_FALSE(QFileInfo(TargetPath(name)).isSymLink()) << name.toStdString();
    EXPECT_TRUE(ReadJpegHeader(TargetPath(name)).ok) << name.toStdString();
  }
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg"})) << "no temporary file left";
  EXPECT_FALSE(QFileInfo::exists(outside + "/never.jpg"));
  EXPECT_EQ(mainwintest::ReadBytes(outside + "/kept.jpg"), "keep me");
  EXPECT_EQ(Rows().size(), 2);
}
