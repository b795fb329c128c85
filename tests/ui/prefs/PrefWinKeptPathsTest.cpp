// Paths whose names are not UTF-8 and the presets: the job writes into such a folder chosen at its
// question, but no road saves a preset that would lose its bytes; each refuses by a message that
// names the path (U+FFFD for each byte not UTF-8) before anything is written. The preferences
// window refuses such a folder or picture where it is chosen.
#include "platform/files/NativePath.h"
#include "support/DragAndDrop.h"
#include "ui/main/MainWinJobFixture.h"
#include "ui/prefs/PrefWinFixture.h"
#include "ui/presets/AddWin.h"
#include "ui/presets/PresetWin.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace mainwintest;
using nativepath::FromNative;
using nativepath::ToNative;

namespace {

class PrefWinKeptPathsTest : public MainWinJobFixture {
protected:
  void SetUp() override {
    MainWinJobFixture::SetUp();
    latin1Bytes_ = ToNative(prefs_.qpath()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(latin1Bytes_.constData(), 0755), 0);
    latin1_ = FromNative(latin1Bytes_);
    shown_ = prefs_.qpath() + QStringLiteral("/caf\uFFFD");
  }

  QByteArray latin1Bytes_;  // a folder named in Latin-1
  QString latin1_;          // its path, its byte kept
  QString shown_;           // its path as the user is shown it
};

}  // namespace

