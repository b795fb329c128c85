// Windows that belong to another: a dialog made with its parent window is that window's
// transient and closes before it; a drawer keeps its place against its parent wherever the parent
// moves, and neither showing it nor the parent's moves take the keyboard focus from the parent.
#include "GuiTestSupport.h"
#include "platform/gui/QtDialogs.h"
#include "support/EventWait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using guitest::FormWindow;
using guitest::Open;

namespace {

// Lets the platform deliver what it has queued (moves, activations, deferred calls).
void Settle() { testsupport::HandleWaitingEvents(); }

QWindow* Handle(const Window& window) { return window.TopLevel()->windowHandle(); }

QPoint PlaceOf(const Window& window) { return {window.Left(), window.Top()}; }

// A small window of its own, shown as it is built.
class Small : public FormWindow {
public:
  Small() : FormWindow({}, true) {}
  void Layout() override {
    SetTitle("Small");
    SetSize(200, 80);
    SetResizable(false);
  }
};

}  // namespace

TEST(WindowParent, ADialogIsItsParentsTransientAndClosesBeforeIt) {
  auto parent = Open(std::vector<FormRow>{}, true);
  std::vector<QString> closed;
  parent->onClose = [&] { closed.push_back("parent"); };
  auto* dialog = new FormWindow({}, true);
  dialog->onClose = [&] { closed.push_back("dialog"); };
  dialog->SetParentWindow(&*parent);
  dialog->SetFrame(Window::MovableModalFrame);
  dialog->Construct();
  Settle();
  ASSERT_NE(Handle(*dialog), nullptr);
  EXPECT_EQ(Handle(*dialog)->transientParent(), Handle(*parent));
  EXPECT_EQ(dialog->ParentWindow(), &*parent);
  parent->Close();
  EXPECT_EQ(closed, (std::vector<QString>{"dialog", "parent"}));
}

TEST(WindowParent, ADrawerKeepsThePlaceItWasGivenWhereverItsParentMoves) {
  auto parent = Open(std::vector<FormRow>{}, true);
  parent->SetPlace(100, 120);
  auto drawer = Open<Small>();
  drawer->ShowWithin(*parent, 1);
  Settle();
  ASSERT_NE(Handle(*drawer), nullptr);
  EXPECT_EQ(Handle(*drawer)->transientParent(), Handle(*parent));
  // Its owner places it against the parent as it pleases (as the main window docks its list).
  drawer->SetPlace(parent->Left() + 30, parent->Top() + 200);
  const QPoint offset = PlaceOf(*drawer) - PlaceOf(*parent);

  // Hidden meanwhile, it shows again in its place; shown within the parent again, it stays there.
  struct Move {
    const char* what;
    QPoint to;
    bool hiddenMeanwhile;
  };
  for (const Move& m : {Move{"shown", {300, 260}, false}, Move{"hidden", {40, 50}, true},
                        Move{"shown again", {410, 20}, false}}) {
    if (m.hiddenMeanwhile) drawer->Hide();
    parent->SetPlace(m.to.x(), m.to.y());
    Settle();
    if (m.hiddenMeanwhile) drawer->Show();
    drawer->ShowWithin(*parent, 1);
    EXPECT_EQ(PlaceOf(*drawer) - PlaceOf(*parent), offset) << m.what;
    EXPECT_EQ(PlaceOf(*parent), m.to) << m.what;
  }
}

// The offscreen platform activates every window it shows, the way no window manager activates a
// window that asks not to be; so the drawer's wish is checked, and the parent's focus after moves.
TEST(WindowParent, ADrawerNeverTakesTheFocusFromItsParent) {
  auto parent = Open(std::vector<FormRow>{}, true);
  auto drawer = Open<Small>();
  drawer->ShowWithin(*parent, 1);
  Settle();
  EXPECT_TRUE(drawer->TopLevel()->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(parent->TopLevel()->testAttribute(Qt::WA_ShowWithoutActivating));
  parent->SetFocus();
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), parent->TopLevel());
  for (int step = 1; step <= 3; ++step) {
    parent->SetPlace(50 * step, 40 * step);
    Settle();
    drawer->ShowModalWithin(*parent);
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), parent->TopLevel()) << step;
  }
}

