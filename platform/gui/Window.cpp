/*
 * Drives one top-level Qt widget per window, with the menu bar and content area inside it, and
 * keeps the list of open windows from which focus, modality and closing are worked out. Settings
 * are kept in fields and pushed to the widget as a whole by ApplyFlags and SetSize, so the setters
 * may come in different orders. Construct enters the window in the list, builds it and shows it;
 * Close takes it out, runs the close events and leaves the widget to be deleted by the event loop.
 * The widget pointer may become null before the object goes, so methods that use it test it first.
 */
#include "platform/gui/Window.h"

#include "platform/gui/WindowWidgets.h"

#include "platform/gui/Application.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ControlEvents.h"
#include "platform/gui/DropKinds.h"
#include "platform/gui/KeyText.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Menu.h"
#include "platform/gui/NestedLoop.h"
#include "platform/gui/RepaintPace.h"
#include "platform/gui/TaskbarHint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
std::vector<Window*> openWindows;
int closingNow = 0;  // windows whose close is under way
}

Window::Window() : widget_(new WindowWidget(this)) {
  content_ = new WindowContent(*this, widget_);
  new RepaintPace(widget_);
  // Qt must not delete the widget by itself when it closes; Close and InUse decide when it goes.
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  SetSize(width_, height_);
}

Window::~Window() {
  beingDestroyed_ = true;
  std::erase(openWindows, this);
  if (widget_) {  // deleted directly, not through its widget
    widget_->Forget();
    WindowWidget* widget = widget_;
    // Cleared before the delete, so that a call arriving while the widget is being destroyed finds
    // none.
    widget_ = nullptr;
    delete widget;
  }
}

void Window::Construct() {
  // While this is set, Show and SetVisible only note what is wanted, so the window cannot appear
  // before its controls exist.
  building_ = true;
  openWindows.push_back(this);
  Layout();
  CreateControls();
  building_ = false;
  // Done after Layout and CreateControls, when the size and the menu bar's height that the
  // centring needs have been set.
  if (placement_ == MainScreenPlacement) CentreOnMainScreen();
  for (RectControl* control : order_)
    if (control->Open) control->Open();
  Event_Open();
  // An Open handler may have closed the window already; it must then stay out of sight.
  if (visibleWhenBuilt_ && !closing_) Show();
}

void Window::SetLook(const WindowLook& look) {
  SetTitle(look.title);
  SetFrame(look.frame);
  SetCloseBox(look.closeBox);
  SetMinimizeBox(look.minimizeBox);
  SetMaximizeBox(look.maximizeBox);
  SetResizable(look.resizable);
  SetApplicationModal(look.applicationModal);
  SetSize(look.width, look.height);
  // Comes last because outside the building phase it shows the window at once, and the other
  // settings should be in place by then.
  SetVisible(look.visible);
}

QString Window::Title() const { return title_; }

void Window::SetTitle(const QString& title) {
  title_ = title;
  ApplyTitle();
}

void Window::ApplyTitle() {
  if (widget_) widget_->setWindowTitle(IsDrawer() ? WholeWindow().title_ : title_);
}

void Window::SetFrame(int frameKind) {
  frame_ = frameKind;
  ApplyFlags();
}

void Window::SetCloseBox(bool on) {
  closeBox_ = on;
  ApplyFlags();
}

void Window::SetMinimizeBox(bool on) {
  minimizeBox_ = on;
  ApplyFlags();
}

void Window::SetMaximizeBox(bool on) {
  maximizeBox_ = on;
  ApplyFlags();
}

void Window::ApplyFlags() {
  if (!widget_) return;
  // Changing the parent or the flags makes Qt hide the widget, so its state is noted here and it
  // is shown again at the end.
  const bool shown = widget_->isVisible();
  Qt::WindowFlags flags = Qt::Window;
  if (frame_ == MovableModalFrame || frame_ == ModalDialogFrame || frame_ == SheetFrame ||
      frame_ == ModelessDialogFrame)
    flags = Qt::Dialog;
  if (frame_ == FloatingFrame || frame_ == GlobalFloatingFrame) flags = Qt::Tool;
  if (frame_ == DrawerFrame) flags = Qt::Tool | Qt::FramelessWindowHint;
  if (frame_ == PlainBoxFrame || frame_ == ShadowedBoxFrame || frame_ == RoundedFrame)
    flags = Qt::Window | Qt::FramelessWindowHint;
  if (!(flags & Qt::FramelessWindowHint)) {
    // CustomizeWindowHint turns off Qt's default title bar hints, so just the buttons added below
    // are asked for.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox_) flags |= Qt::WindowCloseButtonHint;
    if (minimizeBox_) flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeBox_ && resizable_) flags |= Qt::WindowMaximizeButtonHint;
  }
  // A window made with its parent is that window's transient (WM_TRANSIENT_FOR on X11).
  QWidget* parent = parent_ ? parent_->TopLevel() : nullptr;
  // Reparenting carries the flags with it, so one of the two calls is enough, and neither is made
  // when nothing has changed.
  if (widget_->parentWidget() != parent)
    widget_->setParent(parent, flags);
  else if (widget_->windowFlags() != flags)  // setting them anew makes a new native window
    widget_->setWindowFlags(flags);
  widget_->setAttribute(Qt::WA_ShowWithoutActivating, IsDrawer());
  // Two of the frame kinds are modal whatever applicationModal_ says.
  const bool modal = frame_ == MovableModalFrame || frame_ == ModalDialogFrame || applicationModal_;
  widget_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  ApplyTitle();
  if (shown) ShowWidget();
}

