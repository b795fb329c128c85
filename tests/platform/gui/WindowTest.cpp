/*
 * Drives windows through real Qt events (keys, clicks, mouse presses, drops) and checks what their
 * handlers, accessors and underlying widgets report. Windows come from FormRow lists passed to
 * Open, or from FormWindow subclasses that log what happens to them. Closing has two stages: Close
 * runs the close steps before it returns, while the widget is destroyed later, when
 * DeleteClosedWindows runs. CountingWindow keeps its counter and log in static members, which
 * outlive a window and carry over between tests, so a test clears what it is about to read.
 */
#include "GuiTestSupport.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/DropKinds.h"
#include "platform/gui/Keyboard.h"
#include "support/DragAndDrop.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using guitest::FormWindow;
using guitest::Open;

namespace {

// Logs close steps and button actions in the order they run, so a test can compare the whole
// sequence with one vector.
class CountingWindow : public FormWindow {
public:
  // The Default and Cancel marks are what Return and Escape act on in the key test; the triangle
  // is there for its Close handler.
  CountingWindow() : FormWindow({FormRow(ControlKind::DisclosureTriangle, "Opener").At(0, 0, 10, 10),
                                 FormRow(ControlKind::PushButton, "Ok").At(10, 40, 90, 20).Caption("OK").Default(),
                                 FormRow(ControlKind::PushButton, "No").At(110, 40, 90, 20).Caption("Cancel").Cancel()},
                                true) {}
  // Raised in Event_Open, so it counts openings. It is static because the tests read it after the
  // window it counted has closed.
  static inline int instances = 0;
  static inline std::vector<QString> log;
  void Event_Open() override { ++instances; }
  void Event_Close() override { log.push_back("window"); }
  void CreateControls() override {
    // The base version has to run first: the lines below look controls up by name and attach
    // handlers to them.
    FormWindow::CreateControls();
    Get<DisclosureTriangle>("Opener")->Close = [] { log.push_back("triangle"); };
    Get<PushButton>("Ok")->Action = [] { log.push_back("ok"); };
    Get<PushButton>("No")->Action = [] { log.push_back("cancel"); };
  }
};

// Builds the window on first use and hands out the same one until it closes. To ask whether one
// exists without building it, use WindowInstance::Existing.
CountingWindow& Counting() { return WindowInstance<CountingWindow>::Get(); }

// Sends only the press, straight to the top-level widget and not to whichever control has the
// focus. sendEvent delivers before it returns and does not take ownership, so the event can live
// on the stack and callers can check results at once.
void SendKey(Window& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(window.TopLevel(), &press);
}

}  // namespace

TEST(Window, OneInstancePerClassAndCloseRunsTheCloseStepsBeforeReturning) {
  CountingWindow::instances = 0;
  CountingWindow::log.clear();
  CountingWindow& first = Counting();
  EXPECT_EQ(&Counting(), &first);
  EXPECT_EQ(CountingWindow::instances, 1);
  EXPECT_TRUE(first.Visible());
  // A QPointer turns null when its widget is destroyed, so it can still be asked after the window
  // has gone.
  QPointer<QWidget> widget = first.TopLevel();
  first.Close();
  // The window's own close event comes before those of its controls.
  EXPECT_EQ(CountingWindow::log, (std::vector<QString>{"window", "triangle"}));
  EXPECT_EQ(WindowInstance<CountingWindow>::Existing(), nullptr);
  EXPECT_FALSE(widget.isNull());  // deleted later, not inside the close
  guitest::DeleteClosedWindows();
  EXPECT_TRUE(widget.isNull());
  Counting();  // the next reference builds a new one
  EXPECT_EQ(CountingWindow::instances, 2);
  // The shared instance must be closed here, or the next test to call Counting() would get this
  // window instead of a fresh one.
  Counting().Close();
  guitest::DeleteClosedWindows();
}

TEST(Window, AHandlerMayCloseItsOwnWindowAndGoOn) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::PushButton, "Close").At(0, 0, 50, 20)});
  auto* button = window->Get<PushButton>("Close");
  // Starts false, so the test also fails if the handler never runs or stops at Close.
  bool wentOn = false;
  button->Action = [&] {
    window->Close();
    wentOn = button->Caption().isEmpty();  // the control is still there
  };
  // click() runs the handler before it returns, so both checks below see its result.
  static_cast<QAbstractButton*>(button->Widget())->click();
  EXPECT_TRUE(wentOn);
  EXPECT_TRUE(window->IsClosed());
}

