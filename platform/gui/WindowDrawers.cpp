// Windows that belong to another: dialogs made with their parent window, and drawers, which also
// keep their place against it.
#include "platform/gui/Window.h"

#include <QRect>
#include <QWidget>

void Window::SetParentWindow(Window* parent) {
  if (parent == this) return;
  parent_ = parent;
  ApplyFlags();
}

void Window::ShowWithin(Window& parent, int facing) {
  if (!widget_ || closing_ || &parent == this) return;
  const bool shownThere = IsDrawerOf(&parent) && Visible();
  drawerFacing_ = facing;
  if (!IsDrawerOf(&parent)) {
    frame_ = DrawerFrame;
    SetParentWindow(&parent);
  }
  if (!shownThere) PlaceAsDrawer();
  Show();
}

void Window::ShowModalWithin(Window& parent) {
  if (!IsDrawerOf(&parent)) {
    ShowWithin(parent, drawerFacing_);
    return;
  }
  Show();
}

void Window::PlaceAsDrawer() {
  if (!IsDrawer() || !widget_) return;
  const QRect parentFrame = parent_->TopLevel()->frameGeometry();
  const QRect parentContent(parent_->Left(), parent_->Top(), parent_->Width(), parent_->Height());
  int left = parentContent.left() + (parentContent.width() - width_) / 2;
  int top = parentFrame.bottom() + 1;
  switch (drawerFacing_) {
    case 2: left = parentFrame.left() - width_; top = parentContent.top(); break;
    case 3: left = parentFrame.right() + 1; top = parentContent.top(); break;
    case 4: top = parentFrame.top() - height_; break;
    default: break;
  }
  SetPlace(left, top);
}

// Hidden drawers move too, so that they show again in their place.
void Window::DrawersFollow() {
  for (Window* window : OpenWindows())
    if (window->IsDrawerOf(this)) window->SetPlace(Left() + window->dockLeft_, Top() + window->dockTop_);
}

// Preferences over the main window takes the input, and the window manager stacks a window mapped
// meanwhile by rules of its own (openbox: the main window's drawer over the drawer of Preferences).
bool Window::InputTakenElsewhere() {
  Window& whole = WholeWindow();
  for (Window* window : OpenWindows()) {
    const QWidget* widget = window->TopLevel();
    if (widget && widget->isVisible() && widget->isModal() && &window->WholeWindow() != &whole) return true;
  }
  return false;
}

void Window::ShowDrawersThatWaited() {
  for (Window* window : OpenWindows())
    if (window->waitsForItsWindow_) window->Show();
}