void Window::SetApplicationModal(bool on) {
  applicationModal_ = on;
  ApplyFlags();
}

void Window::SetResizable(bool on) {
  resizable_ = on;
  // Run before the flags are applied, to swap a fixed size for open limits or the other way round.
  SetSize(width_, height_);
  ApplyFlags();
}

void Window::SetMinimumSize(int width, int height) {
  // The caller gives the content's size and the menu's height is added. SetSize opens the limits
  // again, so they hold only when set after it.
  if (widget_ && resizable_) widget_->setMinimumSize(width, height + MenuHeight());
}

void Window::SetMaximumSize(int width, int height) {
  if (widget_ && resizable_) widget_->setMaximumSize(width, height + MenuHeight());
}

void Window::SetMenuBar(MenuBar* menuBar) {
  menuBar_ = menuBar;
  delete qtMenuBar_;
  qtMenuBar_ = menuBar && widget_ ? menuBar->CreateQMenuBar(widget_) : nullptr;
  // Refits the widget to the new bar while the content keeps its size: content 300 high with a bar
  // of 25 makes the widget 325 high.
  SetSize(width_, height_);
}

void Window::SetBackdrop(PicturePtr picture) {
  backdrop_ = std::move(picture);
  if (content_) content_->update();
}

void Window::AcceptFileDrop(const QString& type) {
  dropKinds_.insert(type);
  if (widget_) widget_->setAcceptDrops(true);
}

int Window::MenuHeight() const { return qtMenuBar_ ? qtMenuBar_->sizeHint().height() : 0; }

void Window::LayOutWidgets() {
  if (!widget_) return;
  const int menu = MenuHeight();
  if (qtMenuBar_) qtMenuBar_->setGeometry(0, 0, widget_->width(), menu);
  // The size of a resizable window is read back from the widget, which the user may have dragged:
  // a widget 400 high with a menu of 25 leaves 375 for the content. A fixed window keeps the size
  // it was given.
  if (resizable_) {
    width_ = widget_->width();
    height_ = widget_->height() - menu;
  }
  content_->setGeometry(0, menu, width_, height_);
}

int Window::Left() const { return widget_ ? widget_->geometry().x() : 0; }

int Window::Top() const { return widget_ ? widget_->geometry().y() + MenuHeight() : 0; }

void Window::SetPlace(int left, int top) {
  if (!widget_) return;
  widget_->setGeometry(left, top - MenuHeight(), widget_->width(), widget_->height());
  if (IsDrawer()) {
    // Kept as an offset, so it stays true wherever the parent goes: a parent at 100 and a drawer
    // at 420 give 320.
    dockLeft_ = left - parent_->Left();
    dockTop_ = top - parent_->Top();
  }
  DrawersFollow();  // at once; a move the platform reports comes to the same place
}

void Window::SetSize(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
  if (!widget_) return;
  const int total = height_ + MenuHeight();
  if (resizable_) {
    // The limits are opened before the resize, since an earlier fixed size would hold the widget
    // to it.
    widget_->setMinimumSize(1, 1);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget_->resize(width_, total);
  } else {
    widget_->setFixedSize(width_, total);
  }
  LayOutWidgets();
}

bool Window::Visible() const { return widget_ && widget_->isVisible(); }

void Window::SetVisible(bool visible) {
  if (building_) {
    visibleWhenBuilt_ = visible;
    return;
  }
  visible ? Show() : Hide();
}

