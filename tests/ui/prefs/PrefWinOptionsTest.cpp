// The "Options/ Saving" and "Rotation" pages: the default folder (button, drop, the check box's
// test), the JPEG quality's field, slider and dots, and the rotation note.
#include "support/TempDir.h"
#include "ui/prefs/PrefWinFixture.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

using namespace mainwintest;
using namespace prefwintest;

namespace {

const Color kRed = RGB(220, 0, 0);
const Color kBlack = RGB(0, 0, 0);

class PrefWinOptionsTest : public PrefWinTest {};

void Drop(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

void Click(QWidget* widget) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(50, 8), widget->mapToGlobal(QPointF(50, 8)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

}  // namespace

TEST_F(PrefWinOptionsTest, TheCheckBoxTestsTheFolderShownAndAChosenFolderEnablesIt) {
  testsupport::TempDir dir;
  PrefWinClass& w = OpenFactory();
  // The factory settings have no folder: checking the box turns the empty label red and gives up.
  w.UseTargetBox->SetValue(true);
  EXPECT_EQ(w.TargetFolderMonitorFeld->TextColor(), kRed);
  EXPECT_FALSE(w.UseTargetBox->Enabled());
  EXPECT_FALSE(w.UseTargetBox->Value());
  ScriptedDialogs dialogs;
  dialogs.ChooseFolder("");  // cancelled: nothing changes
  w.SetTargetFolderButton->Push();
  EXPECT_EQ(w.TargetFolderMonitorFeld->Text(), "");
  EXPECT_FALSE(w.UseTargetBox->Enabled());
  EXPECT_EQ(Main().DefaultTargetFolder, "");
  dialogs.ChooseFolder(dir.qpath());
  w.SetTargetFolderButton->Push();
  EXPECT_EQ(Main().DefaultTargetFolder, dir.qpath());
  EXPECT_EQ(w.TargetFolderMonitorFeld->Text(), dir.qpath());
  EXPECT_EQ(w.TargetFolderMonitorFeld->TextColor(), kBlack);
  EXPECT_TRUE(w.UseTargetBox->Enabled());
  EXPECT_FALSE(w.UseTargetBox->Value());  // a set folder does not check the box
  w.UseTargetBox->SetValue(true);
  EXPECT_TRUE(w.UseTargetBox->Value());
  // A file passes the test as well: it exists.
  const QString file = dir.qpath() + "/file.txt";
  QFile(file).open(QIODevice::WriteOnly);
  w.TargetFolderMonitorFeld->SetText(file);
  w.UseTargetBox->SetValue(false);
  EXPECT_TRUE(w.UseTargetBox->Enabled());
}

TEST_F(PrefWinOptionsTest, ADroppedFolderBecomesTheDefaultFolderAFileDoesNothing) {
  testsupport::TempDir dir;
  const QString first = QString::fromStdString(dir.mkdir("first"));
  const QString second = QString::fromStdString(dir.mkdir("second"));
  const QString file = dir.qpath() + "/photo.jpg";
  QFile(file).open(QIODevice::WriteOnly);
  PrefWinClass& w = OpenFactory();
  w.UseTargetBox->SetValue(true);  // fails the test: disabled
  w.GroupBoxTargetFolder->DropObject({file, first});
  EXPECT_EQ(Main().DefaultTargetFolder, "");
  EXPECT_FALSE(w.UseTargetBox->Enabled());
  // A real drop of two folders onto the box: the first counts.
  w.PrefMenuTab->SetValue(2);
  Drop(w.GroupBoxTargetFolder->Widget(), {second, first});
  EXPECT_EQ(Main().DefaultTargetFolder, second);
  EXPECT_EQ(w.TargetFolderMonitorFeld->Text(), second);
  EXPECT_EQ(w.TargetFolderMonitorFeld->TextColor(), kBlack);
  EXPECT_TRUE(w.UseTargetBox->Enabled());
  // Closing without saving reloads the preset: the folder is gone from the settings again.
  w.CancelButton->Push();
  EXPECT_EQ(Main().DefaultTargetFolder, "");
}

TEST_F(PrefWinOptionsTest, TheQualitysFieldSliderAndSettingAlwaysAgree) {
  PrefWinClass& w = OpenFactory();
  MainWinClass& main = Main();
  Retype(*w.JPEGQualityFeld, "55");
  EXPECT_EQ(main.BildQualitaet, 55);
  EXPECT_EQ(w.JPEGQualitySlider->Value(), 55);
  // A press and release on the slider: the slider tracks the mouse itself, and the two still mirror.
  Click(w.JPEGQualitySlider->Widget());
  EXPECT_FALSE(w.TempStatusJPEGQSlider);
  Retype(*w.JPEGQualityFeld, "7");
  EXPECT_EQ(w.JPEGQualitySlider->Value(), 7);
  w.JPEGQualitySlider->SetValue(64);
  EXPECT_EQ(w.JPEGQualityFeld->Text(), "64");
  EXPECT_EQ(main.BildQualitaet, 64);
  // A dot sets all three; again changes nothing.
  w.JPEG60Button->Push();
  EXPECT_EQ(w.JPEGQualityFeld->Text(), "60");
  EXPECT_EQ(main.BildQualitaet, 60);
  w.JPEG60Button->Push();
  EXPECT_EQ(w.JPEGQualitySlider->Value(), 60);
  // Deleting the only digit: 0 everywhere.
  w.JPEGQualityFeld->SetText("5");
  w.JPEGQualityFeld->SetText("");
  EXPECT_EQ(main.BildQualitaet, 0);
  EXPECT_EQ(w.JPEGQualitySlider->Value(), 0);
  EXPECT_EQ(w.JPEGQualityFeld->Text(), "0");
  // A number beyond the slider's range becomes the bound, also with the slider at the bound.
  for (const char* typed : {"999", "101"}) {
    Retype(*w.JPEGQualityFeld, typed);
    EXPECT_EQ(w.JPEGQualityFeld->Text(), "100") << typed;
    EXPECT_EQ(w.JPEGQualitySlider->Value(), 100) << typed;
    EXPECT_EQ(main.BildQualitaet, 100) << typed;
  }
  // Closing without saving drops it.
  w.CancelButton->Push();
  EXPECT_EQ(main.BildQualitaet, 80);
}

TEST_F(PrefWinOptionsTest, TheDotsGrowUnderThePointerAndShrinkBack) {
  PrefWinClass& w = OpenFactory();
  w.PrefMenuTab->SetValue(2);
  struct Case {
    BevelButton* dot;
    QRect hovered;
  };
  for (const Case& c : {Case{w.JPEG30Button, QRect(260, 134, 17, 16)}, Case{w.JPEG80Button, QRect(366, 134, 17, 16)},
                        Case{w.ResolutionXButton, QRect(205, 66, 17, 16)}}) {
    SCOPED_TRACE(c.dot->Name().toStdString());
    const QRect place = c.dot->Bounds();
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(c.dot->Widget(), &enter);
    EXPECT_EQ(c.dot->Bounds(), c.hovered);
    EXPECT_TRUE(c.dot->CaptionShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(c.dot->Widget(), &leave);
    EXPECT_EQ(c.dot->Bounds(), place);
    EXPECT_EQ(place.size(), QSize(6, 6));
  }
  // The resolution dot sets its slider, field and setting.
  w.ResolutionXButton->Push();
  w.ResolutionSlider->SetValue(300);
  w.ResolutionXButton->Push();
  EXPECT_EQ(w.ResolutionFeld->Text(), "72");
  EXPECT_EQ(Main().ZielFotoRes, 72);
}

TEST_F(PrefWinOptionsTest, TheRotationNoteFollowsTheRowAndTheSettingWaitsForSave) {
  PrefWinClass& w = OpenFactory();
  w.RotationMenu->SetListIndex(3);
  EXPECT_TRUE(w.StaticText9->Visible());
  EXPECT_EQ(Main().RotationVar, 0);
  w.RotationMenu->SetListIndex(0);
  EXPECT_FALSE(w.StaticText9->Visible());
  w.RotationMenu->SetListIndex(1);
  // The job options change nothing until Save either.
  w.QuitAfterJobBox->SetValue(true);
  w.MenuFileArrangement->SetListIndex(1);
  EXPECT_FALSE(Main().QuitAfterJob);
  EXPECT_EQ(Main().FileArrangement, 0);
  w.SaveButton->Push();
  EXPECT_EQ(Main().RotationVar, 2);
  EXPECT_TRUE(Main().QuitAfterJob);
  EXPECT_EQ(Main().FileArrangement, 1);
}
