// Names that are not UTF-8 on the main window: a folder of them dropped is read, resized and
// written under the sources' own bytes with the rename pattern; what the windows show is text, and
// what they open again is the file itself.
#include "app/FileTypes.h"
#include "doubles/DesktopRecorder.h"
#include "engine/OutputNaming.h"
#include "platform/files/NativePath.h"
#include "platform/files/TextFile.h"
#include "support/DragAndDrop.h"
#include "support/HostileInputs.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWinJobFixture.h"

#include <QLabel>
#include <QTreeWidget>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

using namespace mainwintest;
using nativepath::FromNative;
using nativepath::ToNative;

namespace {

std::set<QByteArray> NamesIn(const QByteArray& folder) {
  std::set<QByteArray> names;
  if (DIR* dir = ::opendir(folder.constData())) {
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') names.insert(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

class MainWinNamesTest : public MainWinJobFixture {
protected:
  // The Latin-1 folder in the source folder, each image a small JPEG.
  QByteArray MakeLatin1Folder() {
    const QByteArray folder = ToNative(Source()) + "archiv\xe9";
    EXPECT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QString plain = Source("plain.jpg");
    testsupport::WriteJpeg(plain, testsupport::QuadrantImage(64, 48));
    const QByteArray jpeg = ReadBytes(plain);
    QFile::remove(plain);
    for (const QByteArray& name : testsupport::Latin1FolderNames()) testsupport::WriteNamedFile(folder, name, jpeg);
    return folder;
  }
};

}  // namespace

TEST_F(MainWinNamesTest, ALatin1FolderDroppedIsWrittenUnderItsOwnBytes) {
  FileTypes::_Initialize();
  MainWinClass& window = OpenWithJobPreset();  // names: the source's name and "_s"
  const QByteArray folder = MakeLatin1Folder();
  ASSERT_TRUE(testsupport::DragAndDropBytes(window.TopLevel(), {folder}));
  ASSERT_EQ(window.JobList.AnzahlDatei(), 3);
  EXPECT_EQ(window.JobMonitorFeld->Text(), "3 Images  loaded . . .");

  window.ResizeButton->Push();
  ASSERT_TRUE(JobOver(window));
  const QByteArray target = ToNative(Target());
  const std::set<QByteArray> expected = {"caf\xe9_s.jpg", "\xff\xfe_s.jpg", "ok_s.jpg"};
  ASSERT_EQ(NamesIn(target), expected);
  for (const QByteArray& name : expected)
    EXPECT_TRUE(ReadFileBytes(GetFolderItem(FromNative(target + name))).startsWith("\xff\xd8")) << name.toHex().toStdString();

  // Shown: a replacement character for each byte kept. The list gives the names back as they are,
  // so a double click opens the written file.
  QTreeWidget* rows = FileSizeWin().TopLevel()->findChild<QTreeWidget*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->topLevelItemCount(), 3);
  QStringList shown;
  for (int row = 0; row < 3; ++row) shown << rows->topLevelItem(row)->text(0);
  EXPECT_EQ(shown, QStringList({QStringLiteral("caf\uFFFD_s.jpg"), "ok_s.jpg", QStringLiteral("\uFFFD\uFFFD_s.jpg")}));
  EXPECT_EQ(ToNative(FileSizeWin().ZielFileSizeListe->Cell(0, 0)), "caf\xe9_s.jpg");
  RecordingDesktop desktop;
  FileSizeWin().ZielFileSizeListe->SetListIndex(2);
  FileSizeWin().ZielFileSizeListe_DoubleClick();
  ASSERT_EQ(desktop.Targets("open").size(), 1);
  EXPECT_EQ(ToNative(desktop.Targets("open")[0]), target + "\xff\xfe_s.jpg");

  const auto* sourceName = qobject_cast<QLabel*>(window.QuellFotoNameFeld->Widget());
  ASSERT_NE(sourceName, nullptr);
  EXPECT_EQ(sourceName->text(), QStringLiteral("\uFFFD\uFFFD.jpg"));
  EXPECT_EQ(ToNative(window.QuellFotoNameFeld->Text()), "\xff\xfe.jpg");
}

// The image named in the job's messages, as text: one that cannot be read, and one whose output
// name is too long for a file.
TEST_F(MainWinNamesTest, TheJobsMessagesNameTheImageAsText) {
  MainWinClass& window = OpenWithJobPreset({{"NameSuffix", QString(300, u's')}});
  const QString plain = Source("plain.jpg");
  testsupport::WriteJpeg(plain, testsupport::QuadrantImage(64, 48));
  const struct {
    QByteArray bytes;
    QString shownName;
    QString reason;
  } cases[] = {
      {"not a picture", QStringLiteral("caf\uFFFD.jpg"), "not a JPEG, PNG, TIFF or PSD image"},
      {ReadBytes(plain), QStringLiteral("caf\uFFFDsss"), engine::NameTooLongReason()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason.toStdString());
    testsupport::WriteNamedFile(ToNative(Source()), "caf\xe9.jpg", c.bytes);
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "");
    window.Event_DropObject({FromNative(ToNative(Source()) + "caf\xe9.jpg")});
    ASSERT_EQ(window.JobList.AnzahlDatei(), 1);
    window.ResizeButton->Push();
    ASSERT_TRUE(JobOver(window));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].contains(c.shownName)) << dialogs.Messages()[0].toStdString();
    EXPECT_TRUE(dialogs.Messages()[0].contains(c.reason)) << dialogs.Messages()[0].toStdString();
  }
}
