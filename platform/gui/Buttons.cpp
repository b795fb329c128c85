/*
 * Wraps Qt buttons as controls that run Action when pressed or toggled. A user's click comes in as
 * a Qt signal and reaches Action through DeliverUserEvent; a change from code calls Action
 * directly, so whatever it throws goes to the caller. The two toggles keep their own value_ beside
 * the widget's checked state, and comparing the two is how they tell a real change from an echo.
 */
#include "platform/gui/Buttons.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

PushButton::PushButton(Window& window, QString name) : PushButton(window, std::move(name), new QPushButton()) {}

PushButton::PushButton(Window& window, QString name, QAbstractButton* button)
    : RectControl(window, std::move(name)), button_(button) {
  button->setFocusPolicy(Qt::NoFocus);
  Attach(button);
  QObject::connect(button, &QAbstractButton::clicked, [this] {
    if (Action) DeliverUserEvent([this] { Action(); });
  });
}

QString PushButton::Caption() const { return button_->text(); }

void PushButton::SetCaption(const QString& caption) { button_->setText(caption); }

void PushButton::Push() {
  if (Action) Action();
}

namespace {

// The caption fits when its text, as the font draws it, lies inside the border.
bool CaptionFits(const QAbstractButton& button) {
  const QSize text = button.fontMetrics().size(Qt::TextSingleLine, button.text());
  // The width leaves one pixel for the border on each side, while the height may exceed the button
  // by two. At 17 x 16 the measured text may be up to 15 wide and 18 high.
  return text.width() <= button.width() - 2 && text.height() <= button.height() + 2;
}

class FlatSquareButton : public QPushButton {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect all = rect();
    const bool lit = isDown() || isChecked();
    painter.fillRect(all, lit ? colours.color(QPalette::Mid) : colours.color(QPalette::Button));
    painter.setPen(colours.color(isEnabled() ? QPalette::Dark : QPalette::Midlight));
    // A one-pixel pen draws the right and bottom lines just outside the given rectangle, so it is
    // shrunk by one to keep them visible.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    if (!CaptionFits(*this)) return;
    painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(all, Qt::AlignCenter, text());
  }
};

}  // namespace

BevelButton::BevelButton(Window& window, QString name)
    : PushButton(window, std::move(name), new FlatSquareButton()) {}

bool BevelButton::CaptionShown() const { return CaptionFits(*button_); }

CheckBox::CheckBox(Window& window, QString name) : RectControl(window, std::move(name)) {
  box_ = new QCheckBox();
  box_->setFocusPolicy(Qt::NoFocus);
  Attach(box_);
  QObject::connect(box_, &QCheckBox::toggled, [this](bool checked) {
    // Changes made by SetValue stop here, since it has already stored the value and runs Action
    // itself.
    if (IsProgrammatic() || checked == value_) return;
    value_ = checked;
    if (Action) DeliverUserEvent([this] { Action(); });
  });
}

QString CheckBox::Caption() const { return box_->text(); }

void CheckBox::SetCaption(const QString& caption) { box_->setText(caption); }

void CheckBox::SetValue(bool value) {
  if (value == value_) return;
  // Stored before the widget changes, so the toggled signal finds value_ up to date. The
  // programmatic mark ends with the block, before Action runs; otherwise user events arriving
  // during Action would be dropped.
  value_ = value;
  {
    ProgrammaticChange change(*this);
    box_->setChecked(value);
  }
  if (Action) Action();
}

DisclosureTriangle::DisclosureTriangle(Window& window, QString name) : RectControl(window, std::move(name)) {
  auto* arrow = new QToolButton();
  arrow->setAutoRaise(true);
  arrow->setArrowType(Qt::RightArrow);
  arrow->setCheckable(true);
  arrow->setFocusPolicy(Qt::NoFocus);
  arrow_ = arrow;
  Attach(arrow);
  QObject::connect(arrow, &QToolButton::toggled, [this, arrow](bool checked) {
    // Set ahead of the early return, so the arrow also turns when SetValue changes the state.
    arrow->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    if (IsProgrammatic() || checked == value_) return;
    value_ = checked;
    if (Action) DeliverUserEvent([this] { Action(); });
  });
}

void DisclosureTriangle::SetValue(bool open) {
  if (open == value_) return;
  value_ = open;
  {
    ProgrammaticChange change(*this);
    arrow_->setChecked(open);
  }
  if (Action) Action();
}

void DisclosureTriangle::PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) {
  constexpr int kGlyph = 16;
  const int left = std::max(windowBounds.left(), 0);
  // QRect's bottom() is the last row inside, hence the + 1. Bounds at 20,10 of size 100 x 40 end
  // at 50, so the glyph sits at 20,34; bounds lower than 16 shrink it to their own height. A
  // negative left is moved to the window's edge.
  const int top = windowBounds.bottom() + 1 - std::min(kGlyph, windowBounds.height());
  Widget()->setGeometry(QRect(left, top, std::min(kGlyph, windowBounds.width()),
                              std::min(kGlyph, windowBounds.height()))
                            .translated(-hostOrigin));
}
