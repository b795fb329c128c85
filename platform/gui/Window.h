#pragma once
// The base of every window class. A window wraps one top-level Qt widget: an optional menu bar on
// top and the content area below it, where the controls live. Left, Top, Width and Height are the
// content area's, in screen pixels (Top is the content area's top, below any menu bar).
//
// A window class derives from Window, builds itself in Layout (its own settings) and CreateControls
// (its controls, usually from a form table through FormBuilder, then binding its handlers), and
// overrides the Event_ methods it handles. Its one instance is reached through a global accessor
// made with WindowInstance<W>. Closing runs Event_Close and the controls' Close events before Close
// returns; the object itself is deleted later, when the event loop is back at the level it was
// closed from, so a handler may close its own window and go on.
#include "platform/Exceptions.h"
#include "platform/gui/Control.h"
#include "platform/picture/Picture.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QWidget;
class QEventLoop;
class WindowWidget;
class MenuBar;
class PushButton;

// The settings a window gives itself in Layout, as one value; fields in this order:
//   SetLook({.title = "About Pelbrix", .frame = Window::SheetFrame, .width = 600, .height = 260,
//            .minimizeBox = false, .maximizeBox = false, .resizable = false});
struct WindowLook {
  QString title;
  int frame = 0;  // Window::DocumentFrame
  int width = 300;
  int height = 300;
  bool closeBox = true;
  bool minimizeBox = true;
  bool maximizeBox = true;
  bool resizable = true;
  bool visible = true;
  // While shown, the application's other windows take no input (Show still returns at once).
  bool applicationModal = false;
};

class Window {
public:
  // The framework's frame kinds.
  enum FrameKind {
    DocumentFrame = 0, MovableModalFrame = 1, ModalDialogFrame = 2, FloatingFrame = 3,
    PlainBoxFrame = 4, ShadowedBoxFrame = 5, RoundedFrame = 6, GlobalFloatingFrame = 7,
    SheetFrame = 8, MetalFrame = 9, DrawerFrame = 10, ModelessDialogFrame = 11
  };

  // Where the window stands when it is built: left to the window system, or centred on the main
  // screen. (The framework's other placements, by a parent window, are not used.)
  enum Placement { DefaultPlacement = 0, MainScreenPlacement = 2 };

  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Builds and opens the window: Layout, CreateControls, the controls' Open events in creation
  // order, Event_Open, then shows it unless Layout made it invisible. Run once, by the accessor.
  void Construct();

  // --- Settings (usually applied in Layout) ---
  void SetLook(const WindowLook& look);
  QString Title() const;
  void SetTitle(const QString& title);
  int Frame() const { return frame_; }
  void SetFrame(int frameKind);
  void SetCloseBox(bool on);
  void SetMinimizeBox(bool on);
  void SetMaximizeBox(bool on);
  void SetResizable(bool on);
  // While shown, the window blocks input to the application's other windows; Show, Close and the
  // window's handlers work as for any window, and no event loop of its own runs.
  void SetApplicationModal(bool on);
  bool ApplicationModal() const { return applicationModal_; }
  void SetMinimumSize(int width, int height);
  void SetMaximumSize(int width, int height);
  // Applied once the window is built, before it is first shown.
  void SetPlacement(Placement placement) { placement_ = placement; }
  void SetMenuBar(MenuBar* menuBar);
  MenuBar* WindowMenuBar() const { return menuBar_; }
  PicturePtr Backdrop() const { return backdrop_; }
  void SetBackdrop(PicturePtr picture);
  // Accepts drags holding a folder ("fold") or a file of the given declared type (see
  // DropKinds.h); drops arrive in Event_DropObject with all their items. Other drags are refused.
  void AcceptFileDrop(const QString& type);

