// Every dialog and drawer of the program is made with the window it belongs to, as that window's
// transient: the window manager keeps it above that window and minimises and restores it with it.
#include "support/EventWait.h"
#include "ui/main/AboutPelbrix.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWinJobFixture.h"
#include "ui/presets/PresetWinFixture.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

using namespace mainwintest;
using namespace presetwintest;

namespace {

class WindowParentsTest : public PresetWinTest {};

QWindow* Handle(const Window* window) { return window ? window->TopLevel()->windowHandle() : nullptr; }

}  // namespace

TEST_F(WindowParentsTest, EachDialogAndDrawerIsItsWindowsTransient) {
  // The results list opened before Preferences takes the input: opened meanwhile, it would come
  // only once Preferences closes.
  MakeFirstRunFiles();
  WritePreset("Holiday", PresetPairs({}));
  MainWinClass& main = OpenMain();
  main.FileSizeOpener->SetValue(true);
  main.PrefButton->Push();
  PrefWinClass& prefs = *OpenPrefs();
  prefs.PresetWinButton->Push();
  ASSERT_NE(Drawer(), nullptr);
  PresetWinClass& drawer = *Drawer();
  struct Case {
    const char* what;
    std::function<Window*()> open;
    const Window* parent;
  };
  const Case cases[] = {
      {"the preferences window", [&] { return static_cast<Window*>(&prefs); }, &main},
      {"the preset drawer", [&] { return static_cast<Window*>(&drawer); }, &prefs},
      {"the results list", [&] { return static_cast<Window*>(&FileSizeWin()); }, &main},
      {"the add dialog",
       [&]() -> Window* {
         drawer.ButtSave->Push();
         return WindowInstance<AddWinClass>::Existing();
       },
       &prefs},
      {"the rename dialog",
       [&]() -> Window* {
         List().SetListIndex(0);
         drawer.ButtRename->Push();
         return WindowInstance<RenameWinClass>::Existing();
       },
       &prefs},
      {"the About window", [&] { return static_cast<Window*>(&AboutPelbrix()); }, &main},
  };
  for (const Case& c : cases) {
    Window* window = c.open();
    ASSERT_NE(window, nullptr) << c.what;
    ASSERT_NE(Handle(window), nullptr) << c.what;
    EXPECT_EQ(Handle(window)->transientParent(), Handle(c.parent)) << c.what;
    EXPECT_EQ(window->ParentWindow(), c.parent) << c.what;
    if (window != &prefs && window != &drawer && window != &FileSizeWin()) window->Close();
  }
}

namespace {

// The job's questions and messages as the real dialogs show them.
class JobQuestionsTest : public MainWinJobFixture {
protected:
  void SetUp() override {
    MainWinJobFixture::SetUp();
    previous_ = Dialogs::Install(nullptr);
  }
  void TearDown() override {
    Dialogs::Install(previous_);
    MainWinJobFixture::TearDown();
  }

private:
  Dialogs* previous_ = nullptr;
};

// One dialog as it came: its text, whether it was the main window's, and the window of ours that
// had the keyboard focus when it came.
struct Shown {
  QString text;
  bool mainWindows;
  const Window* inFrontBefore;
};

}  // namespace

// With the results list in front, the job asks for a folder, whether to replace a file and whether
// to go on, and tells of an image it cannot read: each dialog is the main window's, so that the
// window manager minimises and restores it with the main window (which hides and shows the list
// itself: a dialog of the list would stay minimised).
TEST_F(JobQuestionsTest, TheJobsDialogsAreTheMainWindowsWhileTheResultsListIsInFront) {
  MainWinClass& main = OpenWithJobPreset({{"DefaultTargetFolder", Prefs("gone")}});
  QStringList images = MakeImages(1);
  const QString broken = Source("z-broken.jpg");  // taken last: its message ends the job
  WriteBytes(broken, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(600, 'x'));
  images << broken;
  WriteBytes(Target() + "img00_s.jpg", "taken");  // the first image's output name: a question
  main.Event_DropObject(images);
  main.FileSizeOpener->SetValue(true);
  const auto resultsListInFront = [] {
    FileSizeWin().ZielFileSizeListe->SetFocus();
    FileSizeWin().SetFocus();
  };
  resultsListInFront();
  testsupport::HandleWaitingEvents();
  ASSERT_EQ(QApplication::activeWindow(), FileSizeWin().TopLevel());

  // The window of ours last in front before a dialog came, and each dialog answered as it comes,
  // after which the results list is put in front again.
  const Window* lastInFront = &FileSizeWin();
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, main.TopLevel(), [&] {
    if (const Window* window = Window::Of(QApplication::activeWindow())) lastInFront = window;
  });
  std::vector<Shown> shown;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    const QWindow* parent = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    auto* folders = qobject_cast<QFileDialog*>(dialog);
    shown.push_back({box ? box->text() : dialog->windowTitle(), parent == main.TopLevel()->windowHandle(), lastInFront});
    if (box && box->text().contains("still exists")) main.ResizeButtonThread.StopResizing = true;  // "." meanwhile
    if (box) box->defaultButton()->click();
    if (folders) {
      folders->setDirectory(Target());  // chosen as the folder it shows
      static_cast<QDialog*>(folders)->done(QDialog::Accepted);
    }
    if (!box && !folders) dialog->close();
    resultsListInFront();
  });
  answer.start(5);
  main.ResizeButton->Push();
  ASSERT_TRUE(JobOver(main));
  answer.stop();

  const QStringList expected = {"The Default Folder does not exist.", "Please select a folder", "still exists",
                                "continue with the Resizing", "problem with some images"};
  QStringList texts;
  for (const Shown& s : shown) texts << s.text;
  ASSERT_EQ(shown.size(), size_t(expected.size())) << texts.join(" | ").toStdString();
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].text.toStdString());
    EXPECT_TRUE(shown[i].text.contains(expected[int(i)]));
    EXPECT_TRUE(shown[i].mainWindows);
    EXPECT_EQ(shown[i].inFrontBefore, &FileSizeWin());
  }
  EXPECT_EQ(Written(), 1);
}