// A step that turns the event loop (a scan that yields) holds its window in use: the window may
// close meanwhile, from a turn of the loop the step made, but goes only once the step returns.
TEST(Window, AWindowClosedDuringAStepOfItsOwnGoesWhenTheStepReturns) {
  // This raw pointer must not be used once the block below ends, since the window may go from then
  // on; the QPointer is what gets asked afterwards.
  auto* window = new FormWindow({}, true);
  window->Construct();
  QPointer<QWidget> widget = window->TopLevel();
  {
    Window::InUse scanning(*window);
    // A zero timer only queues the call; the close happens inside processEvents on the next line,
    // while scanning is still alive.
    QTimer::singleShot(0, [&] { window->Close(); });
    QCoreApplication::processEvents();
    // Collecting closed windows here must pass over this one, because the InUse object still holds
    // it. The same call after the block does remove it.
    guitest::DeleteClosedWindows();
    EXPECT_TRUE(window->IsClosed());
    EXPECT_FALSE(widget->isVisible());
    ASSERT_FALSE(widget.isNull()) << "gone while its step still runs";
  }
  guitest::DeleteClosedWindows();
  EXPECT_TRUE(widget.isNull());
}

// A drawer closes with the window it belongs to, before it: its close step runs and its
// accessor forgets it, so the next reference builds a new one.
TEST(Window, ADrawerClosesWithItsWindow) {
  CountingWindow::log.clear();
  auto window = Open(std::vector<FormRow>{}, true);
  // Logs to the same list as the drawer, which makes the order of the two windows' close steps
  // visible.
  window->onClose = [] { CountingWindow::log.push_back("parent"); };
  Counting().ShowWithin(*window, 1);
  window->Close();
  EXPECT_EQ(CountingWindow::log, (std::vector<QString>{"window", "triangle", "parent"}));
  EXPECT_EQ(WindowInstance<CountingWindow>::Existing(), nullptr);
  guitest::DeleteClosedWindows();
  auto next = Open(std::vector<FormRow>{}, true);
  Counting().ShowWithin(*next, 1);
  EXPECT_TRUE(Counting().TopLevel()->isVisible());
  EXPECT_EQ(Counting().TopLevel()->parentWidget(), next->TopLevel());
}


