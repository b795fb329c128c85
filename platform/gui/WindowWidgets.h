#pragma once
// The Qt widgets behind a Window: the top-level widget, which turns Qt's window events into the
// window's events, and the content area below the menu bar. Only Window.cpp uses them.
#include "platform/gui/Boundary.h"
#include "platform/gui/ControlEvents.h"
#include "platform/gui/DropKinds.h"
#include "platform/gui/KeyText.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

// The content area: paints the backdrop and takes the presses that no control took.
class WindowContent : public QWidget {
public:
  WindowContent(Window& window, QWidget* parent) : QWidget(parent), window_(window) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (!window_.backdrop_) return;
    QPainter painter(this);
    painter.drawImage(0, 0, window_.backdrop_->ToImage());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (window_.beingDestroyed_) return;
    EventModifiersScope modifiers(event->modifiers());
    const QPoint at = event->position().toPoint();
    DeliverEvent([&] { return window_.Event_MouseDown(at.x(), at.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (window_.beingDestroyed_) return;
    EventModifiersScope modifiers(event->modifiers());
    const QPoint at = event->position().toPoint();
    DeliverEvent([&] { window_.Event_MouseUp(at.x(), at.y()); });
  }

private:
  Window& window_;
};

// The top-level widget: turns Qt's window events into the window's events.
class WindowWidget : public QWidget {
public:
  explicit WindowWidget(Window* window) : window_(window) {}
  ~WindowWidget() override {
    if (!window_) return;
    window_->DetachWidget();
    // The controls' widgets go first, while the controls still exist; then the window object.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    Window* window = window_;
    window_ = nullptr;
    delete window;
  }
  void Forget() { window_ = nullptr; }

protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();  // Close hides the widget and deletes it later
    if (window_ && !window_->beingDestroyed_) DeliverEvent([this] { window_->Close(); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!window_ || window_->beingDestroyed_) return;
    const QString key = KeyText(*event);
    if (key.isEmpty()) return;
    EventModifiersScope modifiers(event->modifiers());
    DeliverEvent([&] { window_->KeyPressed(key, event->key()); });
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (Wanted(event)) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (Wanted(event)) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    const QStringList paths = DroppedPaths(event->mimeData());
    if (!window_ || window_->beingDestroyed_ || !Wanted(event)) return;
    event->acceptProposedAction();
    DeliverEvent([&] { window_->Event_DropObject(paths); });
  }
  // Its drawers follow each move the platform reports (on X11 with a window manager, every step of
  // a drag), before the window hears of it.
  void moveEvent(QMoveEvent*) override {
    if (!window_ || window_->building_ || window_->beingDestroyed_ || !isVisible()) return;
    window_->DrawersFollow();
    DeliverEvent([this] { window_->Event_Moved(); });
  }
  void resizeEvent(QResizeEvent*) override {
    if (!window_) return;
    window_->LayOutWidgets();
    if (!window_->building_ && !window_->beingDestroyed_ && isVisible())
      DeliverEvent([this] { window_->Event_Resized(); });
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (!window_ || window_->beingDestroyed_ || event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool was = change->oldState() & Qt::WindowMinimized;
    const bool is = windowState() & Qt::WindowMinimized;
    if (is && !was) DeliverEvent([this] { window_->Event_Minimize(); });
    if (was && !is) {
      DeliverEvent([this] { window_->Event_Restore(); });
      if (window_) window_->KeepModalWindowsInFront();
    }
  }
  bool event(QEvent* event) override {
    if (window_ && !window_->beingDestroyed_) {
      if (event->type() == QEvent::WindowActivate) DeliverEvent([this] { window_->Event_Activate(); });
      if (event->type() == QEvent::WindowDeactivate) DeliverEvent([this] { window_->Event_Deactivate(); });
    }
    return QWidget::event(event);
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    if (window_ && window_->modalLoop_ && !event->spontaneous()) window_->modalLoop_->quit();
  }

private:
  // A drag holding nothing of the kinds the window accepts is refused: it must not replace a batch.
  bool Wanted(const QDropEvent* event) const {
    return window_ && dropkinds::AcceptsAny(window_->dropKinds_, DroppedPaths(event->mimeData()));
  }

  Window* window_;
};
