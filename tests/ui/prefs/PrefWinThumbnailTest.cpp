// The watermark thumbnail is drawn off the window thread: the well says "Loading…" until it
// arrives, the last picture asked for wins, nothing is drawn while nobody can see it or needs it,
// and a window closed meanwhile does not wait for the drawing.
#include "doubles/ScriptedDialogs.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/PrefWinFixture.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"
#include "ui/presets/PresetWin.h"

#include <QElapsedTimer>

using namespace mainwintest;
using namespace prefwintest;

namespace {

QSize SizeOf(const PicturePtr& picture) { return picture ? QSize(picture->Width(), picture->Height()) : QSize(); }

// A PNG that takes a while to draw as a thumbnail (its 100 megapixels inflated and reduced) in a
// file of a few kilobytes.
QByteArray SlowPng(int side) { return testsupport::FlatPng(side, side, 2, 8, QByteArray("\x28\x50\x78", 3)); }

class PrefWinThumbnailTest : public PrefWinTest {
protected:
  void SetUp() override {
    PrefWinTest::SetUp();
    mark_ = dir_.qpath() + "/mark.png";
    testsupport::WritePng(mark_, testsupport::QuadrantImage(40, 30));
  }

  BuildResources resources_;
  testsupport::TempDir dir_;
  QString mark_;
};

}  // namespace

// On every road that shows a picture, the road itself only asks for the thumbnail: when it
// returns the well says that it is being drawn, and the thumbnail comes at a later turn.
TEST_F(PrefWinThumbnailTest, EveryRoadShowsLoadingThenTheThumbnail) {
  const struct {
    const char* label;
    std::function<PrefWinClass&()> road;
  } roads[] = {
      {"opening", [this]() -> PrefWinClass& { return OpenWith({{"WMiPath", mark_}, {"WMiStatus", "True"}}); }},
      {"a preset loaded in the drawer",
       [this]() -> PrefWinClass& {
         MakeFirstRunFiles();
         WritePreset("Marked", PresetPairs({{"WMiPath", mark_}, {"WMiStatus", "True"}}));
         PrefWinClass& w = OpenFactory();
         w.PresetWinButton->Push();
         PresetWinClass& drawer = *WindowInstance<PresetWinClass>::Existing();
         for (int row = 0; row < drawer.PresetList->ListCount(); ++row)
           if (drawer.PresetList->Cell(row, 0) == "Marked") drawer.LoadPreset(row);
         return w;
       }},
      {"Choose image",
       [this]() -> PrefWinClass& {
         PrefWinClass& w = OpenWith({{"WMiStatus", "True"}});
         ScriptedDialogs dialogs;
         dialogs.ChooseFile(mark_);
         w.WMimgButton->Push();
         return w;
       }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.label);
    PrefWinClass& w = r.road();
    EXPECT_EQ(w.WMimageMonitor->Image(), prefedit::ThumbnailBeingDrawn());
    EXPECT_EQ(w.WMimgPathFeld->Text(), mark_);
    ASSERT_TRUE(ThumbnailArrived(w));
    EXPECT_EQ(SizeOf(w.WMimageMonitor->Image()), QSize(40, 30));
    Restart();
  }
  // A light ground with a word in grey across its middle.
  const QImage loading = prefedit::ThumbnailBeingDrawn()->Image();
  EXPECT_EQ(loading.size(), QSize(100, 100));
  EXPECT_EQ(loading.pixel(2, 2), qRgb(238, 238, 238));
  int word = 0, wordOutsideTheMiddle = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (loading.pixelColor(x, y).lightness() < 180) ++(y > 35 && y < 65 ? word : wordOutsideTheMiddle);
  EXPECT_GT(word, 50);
  EXPECT_EQ(wordOutsideTheMiddle, 0);
}