// The job's folder question takes the folder: the job writes into it, and the settings keep it with
// its byte. The last number stored after the job is written into the preset as the preset had it.
// Then every road that saves a preset from the settings refuses, naming the folder, and leaves the
// files as they were.
TEST_F(PrefWinKeptPathsTest, AFolderNotUtf8FromTheJobsQuestionIsUsedButNoPresetIsSavedWithout) {
  MainWinClass& window = OpenWithJobPreset({{"UseTarget", "False"}, {"RenameMenuIDX", "0"}, {"NameNummer", "7"}});
  window.Event_DropObject(MakeImages(1));
  {
    ScriptedDialogs dialogs;
    dialogs.ChooseFolder(latin1_);
    window.ResizeButton->Push();
    ASSERT_TRUE(JobOver(window));
  }
  EXPECT_EQ(::access((latin1Bytes_ + "/07_s.jpg").constData(), F_OK), 0);
  EXPECT_EQ(ToNative(window.DefaultTargetFolder), latin1Bytes_);
  const CurrentSetting settings = window.Settings();
  const QByteArray job = ReadBytes(PresetPath("Job"));
  EXPECT_TRUE(job.contains("<key>NameLastIndexValue</key><string>8</string>"));
  EXPECT_TRUE(job.contains("<key>DefaultTargetFolder</key><string>" + ToNative(Target()) + "</string>"));

  window.PrefButton->Push();
  PrefWinClass& prefs = PrefWin();
  EXPECT_EQ(prefs.TargetFolderMonitorFeld->Text(), latin1_);
  prefs.PresetWinButton->Push();
  const QString refusal =
      "the default target folder ''" + shown_ + "'': its name is not text a preset can keep (valid UTF-8 without "
      "control characters)";
  const auto saveInTheDrawer = [](const QString& name) {
    WindowInstance<PresetWinClass>::Existing()->ButtSave->Push();
    prefwintest::Retype(*WindowInstance<AddWinClass>::Existing()->AddEditFeld, name);
    WindowInstance<AddWinClass>::Existing()->PushButton1->Push();
  };
  const struct {
    const char* label;
    QString headline;
    QString file;
    bool replaces;  // asked first whether to replace the preset
    std::function<void()> save;
  } roads[] = {
      {"Save as Default Set", "The Default Set could not be saved:", PresetPath("Default Set"), false,
       [&] { prefs.SaveButton->Push(); }},
      {"the drawer, a new preset", "The Preset could not be saved:", PresetPath("Trip"), false,
       [&] { saveInTheDrawer("Trip"); }},
      {"the drawer, over a preset", "The Preset could not be saved:", PresetPath("Job"), true,
       [&] { saveInTheDrawer("Job"); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.label);
    const QByteArray before = ReadBytes(road.file);
    ScriptedDialogs dialogs;
    if (road.replaces) dialogs.Press("OK", "There is already a Preset with the name: ''Job''.");
    dialogs.Press("OK", road.headline);
    road.save();
    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_FALSE(dialogs.Messages().isEmpty());
    EXPECT_EQ(dialogs.Messages().last(), road.headline + "\n" + road.file + "\n" + refusal);
    EXPECT_EQ(ReadBytes(road.file), before);
    EXPECT_EQ(ToNative(window.DefaultTargetFolder), latin1Bytes_);
    EXPECT_FALSE(prefs.IsClosed());
    if (AddWinClass* add = WindowInstance<AddWinClass>::Existing()) add->Close();
  }
  EXPECT_FALSE(QFile::exists(PresetPath("Trip")));
  EXPECT_EQ(ReadBytes(PresetPath("Job")), job);
  EXPECT_EQ(window.Settings().WMimgPath, settings.WMimgPath);
}

// The preferences window takes no folder or picture that no preset could keep: dropped on the
// default folder's box, chosen by its "Set" button or by "Choose image", it is named in a message
// and everything stays as it was.
TEST_F(PrefWinKeptPathsTest, PreferencesRefuseAFolderOrPictureNoPresetCanKeep) {
  const QByteArray pictureBytes = latin1Bytes_ + "/mark\xe9.png";
  testsupport::WritePng(Source("mark.png"), testsupport::QuadrantImage(40, 30));
  ASSERT_EQ(::rename(ToNative(Source("mark.png")).constData(), pictureBytes.constData()), 0);
  const QString reason = "its name is not text a preset can keep (valid UTF-8 without control characters)";
  const QString folderRefusal = "The folder ''" + shown_ + "'' cannot be the default target folder:\n\n" + reason +
                                "\n\nPlease choose another folder!";
  const struct {
    const char* label;
    QString chosenFolder, chosenFile;  // what the chooser answers
    std::function<void(PrefWinClass&)> choose;
    QString message;
  } roads[] = {
      {"dropped on the default folder's box", "", "",
       [&](PrefWinClass& w) {
         ASSERT_TRUE(testsupport::DragAndDropBytes(w.GroupBoxTargetFolder->Widget(), {latin1Bytes_}));
       },
       folderRefusal},
      {"the default folder's Set button", latin1_, "", [](PrefWinClass& w) { w.SetTargetFolderButton->Push(); },
       folderRefusal},
      {"Choose image", "", FromNative(pictureBytes), [](PrefWinClass& w) { w.WMimgButton->Push(); },
       "The image ''" + shown_ + QStringLiteral("/mark\uFFFD.png'' cannot be used as a watermark:\n\n") + reason +
           "\n\nPlease choose another image!"},
  };
  MainWinClass& main = OpenWithJobPreset({{"WMiStatus", "True"}});
  for (const auto& road : roads) {
    SCOPED_TRACE(road.label);
    main.PrefButton->Push();
    PrefWinClass& w = PrefWin();
    ASSERT_TRUE(prefwintest::ThumbnailArrived(w));
    const CurrentSetting before = main.Settings();
    const PicturePtr well = w.WMimageMonitor->Image();
    {
      ScriptedDialogs dialogs;
      if (!road.chosenFolder.isEmpty()) dialogs.ChooseFolder(road.chosenFolder);
      if (!road.chosenFile.isEmpty()) dialogs.ChooseFile(road.chosenFile);
      dialogs.Press("OK");
      road.choose(w);
      EXPECT_EQ(dialogs.Messages(), QStringList{road.message});
    }
    EXPECT_EQ(w.TargetFolderMonitorFeld->Text(), Target());
    EXPECT_EQ(w.WMimgPathFeld->Text(), "");
    EXPECT_EQ(w.WMimageMonitor->Image(), well);
    EXPECT_EQ(main.Settings(), before);
    w.SetPref();  // as Save reads the window
    EXPECT_EQ(main.DefaultTargetFolder, Target());
    EXPECT_EQ(main.WMimgPath, "");
    w.CancelButton->Push();
  }
}
