/*
 * Passes a widget's pointer, focus, key and file-drop events to the handlers set on its control.
 * Each event reaches a handler through DeliverEvent, and a true result from the filter keeps it
 * from the widget. A press and its release are tied by the control's pressTaken_, which the press
 * sets and the release clears.
 */
#include "platform/gui/ControlEvents.h"

#include "platform/files/NativePath.h"
#include "platform/gui/Control.h"
#include "platform/gui/KeyText.h"
#include "platform/gui/Keyboard.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <utility>

// A URL for which FromLocalUrl gives an empty path is left out, so three URLs with one such give
// two paths. Null data gives an empty list.
QStringList DroppedPaths(const QMimeData* data) {
  QStringList paths;
  if (!data) return paths;
  for (const QUrl& url : data->urls())
    if (const QString path = nativepath::FromLocalUrl(url); !path.isEmpty()) paths << path;
  return paths;
}

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
  RectControl& c = control_;
  // While programmatic_ is above zero the widget still gets its events, but no handler hears of
  // them.
  if (c.programmatic_ > 0 || watched != c.Widget()) return false;
  switch (event->type()) {
    case QEvent::Enter:
      if (c.MouseEnter) DeliverEvent([&] { c.MouseEnter(); });
      return false;
    case QEvent::Leave:
      if (c.MouseExit) DeliverEvent([&] { c.MouseExit(); });
      return false;
    case QEvent::FocusIn:
      if (c.GotFocus) DeliverEvent([&] { c.GotFocus(); });
      return false;
    case QEvent::FocusOut:
      if (c.LostFocus) DeliverEvent([&] { c.LostFocus(); });
      return false;
    case QEvent::MouseButtonPress: {
      // Reset before the handler is looked up, so a press that nobody takes can't inherit the
      // answer of an earlier one.
      c.pressTaken_ = false;
      if (!c.MouseDown) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      EventModifiersScope modifiers(mouse->modifiers());
      const QPoint at = mouse->position().toPoint();
      c.pressTaken_ = DeliverEvent([&] { return c.MouseDown(at.x(), at.y()); });
      return c.pressTaken_;
    }
    case QEvent::MouseButtonRelease: {
      // Only a press that MouseDown took has its release reported.
      const bool taken = std::exchange(c.pressTaken_, false);
      if (!c.MouseUp || !taken) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      EventModifiersScope modifiers(mouse->modifiers());
      const QPoint at = mouse->position().toPoint();
      DeliverEvent([&] { c.MouseUp(at.x(), at.y()); });
      return false;
    }
    case QEvent::KeyPress: {
      if (!c.KeyDown) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = KeyText(*key);
      // A key without a text goes on to the widget; for the others KeyDown's answer decides
      // whether the widget sees them.
      if (text.isEmpty()) return false;
      EventModifiersScope modifiers(key->modifiers());
      return DeliverEvent([&] { return c.KeyDown(text); });
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!c.DropObject || DroppedPaths(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList paths = DroppedPaths(drop->mimeData());
      if (!c.DropObject || paths.isEmpty()) return false;
      drop->acceptProposedAction();
      DeliverEvent([&] { c.DropObject(paths); });
      return true;
    }
    default:
      return false;
  }
}