// Picture A, then picture B before A's thumbnail came: B's thumbnail shows, and A's never does,
// whether A would have drawn (a slow picture) or failed (a file that is no picture, whose message
// would name it). Every turn of the wait looks at the well.
TEST_F(PrefWinThumbnailTest, TheLastPictureChosenWins) {
  const QString slow = dir_.qpath() + "/slow.png";
  const QString notes = dir_.qpath() + "/notes.png";
  WriteBytes(slow, SlowPng(10000));
  WriteBytes(notes, "not a picture");
  // The slow picture is chosen again once its drawing is under way; the file that is no picture at
  // once, so that its answer, done before the second choice is drawn, is still to arrive.
  const std::pair<QString, int> firsts[] = {{slow, 20}, {notes, 0}};
  for (const auto& [first, waitMs] : firsts) {
    SCOPED_TRACE(first.toStdString());
    PrefWinClass& w = OpenWith({{"WMiStatus", "True"}});
    ScriptedDialogs dialogs;  // no message may come
    dialogs.ChooseFile(first).ChooseFile(mark_);
    w.WMimgButton->Push();
    WaitFor(waitMs);
    w.WMimgButton->Push();
    QList<QSize> shown;
    ASSERT_TRUE(WaitUntil([&] {
      const PicturePtr image = w.WMimageMonitor->Image();
      if (image != prefedit::ThumbnailBeingDrawn()) shown << SizeOf(image);
      return shown.contains(QSize(40, 30));
    }));
    WaitFor(20);
    EXPECT_EQ(shown.first(), QSize(40, 30));
    EXPECT_EQ(SizeOf(w.WMimageMonitor->Image()), QSize(40, 30));
    EXPECT_EQ(w.WMimgPathFeld->Text(), mark_);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    Restart();
  }
}

// With the image watermark off and its page not shown, opening the window draws nothing: the file
// changed meanwhile is drawn as it is once the watermark is switched on or its page shown.
TEST_F(PrefWinThumbnailTest, NothingIsDrawnUntilTheWatermarkIsOnOrItsPageShown) {
  const struct {
    const char* label;
    std::function<void(PrefWinClass&)> reveal;
  } reveals[] = {
      {"switched on", [](PrefWinClass& w) { w.WMimgBox->SetValue(true); }},
      {"the Watermark page, the image page shown",
       [](PrefWinClass& w) {
         w.WMMenuTab->SetValue(1);
         w.PrefMenuTab->SetValue(4);
       }},
      {"the image page, the Watermark page shown",
       [](PrefWinClass& w) {
         w.PrefMenuTab->SetValue(4);
         w.WMMenuTab->SetValue(1);
       }},
  };
  for (const auto& r : reveals) {
    SCOPED_TRACE(r.label);
    testsupport::WritePng(mark_, testsupport::QuadrantImage(40, 30));
    PrefWinClass& w = OpenWith({{"WMiPath", mark_}, {"WMiStatus", "False"}, {"PrefTabIDX", "0"}, {"WMTabIDX", "0"}});
    w.PrefMenuTab->SetValue(4);  // the text watermark's page: the picture is not seen there
    w.PrefMenuTab->SetValue(0);
    WaitFor(100);
    EXPECT_EQ(w.WMimageMonitor->Image(), prefedit::ThumbnailBeingDrawn());
    testsupport::WritePng(mark_, testsupport::QuadrantImage(120, 60));
    r.reveal(w);
    ASSERT_TRUE(ThumbnailArrived(w));
    EXPECT_EQ(SizeOf(w.WMimageMonitor->Image()), QSize(90, 45));
    Restart();
  }
}

// Closing the window while a picture of seconds is drawn ends the drawing at its next row: the
// window goes at once, and nothing arrives afterwards.
TEST_F(PrefWinThumbnailTest, ClosingTheWindowDoesNotWaitForTheDrawing) {
  // The fault waits for the whole drawing (4.5 s on an idle core of its own, many times that under
  // the sanitizers on a busy machine): what a sixty-fourth of it costs here, times 64, is the
  // measure, not a guess of this machine's speed.
  const QString part = dir_.qpath() + "/part.png", slow = dir_.qpath() + "/slow.png";
  WriteBytes(part, SlowPng(16384 / 8));
  WriteBytes(slow, SlowPng(16384));
  QElapsedTimer partClock;
  partClock.start();
  ASSERT_TRUE(prefedit::MakeWatermarkThumbnail(part).picture);
  const qint64 wholeDrawing = partClock.elapsed() * 64;
  PrefWinClass& w = OpenWith({{"WMiPath", slow}, {"WMiStatus", "True"}});
  WaitFor(20);
  QElapsedTimer clock;
  clock.start();
  w.CancelButton->Push();
  DeleteClosedWindows();
  EXPECT_EQ(OpenPrefs(), nullptr);
  EXPECT_LT(clock.elapsed(), wholeDrawing / 2);
  WaitFor(50);
}
