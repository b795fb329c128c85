#pragma once
// Buttons: push button, bevel button, check box and disclosure triangle.
#include "platform/gui/Control.h"

class QAbstractButton;

class PushButton : public RectControl {
public:
  PushButton(Window& window, QString name);
  QString Caption() const;
  void SetCaption(const QString& caption);
  // Presses the button from code: runs Action as a click does.
  void Push();
  std::function<void()> Action;

protected:
  // A push button shown by `button` (made without a parent).
  PushButton(Window& window, QString name, QAbstractButton* button);
  QAbstractButton* button_;
};

// A flat square button with a thin border; its caption is drawn centred, and only while the
// bounds are large enough to hold it (a 6 x 6 dot shows none, the same dot at 17 x 16 shows "80").
class BevelButton : public PushButton {
public:
  BevelButton(Window& window, QString name);
  // Whether the caption is drawn at the present bounds.
  bool CaptionShown() const;
};

class CheckBox : public RectControl {
public:
  CheckBox(Window& window, QString name);
  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Value() const { return value_; }
  // Runs Action only when the value really changes.
  void SetValue(bool value);
  std::function<void()> Action;

private:
  QAbstractButton* box_;
  bool value_ = false;
};

// An open/closed toggle drawn as a small triangle at the lower left of its bounds. Its bounds may
// span other controls; it holds no children of its own.
class DisclosureTriangle : public RectControl {
public:
  DisclosureTriangle(Window& window, QString name);
  bool Value() const { return value_; }
  // Runs Action only when the value really changes (by a click or by code).
  void SetValue(bool open);
  int Facing = 0;
  std::function<void()> Action;

protected:
  void PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) override;

private:
  QAbstractButton* arrow_;
  bool value_ = false;
};
