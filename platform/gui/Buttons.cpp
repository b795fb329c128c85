#include "platform/gui/Buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

PushButton::PushButton(Window& window, QString name) : RectControl(window, std::move(name)) {
  auto* button = new QPushButton();
  button->setFocusPolicy(Qt::NoFocus);
  button_ = button;
  Attach(button);
  QObject::connect(button, &QPushButton::clicked, [this] {
    if (Action) DeliverUserEvent([this] { Action(); });
  });
}

QString PushButton::Caption() const { return button_->text(); }

void PushButton::SetCaption(const QString& caption) { button_->setText(caption); }

void PushButton::Push() {
  if (Action) Action();
}

BevelButton::BevelButton(Window& window, QString name) : PushButton(window, std::move(name)) {
  static_cast<QPushButton*>(button_)->setFlat(false);
  button_->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; margin: 0px; }"));
}

CheckBox::CheckBox(Window& window, QString name) : RectControl(window, std::move(name)) {
  box_ = new QCheckBox();
  box_->setFocusPolicy(Qt::NoFocus);
  Attach(box_);
  QObject::connect(box_, &QCheckBox::toggled, [this](bool checked) {
    if (IsProgrammatic() || checked == value_) return;
    value_ = checked;
    if (Action) DeliverUserEvent([this] { Action(); });
  });
}

QString CheckBox::Caption() const { return box_->text(); }

void CheckBox::SetCaption(const QString& caption) { box_->setText(caption); }

void CheckBox::SetValue(bool value) {
  if (value == value_) return;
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
  const int top = windowBounds.bottom() + 1 - std::min(kGlyph, windowBounds.height());
  Widget()->setGeometry(QRect(left, top, std::min(kGlyph, windowBounds.width()),
                              std::min(kGlyph, windowBounds.height()))
                            .translated(-hostOrigin));
}