  // --- Place and size of the content area ---
  int Left() const;
  int Top() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetPlace(left, Top()); }
  void SetTop(int top) { SetPlace(Left(), top); }
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetPlace(int left, int top);
  void SetSize(int width, int height);
  // Places the window centred over another window (over the main screen when there is none), kept
  // on the screen.
  void CentreOver(const Window* over);

  // --- Showing ---
  bool Visible() const;
  // While building (in Layout) this only says whether Construct shows the window at its end.
  void SetVisible(bool visible);
  void Show();
  void Hide();
  // Shows the window modally and returns when it has closed or been hidden.
  void ShowModal();
  // The window this one belongs to (a dialog's, or a drawer's, see ShowWithin): it is made as that
  // window's transient, so the window manager keeps it above that window and minimises and
  // restores it with it; it closes before that window does. Set in Layout; nullptr: its own.
  void SetParentWindow(Window* parent);
  Window* ParentWindow() const { return parent_; }
  // Shows the window as a drawer of parent: a tool window against the parent's edge; facing 0 or 1
  // the lower edge, 2 the left, 3 the right, 4 the upper edge. A drawer already shown there keeps
  // its place. From then on it keeps its place against the parent wherever that moves (the place
  // its owner last gave it), and showing it never takes the keyboard focus from the parent. As the
  // parent's transient it is minimised and restored with it by the window manager, which does so
  // for a whole chain of transients at once: hiding and showing it here as well would map it while
  // the parent is still minimised, and the manager would minimise the chain again (openbox).
  // A drawer is part of its window: it is no entry of its own in the task bar or the window
  // switcher, the desktop shows it under its window's title (Title() stays its own), the keys its
  // own KeyDown leaves go to its window's KeyDown, and a dialog asked for while it is in front
  // belongs to its window (Frontmost).
  // A drawer is shown only with its window: asked to show while a modal window of ours that is not
  // part of its window takes the input (Preferences over the main window, restored with it), it is
  // shown once no such window is open, and till then it is not Visible.
  void ShowWithin(Window& parent, int facing = 1);
  // The drawer again, docked where it stands; it does not block (a sheet on the Mac).
  void ShowModalWithin(Window& parent);
  void Close();
  bool IsClosed() const { return closing_; }
  // Held by a step of the window's own that turns the event loop (a scan that yields): should the
  // window close meanwhile, it closes as ever, but the object goes only once the step has
  // returned, for the step still runs on it.
  class InUse {
  public:
    explicit InUse(Window& window) : window_(window) { ++window_.inUse_; }
    ~InUse();
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

  private:
    Window& window_;
  };
  // Gives the window the keyboard focus, its focused control keeping it. Asked for while another
  // window closes, it comes once that one has gone, so that the closing window's hand-off to the
  // window below cannot take it back.
  void SetFocus();
  void Refresh(bool eraseBackground = false);
  // Raises the window and the application to the front.
  void BringToFront();

  // --- Controls ---
  void AddControl(std::unique_ptr<RectControl> control);
  RectControl* Control(const QString& name) const;
  // The control of that name and kind; raises NilObjectException when there is none.
  template <class T>
  T* Get(const QString& name) const;
  const std::vector<RectControl*>& Controls() const { return order_; }
  void SetDefaultButton(PushButton* button) { defaultButton_ = button; }
  void SetCancelButton(PushButton* button) { cancelButton_ = button; }

  // --- Menu commands of this window: name -> handler (true: handled) ---
  void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
  // Runs this window's handler for the item; false when it has none or the handler declined.
  bool HandleMenu(const QString& itemName);
  bool HasMenuHandler(const QString& itemName) const { return menuHandlers_.count(itemName) > 0; }

  // The Qt widgets, for tests and the layer itself.
  QWidget* TopLevel() const;
  QWidget* Content() const;
  // Whether the window and its widgets are being destroyed (no events are delivered then).
  bool IsBeingDestroyed() const { return beingDestroyed_; }

  // The windows built and not closed, in the order they were built.
  static std::vector<Window*> OpenWindows();
  // The window under keyboard focus, or the newest visible one when none of ours has it; a drawer
  // counts as the window it is part of.
  static Window* Frontmost();
  // The open window whose top-level widget that is, or nullptr.
  static Window* Of(const QWidget* topLevel);

  // Set by WindowInstance: forgets the instance when the window closes.
  std::function<void()> OnClosed;

  // --- The window's events (override what the window handles) ---
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  virtual void Event_Activate() {}
  virtual void Event_Deactivate() {}
  virtual void Event_Moved() {}
  virtual void Event_Resized() {}
  virtual void Event_Minimize() {}
  virtual void Event_Restore() {}
  virtual void Event_EnableMenuItems() {}
  virtual bool Event_KeyDown(const QString& key) { return false; }
  virtual bool Event_MouseDown(int x, int y) { return false; }
  virtual void Event_MouseUp(int x, int y) {}
  virtual void Event_DropObject(const QStringList& paths) {}