// A window given the focus while another closes gets it once that one has gone: the closing
// window's hand-off cannot take it back.
TEST(WindowParent, FocusGivenWhileAWindowClosesComesAfterIt) {
  auto below = Open(std::vector<FormRow>{}, true);
  auto wanted = Open<Small>();
  auto* closing = new FormWindow({}, true);
  closing->SetParentWindow(&*below);
  closing->onClose = [&] { wanted->SetFocus(); };
  closing->Construct();
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), closing->TopLevel());
  closing->Close();
  below->TopLevel()->activateWindow();  // what the closing window's going hands on
  Settle();
  EXPECT_EQ(QApplication::activeWindow(), wanted->TopLevel());
}

// A message box is made with the window it is about: the one named for it, else the active one,
// else ours in front (a job's question while another program is active); a drawer counts as the
// window it is part of, in front or the newest.
TEST(WindowParent, AMessageBoxBelongsToTheWindowItIsAboutNeverToADrawer) {
  auto back = Open(std::vector<FormRow>{}, true);
  auto front = Open<Small>();
  auto drawer = Open<Small>();
  drawer->ShowWithin(*front, 1);
  Settle();
  struct Case {
    const char* what;
    Window* active;  // nullptr: none of ours (another program is)
    Window* owner;   // named for the dialog, or nullptr
    const Window* parent;
  };
  const Case cases[] = {
      {"the active window", &*back, nullptr, &*back},
      {"none active: ours in front, a drawer standing for its window", nullptr, nullptr, &*front},
      {"a drawer active: its window", &*drawer, nullptr, &*front},
      {"an owner named: it, whichever is active", &*drawer, &*back, &*back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.active)
      c.active->SetFocus();
    else
      QApplication::setActiveWindow(nullptr);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), c.active ? c.active->TopLevel() : nullptr);
    QWindow* parent = nullptr;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      parent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
      box->close();
    });
    MessageRequest request;
    request.message = "Which window?";
    request.buttons = {"OK"};
    DialogOwner owner(c.owner);
    QtDialogs().ShowMessage(request);
    EXPECT_EQ(parent, Handle(*c.parent));
  }
}

// A drawer is part of its window: the keys its own handler leaves go to its window's, and the
// desktop shows it under its window's title, while it keeps its own.
TEST(WindowParent, ADrawerHandsTheKeysItLeavesToItsWindow) {
  auto parent = Open(std::vector<FormRow>{}, true);
  auto drawer = Open<Small>();
  drawer->ShowWithin(*parent, 1);
  QStringList heard;
  parent->onKey = [&](const QString& key) {
    heard << "window " + key;
    return false;
  };
  drawer->onKey = [&](const QString& key) {
    heard << "drawer " + key;
    return key == "d";  // the one key the drawer handles itself
  };
  for (const QString key : {"d", "w"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key[0].unicode() - 'a'), Qt::NoModifier, key);
    QApplication::sendEvent(drawer->TopLevel(), &press);
  }
  EXPECT_EQ(heard, (QStringList{"drawer d", "drawer w", "window w"}));
  EXPECT_EQ(drawer->Title(), "Small");
  EXPECT_EQ(drawer->TopLevel()->windowTitle(), parent->Title());
}

// A window that closes while its drawer has the focus asks for the focus itself as it goes, so that
// the window manager passes it on from there (to the window below) as when the window had it: from
// a drawer whose window goes at once, openbox passes it to no one. (No window manager runs here to
// pass it on: what is checked is the window's asking.)
TEST(WindowParent, AWindowClosingWhileItsDrawerHasTheFocusTakesItFirst) {
  auto below = Open(std::vector<FormRow>{}, true);
  auto* window = new FormWindow({}, true);
  window->SetParentWindow(&*below);
  window->Construct();
  auto drawer = Open<Small>();
  drawer->ShowWithin(*window, 1);
  drawer->SetFocus();
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), drawer->TopLevel());
  struct Activations : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::WindowActivate) ++count;
      return false;
    }
  } asked;
  window->TopLevel()->installEventFilter(&asked);
  window->Close();
  Settle();
  EXPECT_EQ(asked.count, 1);
}
