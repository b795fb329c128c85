#pragma once
// The base of every control: a named Qt widget placed in window coordinates, with the framework's
// common properties and events. Bounds are always read and set in window coordinates, also for a
// control inside a group box, box or tab page; the control maps them to its Qt parent.
//
// Events are plain std::function members, bound by the window after the form has been built (so
// building runs no handler). Events raised by the user arrive through the event boundary; events
// raised by code (setting a value) run directly, before the setter returns, and whatever they throw
// goes on to the code that set the value.
#include "platform/picture/Color.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class Window;
class ControlEventFilter;

class RectControl {
public:
  RectControl(Window& window, QString name);
  virtual ~RectControl();
  RectControl(const RectControl&) = delete;
  RectControl& operator=(const RectControl&) = delete;

  const QString& Name() const { return name_; }
  Window& Owner() const { return window_; }
  QWidget* Widget() const { return widget_; }
  RectControl* Parent() const { return parent_; }
  int PanelIndex() const { return page_; }

  // Puts the control into a container control (a box, group box or tab panel page); nullptr: the
  // window itself. A parent that holds no children (a disclosure triangle) passes them on to its own
  // container. Keeps the control's window bounds.
  void SetParent(RectControl* parent, int page = -1);

  int Left() const { return bounds_.x(); }
  int Top() const { return bounds_.y(); }
  int Width() const { return bounds_.width(); }
  int Height() const { return bounds_.height(); }
  QRect Bounds() const { return bounds_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  void SetBounds(int left, int top, int width, int height);

  bool Enabled() const;
  void SetEnabled(bool enabled);
  // The control's own flag; it shows only while its containers show too.
  bool Visible() const;
  void SetVisible(bool visible);
  QString HelpTag() const;
  void SetHelpTag(const QString& text);
  void SetFocus();
  // Whether the control holds the focus; giving it up leaves the window with no focused control.
  bool HasFocus() const;
  void GiveUpFocus();
  // A tab stop takes the focus by Tab and by a click; any other control takes it by a click only
  // when it takes typing (fields, lists), else never.
  void SetTabStop(bool on);
  bool TabStop() const;
  // Asks for a redraw at the next turn of the event loop.
  void Refresh();
  // Redraws the control now, before returning, without running the event loop.
  void RefreshNow();
  // Accepts file drops of the given type (any local file or folder); drops arrive in DropObject.
  void AcceptFileDrop(const QString& type);

  // Text style, for the controls that show text.
  QString TextFont() const { return fontName_; }
  int TextSize() const { return fontSize_; }
  bool Bold() const { return bold_; }
  bool Italic() const { return italic_; }
  bool Underline() const { return underline_; }
  Color TextColor() const { return textColor_; }
  void SetTextFont(const QString& name);
  void SetTextSize(int size);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetUnderline(bool underline);
  void SetTextColor(Color colour);

  // Common events. MouseDown answers whether it handled the press (true: the control's own
  // handling is skipped, and MouseUp follows at the release; false: the control tracks the mouse
  // itself and no MouseUp comes); KeyDown answers whether it handled the key (true: the key is
  // dropped).
  std::function<void()> Open;
  std::function<void()> Close;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseUp;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<bool(const QString& key)> KeyDown;
  std::function<void(const QStringList& paths)> DropObject;

  // For containers: the Qt widget that holds children placed on `page`, and where that widget's
  // top-left corner lies in window coordinates. nullptr: this control holds no children.
  virtual QWidget* ChildHost(int page) { return nullptr; }
  virtual QPoint ChildOrigin(int page) const { return bounds_.topLeft(); }

protected:
  // Makes `widget` the control's widget (created by the subclass without a parent).
  void Attach(QWidget* widget);
  // Places the widget for the given window bounds, relative to its host's origin.
  virtual void PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin);
  virtual void ApplyFont(const QFont& font);
  // How a control that is not a tab stop takes the focus.
  virtual Qt::FocusPolicy UntabbedFocus() const { return Qt::NoFocus; }
  virtual void ApplyTextColor(const QColor& colour);
  // True while our own code changes the widget (inside a ProgrammaticChange), so the signals the
  // widget sends meanwhile are not taken for the user's edits.
  bool IsProgrammatic() const { return programmatic_ > 0; }

  // Marks a widget change made by our code, so the widget's signals do not count as the user's.
  class ProgrammaticChange {
  public:
    explicit ProgrammaticChange(RectControl& control) : control_(control) { ++control_.programmatic_; }
    ~ProgrammaticChange() { --control_.programmatic_; }

  private:
    RectControl& control_;
  };

  // Delivers a user's event to a handler through the boundary; nothing while the window is being destroyed.
  template <class F>
  void DeliverUserEvent(F&& handler);

private:
  friend class ControlEventFilter;
  void PlaceWidgetByBounds();
  QWidget* HostWidget() const;
  QPoint HostOrigin() const;
  void ApplyStyle();  // font and colour
  void ApplyTextFont();

  Window& window_;
  QString name_;
  QPointer<QWidget> widget_;
  RectControl* parent_ = nullptr;
  int page_ = -1;
  QRect bounds_;
  QString fontName_ = QStringLiteral("System");
  int fontSize_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  Color textColor_;
  bool hasTextColor_ = false;
  int programmatic_ = 0;
  bool pressTaken_ = false;  // the last MouseDown answered true: its release goes to MouseUp
};

#include "platform/gui/Boundary.h"

template <class F>
void RectControl::DeliverUserEvent(F&& handler) {
  if (programmatic_ > 0) return;
  DeliverEvent(std::forward<F>(handler));
}
