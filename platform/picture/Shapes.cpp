#include "platform/picture/Shapes.h"

#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/TextLine.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

double Object2D::opacity() const { return std::clamp(Fill / 100.0, 0.0, 1.0); }

const TextLine& StringShape::line() const {
  const LineFont font{TextFont, TextSize, Bold, Italic, Underline};
  const bool sameText = line_ && ((line_->Text().constData() == Text.constData() &&
                                   line_->Text().size() == Text.size()) ||
                                  line_->Text() == Text);
  if (!sameText || font != lineFont_) {
    line_ = std::make_shared<const TextLine>(Text, ResolveFont(TextFont, TextSize, Bold, Italic, Underline));
    lineFont_ = font;
  }
  return *line_;
}

double StringShape::Width() const { return line().Width(); }

void StringShape::Render(QPainter& painter, double x, double y) const {
  const TextLine& text = line();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setOpacity(opacity());
  painter.setFont(text.Font());
  painter.setPen(FillColor.ToQColor());
  painter.translate(x, y);
  painter.rotate(Rotation * 180.0 / std::numbers::pi);
  text.Draw(painter, QPointF(-text.Width() / 2.0, 0));
}

namespace {

// The number of clockwise quarter turns (0..3) when the angle is one to within a hundredth of a
// pixel at the picture's far edge; -1 otherwise.
int quarterTurns(double radians, int width, int height) {
  const double quarter = std::numbers::pi / 2.0;
  const double turns = std::round(radians / quarter);
  const double error = std::fabs(radians - turns * quarter) * std::max(width, height);
  if (error >= 0.01) return -1;
  return int(((long long)turns % 4 + 4) % 4);
}

}  // namespace

void PixmapShape::Render(QPainter& painter, double x, double y) const {
  if (!Image) throw NilObjectException();
  const QImage source = Image->ToImage();
  const int w = source.width(), h = source.height();
  painter.setOpacity(opacity());

  const int turns = quarterTurns(Rotation, w, h);
  if (turns >= 0) {
    // Where the turned picture's top-left pixel lands, from pixel (i, j) going to
    // (x, y) + turn(i - w/2, j - h/2).
    double left = x - w / 2.0, top = y - h / 2.0;
    if (turns == 1) left = x - h / 2.0 + 1, top = y - w / 2.0;
    if (turns == 2) left = x - w / 2.0 + 1, top = y - h / 2.0 + 1;
    if (turns == 3) left = x - h / 2.0, top = y - w / 2.0 + 1;
    const QImage turned = turns == 0 ? source : source.transformed(QTransform().rotate(90.0 * turns));
    painter.drawImage(QPoint(int(std::floor(left + 0.5)), int(std::floor(top + 0.5))), turned);
    return;
  }
  // Pixel centres sit half a pixel in from their indexes on both sides of the mapping.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(x + 0.5, y + 0.5);
  painter.rotate(Rotation * 180.0 / std::numbers::pi);
  painter.translate(-(w / 2.0 + 0.5), -(h / 2.0 + 0.5));
  painter.drawImage(QPointF(0, 0), source);
}
