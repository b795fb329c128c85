/*
 * Keeps a control's name, bounds, parent and text style, and carries them over to its Qt widget. A
 * subclass constructor makes the widget and passes it to Attach, which finds its Qt parent and
 * applies the stored style. Bounds stay in window coordinates; each move or change of parent
 * converts them again relative to the host's origin. The widget pointer is empty before Attach and
 * after Qt deletes the widget, so calls that may come at such times test it first.
 */
#include "platform/gui/Control.h"

#include "platform/gui/ControlEvents.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/RepaintPace.h"
#include "platform/gui/Window.h"

#include <QWidget>

RectControl::RectControl(Window& window, QString name) : window_(window), name_(std::move(name)) {}

RectControl::~RectControl() = default;

void RectControl::Attach(QWidget* widget) {
  widget_ = widget;
  widget->setObjectName(name_);
  widget->setParent(HostWidget());
  widget->installEventFilter(new ControlEventFilter(*this, widget));
  ApplyStyle();
  // Qt hides a widget when it is given a parent, so it is shown explicitly once parent and style
  // are set.
  widget->show();
}

QWidget* RectControl::HostWidget() const {
  for (RectControl* container = parent_; container; container = container->parent_) {
    const int page = container == parent_ ? page_ : container->page_;
    if (QWidget* host = container->ChildHost(page)) return host;
  }
  return window_.Content();
}

QPoint RectControl::HostOrigin() const {
  // Walks outwards as HostWidget does and must stop at the same container; otherwise the widget
  // would be placed against the wrong origin. With no hosting container, window coordinates are
  // used unchanged.
  for (RectControl* container = parent_; container; container = container->parent_) {
    const int page = container == parent_ ? page_ : container->page_;
    if (container->ChildHost(page)) return container->ChildOrigin(page);
  }
  return QPoint(0, 0);
}

void RectControl::SetParent(RectControl* parent, int page) {
  parent_ = parent;
  page_ = page;
  if (!widget_) return;
  // Changing the Qt parent hides the widget, so its own flag is read first and restored
  // afterwards. The geometry is then redone, because the same window bounds mean another position
  // in the new host.
  const bool hidden = widget_->isHidden();
  widget_->setParent(HostWidget());
  widget_->setVisible(!hidden);
  PlaceWidgetByBounds();
}

void RectControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become zero, so Width and Height are never negative.
  bounds_ = QRect(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
  PlaceWidgetByBounds();
}

void RectControl::PlaceWidgetByBounds() {
  if (widget_) PlaceWidget(bounds_, HostOrigin());
}

void RectControl::PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) {
  // A control at window position 50,60 in a host starting at 40,40 lands at 10,20 within that
  // host.
  widget_->setGeometry(windowBounds.translated(-hostOrigin));
}

bool RectControl::Enabled() const { return widget_ && widget_->isEnabled(); }

void RectControl::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

// Asks isHidden rather than isVisible, so a control on a tab page that is not showing still counts
// as visible.
bool RectControl::Visible() const { return widget_ && !widget_->isHidden(); }

void RectControl::SetVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}

QString RectControl::HelpTag() const { return widget_ ? widget_->toolTip() : QString(); }

void RectControl::SetHelpTag(const QString& text) {
  if (widget_) widget_->setToolTip(text);
}

void RectControl::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool RectControl::HasFocus() const { return widget_ && widget_->hasFocus(); }

void RectControl::GiveUpFocus() {
  if (HasFocus()) widget_->clearFocus();
}

void RectControl::SetTabStop(bool on) {
  // StrongFocus marks a tab stop, and TabStop reads it back from the widget, so an UntabbedFocus
  // override must not return that policy.
  if (widget_) widget_->setFocusPolicy(on ? Qt::StrongFocus : UntabbedFocus());
}

bool RectControl::TabStop() const { return widget_ && widget_->focusPolicy() == Qt::StrongFocus; }

void RectControl::Refresh() {
  if (widget_) widget_->update();
}

void RectControl::RefreshNow() {
  if (widget_) RepaintPace::PaintNow(*widget_);
}

void RectControl::AcceptFileDrop(const QString& type) {
  if (widget_) widget_->setAcceptDrops(true);
}

// Each setter applies only a change: applying a font looks it up and lays the widget out again,
// which cost the window a quarter of its time when a job set a name label's size for every image.
void RectControl::SetTextFont(const QString& name) {
  if (name == fontName_) return;
  fontName_ = name;
  ApplyTextFont();
}

void RectControl::SetTextSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  ApplyTextFont();
}

void RectControl::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  ApplyTextFont();
}

void RectControl::SetItalic(bool italic) {
  if (italic == italic_) return;
  italic_ = italic;
  ApplyTextFont();
}

void RectControl::SetUnderline(bool underline) {
  if (underline == underline_) return;
  underline_ = underline;
  ApplyTextFont();
}

void RectControl::SetTextColor(Color colour) {
  // The flag matters for the first call: a colour equal to the initial textColor_ must still reach
  // the palette, which until then holds the style's own colour.
  if (hasTextColor_ && colour == textColor_) return;
  textColor_ = colour;
  hasTextColor_ = true;
  if (widget_) ApplyTextColor(textColor_.ToQColor());
}

void RectControl::ApplyStyle() {
  if (!widget_) return;
  // Catches up on style setters called before there was a widget, when they could only store their
  // values.
  ApplyTextFont();
  if (hasTextColor_) ApplyTextColor(textColor_.ToQColor());
}

void RectControl::ApplyTextFont() {
  // The font is resolved from all five settings each time, so changing one keeps the others.
  if (widget_) ApplyFont(ResolveFont(fontName_, fontSize_, bold_, italic_, underline_));
}

void RectControl::ApplyFont(const QFont& font) { widget_->setFont(font); }

// The colour of an enabled control; a disabled one keeps the style's grey, so it looks disabled.
void RectControl::ApplyTextColor(const QColor& colour) {
  // Works on a copy of the widget's current palette, so roles and groups not listed here keep
  // their colours.
  QPalette palette = widget_->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, colour);
  widget_->setPalette(palette);
}