void Window::Show() {
  if (!widget_ || closing_) return;
  if (building_) {
    visibleWhenBuilt_ = true;
    return;
  }
  // Only a drawer not yet on screen has to wait; one already visible goes on to be raised.
  // ShowDrawersThatWaited takes up the flag once the input is free.
  waitsForItsWindow_ = IsDrawer() && !widget_->isVisible() && InputTakenElsewhere();
  if (waitsForItsWindow_) return;
  ShowWidget();
  widget_->raise();
  if (IsDrawer())
    KeepModalWindowsInFront();
  else
    widget_->activateWindow();
}

void Window::ShowWidget() {
  if (IsDrawer() && !widget_->isVisible()) {
    // Minimised by the window manager with its window and hidden since, the drawer still holds that
    // state, and shown with it, it would be mapped as a hidden window (_NET_WM_STATE_HIDDEN).
    widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    KeepOffTaskbar(*widget_);
  }
  widget_->show();
}

// A drawer shown while a modal window is open (its parent restored under a dialog) must not cover
// the window that holds the input; and a modal window minimised with the window it belongs to
// comes back with it, or the application would take no input while it stays out of sight.
void Window::KeepModalWindowsInFront() {
  const auto bringBack = [](QWidget& modal) {
    if (modal.isMinimized()) modal.showNormal();
    modal.raise();
  };
  for (Window* window : openWindows)
    if (window != this && window->widget_ && window->widget_->isVisible() && window->widget_->isModal())
      bringBack(*window->widget_);
  // The loop above knows only Window objects; a modal dialog of Qt's own is reached this way.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != widget_) bringBack(*modal);
}

void Window::Hide() {
  // A drawer that was still waiting must not turn up later, after it has been hidden.
  waitsForItsWindow_ = false;
  if (!widget_) return;
  // Read before hide(), after which the widget no longer counts as visible.
  const bool tookTheInput = widget_->isVisible() && widget_->isModal();
  widget_->hide();
  if (tookTheInput) ShowDrawersThatWaited();
}

void Window::ShowModal() {
  if (!widget_ || closing_ || modalLoop_) return;
  // Set before Show, because Qt does not apply a change of modality to a window that is already
  // visible.
  widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  {
    // Counts a nested loop on the job's fiber, so yields are ignored until it returns and the
    // fiber is not suspended inside it.
    NestedLoopScope nested;
    loop.exec();
  }
  modalLoop_ = nullptr;
}

void Window::CentreOver(const Window* over) {
  const int screenWidth = Application::ScreenWidth(), screenHeight = Application::ScreenHeight();
  const QRect area = over ? QRect(over->Left(), over->Top(), over->Width(), over->Height())
                          : QRect(0, 0, screenWidth, screenHeight);
  const int left = area.left() + (area.width() - width_) / 2;
  const int top = area.top() + (area.height() - height_) / 2;
  // A window 300 wide over one at 100 that is 800 wide goes to 350. The inner max keeps the upper
  // bound from falling below 0 when the window is larger than the screen; it then stands at 0.
  SetPlace(std::clamp(left, 0, std::max(0, screenWidth - width_)),
           std::clamp(top, 0, std::max(0, screenHeight - height_)));
}

void Window::CentreOnMainScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !widget_) return;
  const QRect area = screen->availableGeometry();
  const int outerHeight = height_ + MenuHeight();
  // SetPlace takes the content's top, hence the menu's height at the end: in an area 1000 high
  // starting at 0, content of 580 and a menu of 20 put the widget at 200 and the content at 220.
  SetPlace(area.x() + (area.width() - width_) / 2, area.y() + (area.height() - outerHeight) / 2 + MenuHeight());
}

void Window::Close() {
  if (closing_ || !widget_) return;
  // Set first, so that a Close or Show called from a handler below returns without doing anything.
  closing_ = true;
  // A drawer of this window that has the focus hands it to the window before both go: the window
  // manager then passes it on from the window, as when the window itself had it. From a drawer
  // whose window goes at once it passes it to no one (openbox), and the keys go nowhere.
  if (Window* active = Of(QApplication::activeWindow()); active && active != this && &active->WholeWindow() == this)
    widget_->activateWindow();
  // Its drawers and dialogs close first, as windows of their own: their close steps run and their
  // accessors forget them before their widgets go with this window's.
  for (Window* window : OpenWindows())
    if (window->parent_ == this) window->Close();
  // While this is above zero, SetFocus on another window puts its activation off.
  ++closingNow;
  // From here on Of, Frontmost and OpenWindows no longer give this window, even to its own close
  // handlers.
  std::erase(openWindows, this);
  struct Finish {  // even when a close handler throws, the window goes
    Window& window;
    ~Finish() {
      --closingNow;
      if (window.modalLoop_) window.modalLoop_->quit();
      // Runs after the close events, so those still reach this instance through its accessor; the
      // next reference after it builds a new one.
      if (window.OnClosed) window.OnClosed();
      if (Application* app = Application::Instance()) app->WindowClosed();
      if (window.widget_) {
        window.widget_->hide();
        // If a step still holds an InUse, its destructor asks for the deletion instead.
        if (window.inUse_ == 0) window.widget_->deleteLater();
      }
      // Must follow the hide, as this window may be the one that was taking the input.
      ShowDrawersThatWaited();
    }
  } finish{*this};
  Event_Close();
  for (RectControl* control : order_)
    if (control->Close) control->Close();
}