protected:
  // The two building steps.
  virtual void Layout() {}
  virtual void CreateControls() {}

private:
  friend class WindowWidget;
  friend class WindowContent;
  void ApplyFlags();
  void LayOutWidgets();
  int MenuHeight() const;
  void PlaceAsDrawer();
  // A drawer is a window of the drawer frame that belongs to another (ShowWithin).
  bool IsDrawer() const { return frame_ == DrawerFrame && parent_; }
  bool IsDrawerOf(const Window* parent) const { return IsDrawer() && parent_ == parent; }
  // A window's drawers keep their place against it as it moves.
  void DrawersFollow();
  // Whether a modal window of ours that is not part of this one's whole window is shown.
  bool InputTakenElsewhere();
  // The drawers asked to show while the input was elsewhere, shown where it no longer is.
  static void ShowDrawersThatWaited();
  // The window this one is part of: a drawer's parent (or that one's), else itself.
  Window& WholeWindow();
  void ApplyTitle();
  void ShowWidget();
  void KeepModalWindowsInFront();
  void Activate();
  void CentreOnMainScreen();
  void KeyPressed(const QString& key, int qtKey);
  void DetachWidget() { widget_ = nullptr; beingDestroyed_ = true; }

  WindowWidget* widget_;
  QWidget* content_;
  MenuBar* menuBar_ = nullptr;
  QWidget* qtMenuBar_ = nullptr;
  QString title_;
  PicturePtr backdrop_;
  std::set<QString> dropKinds_;
  int frame_ = DocumentFrame;
  Placement placement_ = DefaultPlacement;
  bool closeBox_ = true;
  bool minimizeBox_ = true;
  bool maximizeBox_ = true;
  bool resizable_ = true;
  bool applicationModal_ = false;
  int width_ = 300;
  int height_ = 300;
  bool building_ = false;
  bool visibleWhenBuilt_ = true;
  bool closing_ = false;
  bool beingDestroyed_ = false;
  int inUse_ = 0;
  Window* parent_ = nullptr;
  int drawerFacing_ = 1;
  bool waitsForItsWindow_ = false;  // a drawer asked to show while the input was elsewhere
  // A drawer's place against its parent's content area, kept as its place is set.
  int dockLeft_ = 0;
  int dockTop_ = 0;
  QEventLoop* modalLoop_ = nullptr;
  std::vector<std::unique_ptr<RectControl>> controls_;
  std::vector<RectControl*> order_;
  std::map<QString, RectControl*> byName_;
  std::map<QString, std::function<bool()>> menuHandlers_;
  PushButton* defaultButton_ = nullptr;
  PushButton* cancelButton_ = nullptr;
};

template <class T>
T* Window::Get(const QString& name) const {
  T* control = dynamic_cast<T*>(Control(name));
  if (!control) throw NilObjectException("no control " + name.toStdString());
  return control;
}

// The one instance of a window class: created and built on first reference, gone once closed;
// the next reference builds a new one.
//   PrefWinClass& PrefWin() { return WindowInstance<PrefWinClass>::Get(); }
template <class W>
class WindowInstance {
public:
  static W& Get() {
    if (!instance_) {
      instance_ = new W();
      instance_->OnClosed = [] { instance_ = nullptr; };
      instance_->Construct();
    }
    return *instance_;
  }
  // The instance, or nullptr when none is open (does not build one).
  static W* Existing() { return instance_; }

private:
  static inline W* instance_ = nullptr;
};

