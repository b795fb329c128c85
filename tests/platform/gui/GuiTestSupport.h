#pragma once
// Helpers for the window tests: windows live on the heap (closing deletes them later) and are
// closed and deleted at the end of the test.
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace guitest {

// A window built from a form table; optional hooks for its events.
class FormWindow : public Window {
public:
  explicit FormWindow(std::vector<FormRow> rows, bool visible = false)
      : rows_(std::move(rows)), visible_(visible) {}
  void Layout() override {
    SetTitle("Form");
    SetSize(600, 330);
    SetResizable(false);
    SetVisible(visible_);
  }
  void CreateControls() override { FormBuilder::Build(*this, rows_); }

  std::function<void()> onClose;
  std::function<bool(const QString&)> onKey;
  std::function<void(const QStringList&)> onDrop;
  void Event_Close() override {
    if (onClose) onClose();
  }
  bool Event_KeyDown(const QString& key) override { return onKey ? onKey(key) : false; }
  void Event_DropObject(const QStringList& paths) override {
    if (onDrop) onDrop(paths);
  }

private:
  std::vector<FormRow> rows_;
  bool visible_;
};

// Runs the deferred deletions of closed windows.
inline void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Closes the window when the test ends, unless it is gone already (a drawer goes with the window
// it belongs to; the window object goes with its widget).
template <class W>
struct Opened {
  W* window;
  QPointer<QWidget> widget;
  explicit Opened(W* w) : window(w), widget(w->TopLevel()) {}
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (widget && !window->IsClosed()) window->Close();
    DeleteClosedWindows();
  }
  W* operator->() const { return window; }
  W& operator*() const { return *window; }
};

template <class W = FormWindow, class... Args>
Opened<W> Open(Args&&... args) {
  W* window = new W(std::forward<Args>(args)...);
  window->Construct();
  return Opened<W>(window);
}

}  // namespace guitest