Window::InUse::~InUse() {
  // Steps may nest; the last one to end asks for the deletion, and only if Close has run
  // meanwhile.
  if (--window_.inUse_ == 0 && window_.closing_ && window_.widget_) window_.widget_->deleteLater();
}

void Window::SetFocus() {
  if (!widget_) return;
  // Waits for the next turn of the event loop. With widget_ as its context, the call is dropped if
  // the widget is destroyed before then.
  if (closingNow > 0)
    QTimer::singleShot(0, widget_, [this] { Activate(); });
  else
    Activate();
}

void Window::Activate() {
  // Tested again here, because the window may have closed between SetFocus and the delayed call.
  if (!widget_ || closing_) return;
  widget_->raise();
  widget_->activateWindow();
}

void Window::Refresh(bool eraseBackground) {
  if (!widget_) return;
  content_->update();
  for (RectControl* control : order_) control->Refresh();
}

void Window::BringToFront() {
  if (!widget_) return;
  if (widget_->isMinimized()) widget_->showNormal();
  widget_->raise();
  widget_->activateWindow();
}

void Window::AddControl(std::unique_ptr<RectControl> control) {
  RectControl* raw = control.get();
  // Checked before anything is stored, so a duplicate name leaves the window as it was and the
  // refused control is freed with its unique_ptr.
  if (byName_.count(raw->Name())) throw OutOfBoundsException("two controls named " + raw->Name().toStdString());
  controls_.push_back(std::move(control));
  // controls_ owns the control; order_ and byName_ hold plain pointers that are good only as long
  // as it does.
  order_.push_back(raw);
  byName_[raw->Name()] = raw;
}

RectControl* Window::Control(const QString& name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Window::HandleMenu(const QString& itemName) {
  const auto found = menuHandlers_.find(itemName);
  // An empty std::function would throw when called, so it is tested and counts as no handler.
  return found != menuHandlers_.end() && found->second && found->second();
}

QWidget* Window::TopLevel() const { return widget_; }

QWidget* Window::Content() const { return content_; }

std::vector<Window*> Window::OpenWindows() { return openWindows; }

Window* Window::Frontmost() {
  if (Window* active = Of(QApplication::activeWindow())) return &active->WholeWindow();
  // No window has the focus (the application is in the background): the newest visible one.
  for (auto it = openWindows.rbegin(); it != openWindows.rend(); ++it)
    if ((*it)->Visible()) return &(*it)->WholeWindow();
  return nullptr;
}

Window* Window::Of(const QWidget* topLevel) {
  if (!topLevel) return nullptr;
  for (Window* window : openWindows)
    if (window->widget_ == topLevel) return window;
  return nullptr;
}

Window& Window::WholeWindow() {
  // A drawer may itself have a drawer, so this climbs until it meets a window that is not one.
  // IsDrawer includes the test for a parent, so the pointer never becomes null.
  Window* window = this;
  while (window->IsDrawer()) window = window->parent_;
  return *window;
}

void Window::KeyPressed(const QString& key, int qtKey) {
  // With the command key down, Return and Escape push no button. A button that is missing,
  // disabled or hidden also lets the key go on to Event_KeyDown.
  const bool plain = !Keyboard::CommandKey();
  if (plain && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && defaultButton_ &&
      defaultButton_->Enabled() && defaultButton_->Visible()) {
    defaultButton_->Push();
    return;
  }
  if (plain && qtKey == Qt::Key_Escape && cancelButton_ && cancelButton_->Enabled() && cancelButton_->Visible()) {
    cancelButton_->Push();
    return;
  }
  // A key that a drawer leaves goes to its parent, and on up. closing_ is tested after the handler
  // has run, since the handler may have closed the window, and the key then goes no further.
  Window* window = this;
  while (!window->Event_KeyDown(key) && window->IsDrawer() && !window->closing_) window = window->parent_;
}
