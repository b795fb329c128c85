// Draws Pelbrix's three bundle pictures into the folder given as the only argument:
//   PelbrixInfoBG.jpg    600 x 260, the About window's backdrop
//   CropMusterIMG.jpg    320 x 320, the sample photo of the crop preview (its centre 100 x 100
//                        square is the "Closest" detail, so the centre holds the most to see)
//   WMNoImageLoaded.jpg  100 x 100, the watermark well's placeholder (the well is 102 x 102)
// Run at build time; all art is drawn here from shapes and text, nothing is read.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

QFont SansFont(int pixelSize, bool bold = false, bool italic = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// A small landscape: sky, sun, two ranges of hills, a lake and a house. Drawn into `area`.
void DrawLandscape(QPainter& p, const QRectF& area) {
  const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
  p.save();
  p.setClipRect(area);
  QLinearGradient sky(0, y, 0, y + h * 0.6);
  sky.setColorAt(0, QColor(74, 140, 204));
  sky.setColorAt(1, QColor(196, 224, 244));
  p.fillRect(area, sky);

  QRadialGradient sun(x + w * 0.76, y + h * 0.22, w * 0.12);
  sun.setColorAt(0, QColor(255, 244, 180));
  sun.setColorAt(0.6, QColor(255, 214, 90));
  sun.setColorAt(1, QColor(255, 214, 90, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(x + w * 0.76, y + h * 0.22), w * 0.12, w * 0.12);

  QPainterPath far;
  far.moveTo(x, y + h * 0.55);
  far.lineTo(x + w * 0.18, y + h * 0.32);
  far.lineTo(x + w * 0.33, y + h * 0.46);
  far.lineTo(x + w * 0.52, y + h * 0.26);
  far.lineTo(x + w * 0.72, y + h * 0.48);
  far.lineTo(x + w * 0.88, y + h * 0.36);
  far.lineTo(x + w, y + h * 0.5);
  far.lineTo(x + w, y + h);
  far.lineTo(x, y + h);
  p.setBrush(QColor(112, 128, 160));
  p.drawPath(far);
  // Snow on the highest peak.
  QPainterPath snow;
  snow.moveTo(x + w * 0.52, y + h * 0.26);
  snow.lineTo(x + w * 0.465, y + h * 0.32);
  snow.lineTo(x + w * 0.50, y + h * 0.31);
  snow.lineTo(x + w * 0.53, y + h * 0.335);
  snow.lineTo(x + w * 0.575, y + h * 0.32);
  snow.closeSubpath();
  p.setBrush(QColor(245, 248, 252));
  p.drawPath(snow);

  QPainterPath near;
  near.moveTo(x, y + h * 0.62);
  near.cubicTo(x + w * 0.25, y + h * 0.5, x + w * 0.45, y + h * 0.66, x + w * 0.62, y + h * 0.56);
  near.cubicTo(x + w * 0.78, y + h * 0.48, x + w * 0.9, y + h * 0.58, x + w, y + h * 0.56);
  near.lineTo(x + w, y + h);
  near.lineTo(x, y + h);
  QLinearGradient grass(0, y + h * 0.5, 0, y + h);
  grass.setColorAt(0, QColor(106, 168, 79));
  grass.setColorAt(1, QColor(56, 112, 46));
  p.setBrush(grass);
  p.drawPath(near);

  // The lake in the foreground.
  QLinearGradient water(0, y + h * 0.78, 0, y + h);
  water.setColorAt(0, QColor(92, 150, 200));
  water.setColorAt(1, QColor(40, 90, 150));
  p.setBrush(water);
  p.drawEllipse(QRectF(x + w * 0.08, y + h * 0.8, w * 0.55, h * 0.16));

  // The house near the centre.
  const double hx = x + w * 0.44, hy = y + h * 0.5, hw = w * 0.12, hh = h * 0.08;
  p.setBrush(QColor(236, 226, 204));
  p.drawRect(QRectF(hx, hy, hw, hh));
  QPainterPath roof;
  roof.moveTo(hx - hw * 0.1, hy);
  roof.lineTo(hx + hw * 0.5, hy - hh * 0.7);
  roof.lineTo(hx + hw * 1.1, hy);
  roof.closeSubpath();
  p.setBrush(QColor(180, 52, 40));
  p.drawPath(roof);
  p.setBrush(QColor(90, 60, 40));
  p.drawRect(QRectF(hx + hw * 0.42, hy + hh * 0.4, hw * 0.18, hh * 0.6));
  p.setBrush(QColor(120, 180, 230));
  p.drawRect(QRectF(hx + hw * 0.12, hy + hh * 0.25, hw * 0.18, hh * 0.3));
  p.drawRect(QRectF(hx + hw * 0.70, hy + hh * 0.25, hw * 0.18, hh * 0.3));

  // A tree beside it.
  p.setBrush(QColor(96, 64, 40));
  p.drawRect(QRectF(x + w * 0.6, y + h * 0.5, w * 0.012, h * 0.07));
  p.setBrush(QColor(40, 100, 50));
  p.drawEllipse(QPointF(x + w * 0.606, y + h * 0.48), w * 0.035, h * 0.05);
  p.restore();
}

// A photo print: white border, landscape inside, soft shadow.
void DrawPrint(QPainter& p, const QRectF& frame, double angleDegrees) {
  p.save();
  p.translate(frame.center());
  p.rotate(angleDegrees);
  const QRectF local(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRect(local.translated(3, 3));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(180, 188, 196), 1));
  p.drawRect(local);
  const double border = frame.width() * 0.07;
  DrawLandscape(p, local.adjusted(border, border, -border, -border));
  p.restore();
}

QImage InfoBackdrop() {
  QImage image(600, 260, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 0, 260);
  back.setColorAt(0, QColor(250, 251, 253));
  back.setColorAt(0.55, QColor(236, 242, 247));
  back.setColorAt(1, QColor(222, 232, 240));
  p.fillRect(image.rect(), back);

  // A soft glow behind the title.
  QRadialGradient glow(330, 76, 230);
  glow.setColorAt(0, QColor(46, 96, 140, 40));
  glow.setColorAt(1, QColor(46, 96, 140, 0));
  p.fillRect(image.rect(), glow);

  // Three prints, each smaller than the last: the resize in one look.
  DrawPrint(p, QRectF(28, 30, 110, 84), -8);
  DrawPrint(p, QRectF(92, 58, 76, 58), 4);
  DrawPrint(p, QRectF(138, 84, 46, 35), -3);

  p.setPen(QColor(30, 66, 104));
  p.setFont(SansFont(54, true));
  p.drawText(QRect(204, 30, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pelbrix"));
  p.setPen(QColor(70, 96, 124));
  p.setFont(SansFont(15, false, true));
  p.drawText(QRect(208, 96, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("batch image resizer"));

  // A thin rule under the art, above the link box.
  p.setPen(QPen(QColor(46, 96, 140, 90), 1));
  p.drawLine(20, 150, 430, 150);
  p.end();
  return image;
}

QImage CropSample() {
  QImage image(320, 320, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawLandscape(p, QRectF(0, 0, 320, 320));
  p.end();
  return image;
}

QImage NoImagePlaceholder() {
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(238, 238, 238));
  QPen dashed(QColor(160, 160, 160), 1.5, Qt::DashLine);
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(5.5, 5.5, 89, 89), 6, 6);

  // A picture symbol: frame, sun and two hills, in grey.
  const QColor grey(150, 150, 150);
  p.setPen(QPen(grey, 2));
  p.drawRoundedRect(QRectF(28, 20, 44, 34), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawEllipse(QPointF(60, 30), 4, 4);
  QPainterPath hills;
  hills.moveTo(30, 52);
  hills.lineTo(42, 36);
  hills.lineTo(50, 45);
  hills.lineTo(56, 39);
  hills.lineTo(70, 52);
  hills.closeSubpath();
  p.drawPath(hills);

  p.setPen(QColor(120, 120, 120));
  p.setFont(SansFont(11, true));
  p.drawText(QRect(0, 60, 100, 16), Qt::AlignCenter, QStringLiteral("No Image"));
  p.setFont(SansFont(9));
  p.drawText(QRect(0, 75, 100, 14), Qt::AlignCenter, QStringLiteral("loaded"));
  p.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const struct {
    const char* name;
    QImage image;
  } pictures[] = {
      {"PelbrixInfoBG.jpg", InfoBackdrop()},
      {"CropMusterIMG.jpg", CropSample()},
      {"WMNoImageLoaded.jpg", NoImagePlaceholder()},
  };
  for (const auto& picture : pictures) {
    const QString path = folder.filePath(QString::fromLatin1(picture.name));
    if (!picture.image.save(path, "JPEG", 92)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
