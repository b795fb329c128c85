/*
 * Builds controls that frame or draw, each around one Qt widget handed to Attach. Some use a stock
 * Qt box or frame; the others use a widget whose paint event calls back into the control. A setter
 * of a drawn control stores its value and asks for a redraw, so the new look appears at a later
 * paint event. Painting works in widget coordinates from 0,0, while bounds and line points are
 * kept in window coordinates.
 */
#include "platform/gui/Boxes.h"

#include "platform/gui/Window.h"
#include "platform/picture/Graphics.h"

#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QWidget>

namespace {

// A plain widget whose painting is one function.
class PaintedWidget : public QWidget {
public:
  explicit PaintedWidget(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter);
  }

private:
  std::function<void(QPainter&)> paint_;
};

}  // namespace

GroupBox::GroupBox(Window& window, QString name) : RectControl(window, std::move(name)) {
  box_ = new QGroupBox();
  Attach(box_);
}

QString GroupBox::Caption() const { return box_->title(); }

void GroupBox::SetCaption(const QString& caption) { box_->setTitle(caption); }

Rectangle::Rectangle(Window& window, QString name) : RectControl(window, std::move(name)) {
  // The call is virtual and made at paint time, after construction is over, so a RoundRectangle
  // draws its own shape through this same widget.
  Attach(new PaintedWidget([this](QPainter& painter) { PaintShape(painter); }));
}

void Rectangle::SetFillColor(Color colour) {
  fill_ = colour;
  Refresh();
}

void Rectangle::SetBorderColor(Color colour) {
  border_ = colour;
  Refresh();
}

void Rectangle::SetBorderWidth(int width) {
  borderWidth_ = width < 0 ? 0 : width;
  Refresh();
}

void Rectangle::SetTopLeftColor(Color colour) {
  topLeft_ = colour;
  Refresh();
}

void Rectangle::SetBottomRightColor(Color colour) {
  bottomRight_ = colour;
  Refresh();
}

void Rectangle::PaintShape(QPainter& painter) {
  const QRect all(0, 0, Width(), Height());
  painter.fillRect(all, fill_.ToQColor());
  if (borderWidth_ <= 0) return;
  const int b = borderWidth_;
  // An edge pair without its own colour falls back to the border colour. The bottom and right
  // strips are painted last, so they own the top right and bottom left corners: at 20 x 10 with
  // border 2, the right strip covers x 18 and 19 over the full height.
  const QColor topLeft = (topLeft_ ? *topLeft_ : border_).ToQColor();
  const QColor bottomRight = (bottomRight_ ? *bottomRight_ : border_).ToQColor();
  painter.fillRect(0, 0, Width(), b, topLeft);
  painter.fillRect(0, 0, b, Height(), topLeft);
  painter.fillRect(0, Height() - b, Width(), b, bottomRight);
  painter.fillRect(Width() - b, 0, b, Height(), bottomRight);
}

RoundRectangle::RoundRectangle(Window& window, QString name) : Rectangle(window, std::move(name)) {}

void RoundRectangle::SetOvalWidth(int width) {
  ovalWidth_ = width;
  Refresh();
}

void RoundRectangle::SetOvalHeight(int height) {
  ovalHeight_ = height;
  Refresh();
}

void RoundRectangle::PaintShape(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the outline, so the shape is inset by half the border to keep the stroke
  // inside the widget. At width 100 and border 3 the outline runs from 1.5 to 98.5 and the stroke
  // from 0 to 100.
  const double half = borderWidth_ / 2.0;
  const QRectF shape(half, half, Width() - borderWidth_, Height() - borderWidth_);
  painter.setBrush(fill_.ToQColor());
  if (borderWidth_ > 0)
    painter.setPen(QPen(border_.ToQColor(), borderWidth_));
  else
    painter.setPen(Qt::NoPen);
  // The oval may be higher than the box, which rounds the ends completely.
  const double rx = std::min(ovalWidth_ / 2.0, shape.width() / 2);
  // With height 20, no border and an oval height of 40, the radius is min(20, 10) = 10.
  const double ry = std::min(ovalHeight_ / 2.0, shape.height() / 2);
  painter.drawRoundedRect(shape, rx, ry);
}

Placard::Placard(Window& window, QString name) : RectControl(window, std::move(name)) {
  auto* frame = new QFrame();
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Attach(frame);
}

Line::Line(Window& window, QString name) : RectControl(window, std::move(name)) {
  Attach(new PaintedWidget([this](QPainter& painter) { Paint(painter); }));
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  // Room for half the pen on each side, rounded up. A line from 10,10 to 50,10 at width 1 gets pad
  // 1 and bounds at 9,9 of size 43 x 3; the extra 1 counts the end pixel.
  const int pad = (width_ + 1) / 2;
  SetBounds(std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::abs(x2 - x1) + 2 * pad + 1,
            std::abs(y2 - y1) + 2 * pad + 1);
}

void Line::SetLineColor(Color colour) {
  colour_ = colour;
  Refresh();
}

void Line::SetBorderWidth(int width) {
  width_ = width < 1 ? 1 : width;
  // The pad depends on the width, so the bounds are worked out again from the kept end points.
  SetPoints(x1_, y1_, x2_, y2_);
}

void Line::Paint(QPainter& painter) {
  painter.setPen(QPen(colour_.ToQColor(), width_));
  // Bounds and end points are both in window coordinates, so the difference is right whatever
  // container holds the line.
  const QPoint origin = Bounds().topLeft();
  painter.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

Separator::Separator(Window& window, QString name) : RectControl(window, std::move(name)) {
  auto* rule = new QFrame();
  rule->setFrameShadow(QFrame::Sunken);
  rule->setFrameShape(QFrame::HLine);
  Attach(rule);
}

Canvas::Canvas(Window& window, QString name) : RectControl(window, std::move(name)) {
  Attach(new PaintedWidget([this](QPainter& painter) {
    if (backdrop_) painter.drawImage(0, 0, backdrop_->ToImage());
    if (Paint && !Owner().IsBeingDestroyed()) {
      Graphics g(painter, Width(), Height());
      DeliverPaintEvent([&] { Paint(g); });
    }
  }));
}

void Canvas::SetBackdrop(PicturePtr picture) {
  backdrop_ = std::move(picture);
  Refresh();
}

ImageWell::ImageWell(Window& window, QString name) : RectControl(window, std::move(name)) {
  Attach(new PaintedWidget([this](QPainter& painter) {
    if (!image_) return;
    const QImage image = image_->ToImage();
    // A picture larger than the well gets a negative offset and is cropped evenly on both sides:
    // 140 wide in a well of 100 starts at -20.
    painter.drawImage((Width() - image.width()) / 2, (Height() - image.height()) / 2, image);
  }));
}

void ImageWell::SetImage(PicturePtr picture) {
  image_ = std::move(picture);
  Refresh();
}
