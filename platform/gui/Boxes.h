#pragma once
// Controls that frame or draw: group box, rectangle, round rectangle, placard, line, separator,
// canvas and image well. Group boxes, rectangles, round rectangles, placards and canvases hold
// children: the controls placed in them show and hide with them.
#include "platform/gui/Control.h"
#include "platform/picture/Picture.h"

#include <optional>

class QGroupBox;
class QPainter;
class Graphics;

class GroupBox : public RectControl {
public:
  GroupBox(Window& window, QString name);
  QString Caption() const;
  void SetCaption(const QString& caption);
  QWidget* ChildHost(int page) override { return Widget(); }

private:
  QGroupBox* box_;
};

// A filled rectangle with an optional border; the border may be drawn in two colours (top and left
// edges, bottom and right edges) for a sunken look.
class Rectangle : public RectControl {
public:
  Rectangle(Window& window, QString name);
  Color FillColor() const { return fill_; }
  void SetFillColor(Color colour);
  Color BorderColor() const { return border_; }
  void SetBorderColor(Color colour);
  void SetBorderWidth(int width);
  void SetTopLeftColor(Color colour);
  void SetBottomRightColor(Color colour);
  QWidget* ChildHost(int page) override { return Widget(); }

protected:
  virtual void PaintShape(QPainter& painter);
  Color fill_{255, 255, 255};
  Color border_{0, 0, 0};
  int borderWidth_ = 1;
  std::optional<Color> topLeft_;
  std::optional<Color> bottomRight_;
};

class RoundRectangle : public Rectangle {
public:
  RoundRectangle(Window& window, QString name);
  void SetOvalWidth(int width);
  void SetOvalHeight(int height);

protected:
  void PaintShape(QPainter& painter) override;

private:
  int ovalWidth_ = 16;
  int ovalHeight_ = 16;
};

// A raised panel.
class Placard : public RectControl {
public:
  Placard(Window& window, QString name);
  QWidget* ChildHost(int page) override { return Widget(); }
};

// A line between two points in window coordinates.
class Line : public RectControl {
public:
  Line(Window& window, QString name);
  void SetPoints(int x1, int y1, int x2, int y2);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  Color LineColor() const { return colour_; }
  void SetLineColor(Color colour);
  void SetBorderWidth(int width);

private:
  void Paint(QPainter& painter);
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Color colour_{0, 0, 0};
  int width_ = 1;
};

// A horizontal (wider than high) or vertical etched rule.
class Separator : public RectControl {
public:
  Separator(Window& window, QString name);
};

// A surface the window draws on in its Paint handler, over an optional backdrop.
class Canvas : public RectControl {
public:
  Canvas(Window& window, QString name);
  PicturePtr Backdrop() const { return backdrop_; }
  void SetBackdrop(PicturePtr picture);
  std::function<void(Graphics& g)> Paint;
  QWidget* ChildHost(int page) override { return Widget(); }

private:
  PicturePtr backdrop_;
};

// Shows a picture centred in a sunken frame.
class ImageWell : public RectControl {
public:
  ImageWell(Window& window, QString name);
  PicturePtr Image() const { return image_; }
  void SetImage(PicturePtr picture);

private:
  PicturePtr image_;
};