TEST(Window, DroppedFilesArriveInOrder) {
  dropkinds::DeclareFileType("image/jpeg", ".JPG;.jpg;.jfif;.jpe;.jpeg");
  testsupport::TempDir dir;
  QStringList paths;
  // The names are out of alphabetical order on purpose: a list sorted on the way would arrive as
  // a, b, c and fail. Only c.jpg is of the accepted kind; the other two come along with it.
  for (const char* name : {"c.jpg", "a.png", "b.tif"}) {
    QFile file(dir.qpath() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    paths << file.fileName();
  }
  auto window = Open(std::vector<FormRow>{}, true);
  window->AcceptFileDrop("image/jpeg");
  QStringList received;
  window->onDrop = [&](const QStringList& dropped) { received = dropped; };
  EXPECT_TRUE(testsupport::DragAndDrop(window->TopLevel(), paths));
  EXPECT_EQ(received, paths);
}

// A drag is taken only when an item is a folder or a file of a declared kind the window accepts.
TEST(Window, DragsOfOtherKindsAreRefused) {
  dropkinds::DeclareFileType("image/jpeg", ".JPG;.jpg;.jfif;.jpe;.jpeg");
  dropkinds::DeclareFileType("image/png", ".png;.PNG");
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.mkdir("photos"));
  // Uses EXPECT because ASSERT returns without a value, which a lambda returning a file name
  // cannot do. Opening for writing is enough to create the empty file.
  auto file = [&](const char* name) {
    QFile f(dir.qpath() + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  };
  // B.JPEG matches no declared ending letter for letter, since only .jpeg is listed, so taking it
  // shows that case is ignored.
  const QString text = file("notes.txt"), jpeg = file("a.jpg"), upper = file("B.JPEG"), png = file("c.png"),
                jpgFolder = QString::fromStdString(dir.mkdir("2020.jpg"));
  struct Case {
    const char* what;
    std::vector<QString> kinds;
    QStringList paths;
    bool taken;
  };
  // One acceptable item is enough for the whole drag: notes.txt with a.jpg is taken and both paths
  // are delivered, while notes.txt alone is refused.
  const Case cases[] = {
      {"a text file", {"fold", "image/jpeg"}, {text}, false},
      {"a text file beside an image", {"fold", "image/jpeg"}, {text, jpeg}, true},
      {"an ending in capitals", {"image/jpeg"}, {upper}, true},
      {"a folder", {"fold", "image/jpeg"}, {folder}, true},
      {"a folder, not accepted", {"image/jpeg"}, {folder}, false},
      {"a folder named like an image is a folder", {"image/jpeg"}, {jpgFolder}, false},
      {"a type the window does not take", {"fold", "image/jpeg"}, {png}, false},
      {"a kind never declared", {"image/x-none"}, {jpeg}, false},
      {"no kinds at all", {}, {jpeg}, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new window, because AcceptFileDrop adds kinds to the window it is called
    // on.
    auto window = Open(std::vector<FormRow>{}, true);
    for (const QString& kind : c.kinds) window->AcceptFileDrop(kind);
    // An optional tells a handler that was never called from one called with an empty list.
    std::optional<QStringList> received;
    window->onDrop = [&](const QStringList& dropped) { received = dropped; };
    EXPECT_EQ(testsupport::DragAndDrop(window->TopLevel(), c.paths), c.taken) << c.what;
    EXPECT_EQ(received.has_value(), c.taken) << c.what;
    if (received) {
      EXPECT_EQ(*received, c.paths) << c.what << ": every item reaches the window";
    }
    window->Close();
  }
  guitest::DeleteClosedWindows();
}

TEST(Window, KeysReachKeyDownWithTheCommandStateAndPressDefaultAndCancelButtons) {
  CountingWindow::log.clear();
  CountingWindow& window = Counting();
  QString key;
  bool command = false;
  window.onKey = [&](const QString& k) {
    key = k;
    // Read inside the handler, because the state that matters is the one during delivery of the
    // key.
    command = Keyboard::CommandKey();
    return false;
  };
  // Control turns the typed text of Q into character 17, yet the handler must still see "q".
  SendKey(window, Qt::Key_Q, Qt::ControlModifier, QString(QChar(17)));
  EXPECT_EQ(key, "q");
  EXPECT_TRUE(command);
  SendKey(window, Qt::Key_Period, Qt::NoModifier, ".");
  EXPECT_EQ(key, ".");
  EXPECT_FALSE(command);
  // The keys that type nothing arrive as the framework's codes.
  for (auto [qtKey, code] : {std::pair{Qt::Key_Up, 30}, std::pair{Qt::Key_Down, 31}, std::pair{Qt::Key_Home, 1},
                             std::pair{Qt::Key_End, 4}, std::pair{Qt::Key_PageUp, 11}, std::pair{Qt::Key_PageDown, 12}}) {
    // The text is empty, so the code can only come from the Qt key: Key_Up has to arrive as
    // character 30.
    SendKey(window, qtKey, Qt::NoModifier, QString());
    EXPECT_EQ(key, QString(QChar(code))) << code;
  }
  SendKey(window, Qt::Key_Return, Qt::NoModifier, "\r");
  SendKey(window, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  // Nothing has closed since the log was cleared, so it holds just the two button presses.
  EXPECT_EQ(CountingWindow::log, (std::vector<QString>{"ok", "cancel"}));
  window.Get<PushButton>("Ok")->SetEnabled(false);
  SendKey(window, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(key, QString(QChar(13)));  // a disabled default button leaves the key to the window
  window.Close();
  guitest::DeleteClosedWindows();
}

TEST(Window, TextFieldKeyFilterDropsRefusedKeys) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Name").At(0, 0, 100, 22)}, true);
  auto* field = window->Get<TextField>("Name");
  field->KeyDown = [](const QString& key) { return key == ":" || key == "/"; };
  for (const char* typed : {"a", ":", "b", "/"}) {
    // The key code is 0 because the filter looks at the text alone. A true answer refuses the key,
    // so a, :, b, / leaves "ab".
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(field->Widget(), &press);
  }
  EXPECT_EQ(field->Text(), "ab");
}

TEST(Window, ContentPlaceAndSizeExcludeTheMenuBar) {
  auto window = Open(std::vector<FormRow>{}, true);
  window->SetSize(600, 220);
  window->SetPlace(100, 170);
  EXPECT_EQ(window->Left(), 100);
  EXPECT_EQ(window->Top(), 170);
  EXPECT_EQ(window->Width(), 600);
  EXPECT_EQ(window->Height(), 220);
  window->SetHeight(219);
  // Measures the content widget, not the top level, whose height may include the menu bar.
  EXPECT_EQ(window->Content()->height(), 219);
}

TEST(Window, ADrawerStandsAgainstTheEdgeItFaces) {
  auto parent = Open(std::vector<FormRow>{}, true);
  parent->SetSize(600, 220);
  parent->SetPlace(300, 300);
  struct Case {
    int facing;
    std::function<bool(const Window& drawer)> placed;
  };
  // Facing 1 is below, 2 left, 3 right, 4 above. Below, the 200 wide drawer is centred on the 600
  // wide parent: 300 + (600 - 200) / 2 puts its left at 500, and its top is at 520 or lower. The
  // inequalities leave room for a gap or frame.
  const Case cases[] = {
      {1, [&](const Window& d) { return d.Top() >= 300 + 220 && d.Left() == 300 + (600 - 200) / 2; }},
      {2, [&](const Window& d) { return d.Left() + d.Width() <= 300 && d.Top() == 300; }},
      {3, [&](const Window& d) { return d.Left() >= 300 + 600 && d.Top() == 300; }},
      {4, [&](const Window& d) { return d.Top() + d.Height() <= 300; }},
  };
  for (const Case& c : cases) {
    auto drawer = Open(std::vector<FormRow>{});
    // The size is set before showing, because centring and the left and upper positions depend on
    // it.
    drawer->SetSize(200, 100);
    drawer->ShowWithin(*parent, c.facing);
    EXPECT_TRUE(drawer->Visible()) << c.facing;
    EXPECT_EQ(drawer->Width(), 200) << c.facing;
    EXPECT_TRUE(c.placed(*drawer)) << "facing " << c.facing << ": " << drawer->Left() << "," << drawer->Top();
  }
}

TEST(Window, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
  ScriptedDialogs dialogs;
  // Two answers are scripted because the handler throws on both clicks, and each throw brings up
  // its own message.
  dialogs.Press("OK", "NilObjectException").Press("OK", "NilObjectException");
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::PushButton, "Fail").At(0, 0, 50, 20)});
  int runs = 0;
  window->Get<PushButton>("Fail")->Action = [&] {
    // Counted before the throw, so a run that ends in the exception still counts.
    ++runs;
    throw NilObjectException();
  };
  auto* button = static_cast<QAbstractButton*>(window->Control("Fail")->Widget());
  button->click();
  button->click();  // still alive and answering
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dialogs.Messages().size(), 2);
  EXPECT_TRUE(dialogs.Failures().isEmpty());
}

