#include "doubles/DesktopRecorder.h"
#include "platform/gui/Application.h"
#include "ui/main/AboutPelbrix.h"
#include "ui/main/BundlePictures.h"
#include "ui/prefs/PrefWin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

AboutPelbrixClass* OpenAbout() { return WindowInstance<AboutPelbrixClass>::Existing(); }

void SendKey(Window& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(window.TopLevel(), &press);
}

void PressOn(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// An application object with a version, and the build's pictures as the resource folder.
class AboutTest : public testing::Test {
protected:
  void SetUp() override {
    app.LongVersion = "1.0.0 (test build)";
    const QString binary =
        qEnvironmentVariable("PELBRIX_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..");
    SetApplicationResourceFolder(GetFolderItem(QDir(binary + "/resources").absolutePath()));
  }
  void TearDown() override {
    for (Window* window : Window::OpenWindows()) window->Close();
    DeleteClosedWindows();
    SetApplicationResourceFolder(FolderItem());
  }
  Application app;
};

}  // namespace

TEST_F(AboutTest, WithoutItsPictureTheWindowOpensOnThePlainBackground) {
  SetApplicationResourceFolder(GetFolderItem("/no/such/folder"));
  // The picture stays once loaded, so this needs a process that has not loaded it yet (ctest runs
  // every test in a process of its own; this test comes first for a run of the whole file).
  if (PelbrixInfoBG()) GTEST_SKIP() << "the backdrop was loaded earlier in this process";
  EXPECT_EQ(AboutPelbrix().Backdrop(), nullptr);
  EXPECT_EQ(AboutPelbrix().StaticText3->Text(), "https://www.pelbrix.example");
}

TEST_F(AboutTest, OpensOnceOverItsBackdropWithTheVersionAndTheRestoredLinks) {
  AboutPelbrixClass& about = AboutPelbrix();
  EXPECT_EQ(&AboutPelbrix(), &about);  // a second About shows the same window
  int abouts = 0;
  for (Window* window : Window::OpenWindows()) abouts += dynamic_cast<AboutPelbrixClass*>(window) != nullptr;
  EXPECT_EQ(abouts, 1);
  EXPECT_TRUE(about.Visible());
  EXPECT_EQ(about.Title(), "About Pelbrix");
  EXPECT_EQ(about.Width(), 600);
  EXPECT_EQ(about.Height(), 260);
  // Centred on the main screen, not in its corner over the main window.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = about.TopLevel()->geometry();
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x();
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.y();
  ASSERT_NE(about.Backdrop(), nullptr);
  EXPECT_EQ(about.Backdrop(), PelbrixInfoBG());
  EXPECT_EQ(about.AppVersion->Text(), "1.0.0 (test build)");
  EXPECT_EQ(about.StaticText3->Text(), "https://www.pelbrix.example");
  EXPECT_EQ(about.StaticText4->Text(), "hello@pelbrix.example");
  EXPECT_EQ(about.StaticText8->Text(), "Home Page:");
  EXPECT_EQ(about.StaticText9->Text(), "Email:");
  EXPECT_EQ(about.StaticText2->Text(), QString::fromUtf8("\u00A9 2026 The Pelbrix developers"));
  EXPECT_EQ(about.StaticText1->Text().count('\n'), 1);  // a two-line dedication
  EXPECT_FALSE(about.Label1->Visible());
  EXPECT_FALSE(about.Label1->Enabled());
  EXPECT_EQ(about.Label1->Text().split(' ').count("Pelbrix"), 12);
}

TEST_F(AboutTest, AnyKeyOrPressClosesItAndTheNextAboutIsANewWindow) {
  const struct {
    const char* label;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  } keys[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, "a"},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))},
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
      {"Command-W", Qt::Key_W, Qt::ControlModifier, QString(QChar(23))},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.label);
    AboutPelbrixClass& about = AboutPelbrix();
    SendKey(about, k.key, k.modifiers, k.text);
    EXPECT_EQ(OpenAbout(), nullptr);
    DeleteClosedWindows();
  }
  EXPECT_FALSE(app.IsQuitting());
  EXPECT_FALSE(app.AutoQuit);

  AboutPelbrixClass& about = AboutPelbrix();
  PressOn(about.Content(), QPoint(300, 120));  // on the backdrop, away from every control
  EXPECT_EQ(OpenAbout(), nullptr);
  DeleteClosedWindows();
  AboutPelbrix().AppVersion->SetText("changed");
  AboutPelbrix().Close();
  DeleteClosedWindows();
  EXPECT_EQ(AboutPelbrix().AppVersion->Text(), "1.0.0 (test build)");  // set anew at every opening
}

// With a preferences window open, Command-Q closes that too (tests/ui/prefs/PrefWinTest.cpp); without
// one, none is built just to be closed (it would open over a main window of its own).
TEST_F(AboutTest, CommandQClosesItAndQuits) {
  Application quitting;
  AboutPelbrixClass& about = AboutPelbrix();
  SendKey(about, Qt::Key_Q, Qt::ControlModifier, QString(QChar(17)));
  EXPECT_EQ(OpenAbout(), nullptr);
  EXPECT_EQ(WindowInstance<PrefWinClass>::Existing(), nullptr);
  EXPECT_TRUE(Window::OpenWindows().empty());
  EXPECT_TRUE(quitting.AutoQuit);
  EXPECT_TRUE(quitting.IsQuitting());
  DeleteClosedWindows();
}

TEST_F(AboutTest, TheTwoLinesHandTheirAddressesToTheSystem) {
  RecordingDesktop desktop;
  AboutPelbrixClass& about = AboutPelbrix();
  EXPECT_FALSE(about.StaticText3_MouseDown(5, 5));
  EXPECT_FALSE(about.StaticText4_MouseDown(5, 5));
  EXPECT_EQ(OpenAbout(), &about);  // the link handlers leave the window open
  PressOn(about.StaticText3->Widget(), QPoint(250, 6));
  EXPECT_EQ(desktop.Targets("url"), (QStringList{"https://www.pelbrix.example", "mailto:hello@pelbrix.example",
                                                 "https://www.pelbrix.example"}));
}