namespace {

class ModalFormWindow : public FormWindow {
public:
  ModalFormWindow() : FormWindow({}, true) {}
  void Layout() override {
    SetLook({.title = "Modal", .width = 300, .height = 200, .resizable = false, .applicationModal = true});
  }
};

}  // namespace

TEST(Window, AnApplicationModalWindowBlocksTheOthersWithoutALoopOfItsOwn) {
  auto other = Open(std::vector<FormRow>{}, true);
  // A baseline: without it, the later checks could be met by a modal window left over from
  // elsewhere.
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  // Showing returns at once: the test goes on while the window is up.
  auto modal = Open<ModalFormWindow>();
  EXPECT_TRUE(modal->Visible());
  EXPECT_TRUE(modal->ApplicationModal());
  // Qt reports the modal window as a QWindow, hence the comparison with the widget's windowHandle.
  EXPECT_EQ(QGuiApplication::modalWindow(), modal->TopLevel()->windowHandle());
  // A drawer of the modal window is its child, so it stays usable.
  auto drawer = Open(std::vector<FormRow>{});
  drawer->ShowWithin(*modal, 1);
  EXPECT_EQ(drawer->TopLevel()->parentWidget(), modal->TopLevel());
  EXPECT_EQ(QGuiApplication::modalWindow(), modal->TopLevel()->windowHandle());
  modal->Close();
  guitest::DeleteClosedWindows();
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_FALSE(other->IsClosed());
}

// A control's release is reported only after a press its MouseDown took (answered true); when
// MouseDown lets the control track the mouse itself, no MouseUp follows.
TEST(Window, MouseUpFollowsOnlyAPressThatMouseDownTook) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::Slider, "Knob").At(10, 10, 200, 16).Range(0, 100)}, true);
  Slider* knob = window->Get<Slider>("Knob");
  // Captured by reference, so the test changes MouseDown's answer between clicks without replacing
  // the handler.
  bool take = false;
  int downs = 0, ups = 0;
  knob->MouseDown = [&](int, int) {
    ++downs;
    return take;
  };
  knob->MouseUp = [&](int, int) { ++ups; };
  auto click = [&] {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The point is the middle of the 200 by 16 slider. On release the held buttons are none, as
      // Qt leaves out the button that was just let go.
      QMouseEvent event(type, QPointF(100, 8), QPointF(100, 8), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(knob->Widget(), &event);
    }
  };
  click();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  take = true;
  click();
  EXPECT_EQ(ups, 1);
  // Refusing again after a taken press shows that the earlier answer is not remembered: three
  // presses in all, but still one release.
  take = false;
  click();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 3);
}
