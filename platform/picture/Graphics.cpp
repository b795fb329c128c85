/*
 * Draws rectangles, pictures, text and shapes either into a picture's image or through a painter
 * already active elsewhere, and picks the fonts for text. Drawing methods hand a lambda to
 * withPainter, which chooses between the two targets; only an opaque scaled picture can bypass it
 * and write pixels directly. Text is drawn and its height measured with the same CurrentFont and
 * wrapLines, so both break a text at the same places. The font lookup below is shared by all
 * surfaces and guarded by its own mutex.
 */
#include "platform/picture/Graphics.h"

#include "platform/Exceptions.h"
#include "platform/picture/GraphicsResample.h"
#include "platform/picture/Shapes.h"
#include "platform/picture/TextLine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <mutex>

namespace {

// Lines of text broken at word boundaries to fit wrapWidth; a word wider than that stays whole.
QStringList wrapLines(const QString& text, const QFont& font, double wrapWidth) {
  QStringList lines;
  // The pair \r\n is tried first, so a Windows line end counts as one break, not two.
  for (const QString& paragraph : text.split(QRegularExpression("\r\n|\r|\n"))) {
    if (wrapWidth <= 0) {
      lines << paragraph;
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // setLineWidth is what fills a line with text, so it has to run before textStart and
    // textLength are read and before the next createLine, which continues where this line stopped.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(wrapWidth);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (paragraph.isEmpty()) lines << QString();
  }
  return lines;
}

}  // namespace

bool FontFamilyInstalled(const QString& family) {
  // Qt asks fontconfig every time: 0.1 to 0.2 ms for a family that is not installed, for each font
  // a control or a stamp is given. The answer changes only when the application's fonts do.
  static std::mutex mutex;
  static QHash<QString, bool> known;
  // Counts the times the cache was emptied, so that an answer obtained without the lock can be
  // recognised as out of date.
  static uint64_t changes = 0;
  // A QPointer turns null when the application is destroyed, so a later application is noticed
  // even if it gets the same address.
  static QPointer<QGuiApplication> watched;
  uint64_t asked = 0;
  {
    std::lock_guard lock(mutex);
    if (watched != qGuiApp) {  // the first question, or one in an application of its own
      known.clear();
      ++changes;
      watched = qGuiApp;
      if (qGuiApp)
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] {
          // Runs in the thread that emits the signal. The mutex is not recursive, so a caller
          // holding it while the signal is emitted would deadlock here.
          std::lock_guard lock(mutex);
          known.clear();
          ++changes;
        });
    }
    const auto found = known.constFind(family);
    if (found != known.constEnd()) return *found;
    // Read under the same lock as the failed lookup, so any later clearing shows as a different
    // count.
    asked = changes;
  }
  // Asked without the lock: the font database may tell of a change meanwhile.
  const bool installed = QFontDatabase::hasFamily(family);
  std::lock_guard lock(mutex);
  // If changes was 4 when asked and the fonts changed meanwhile, it is now 5: the answer is
  // returned but not kept, and the next call asks again.
  if (asked == changes) known.insert(family, installed);
  return installed;
}

QString DefaultSansFamily() {
  // Liberation Sans is close in width to the Mac fonts the forms were laid out with; DejaVu Sans
  // is wider but always there.
  static const QString family = [] {
    // Tried in order of preference at the first call; the result is then kept for the life of the
    // process, even if fonts are added later.
    for (const char* name : {"Liberation Sans", "DejaVu Sans"})
      if (FontFamilyInstalled(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

QFont ResolveFont(const QString& family, double pixelSize, bool bold, bool italic,
                  bool underline) {
  QString name = family.trimmed();
  if (name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0 ||
      name.compare("SmallSystem", Qt::CaseInsensitive) == 0 || !FontFamilyInstalled(name))
    name = DefaultSansFamily();
  QFont font(name);
  // A size of 0 or less becomes 12, and a tiny one such as 0.3, which rounds to 0, becomes 1,
  // because QFont rejects pixel sizes below 1.
  font.setPixelSize(std::max(1, int(std::lround(pixelSize > 0 ? pixelSize : 12))));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

// Keeps a pointer, so the picture must outlive the surface; the size is read once, here.
Graphics::Graphics(Picture& target)
    : picture_(&target), width_(target.Width()), height_(target.Height()) {}

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(&painter), width_(width), height_(height) {}

template <typename Paint>
void Graphics::withPainter(Paint&& paint) {
  // The caller's painter gets its pen, font and hints back afterwards. For a picture, a painter
  // lives only for this one call, so none is still open on the image when ScaleOpaqueInto writes
  // to it.
  if (painter_) {
    painter_->save();
    paint(*painter_);
    painter_->restore();
    return;
  }
  QPainter painter(&picture_->Image());
  paint(painter);
}

QFont Graphics::CurrentFont() const { return ResolveFont(TextFont, TextSize, Bold, Italic, Underline); }

void Graphics::FillRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  withPainter([&](QPainter& p) { p.fillRect(QRect(x, y, width, height), ForeColor.ToQColor()); });
}

void Graphics::DrawPicture(const PicturePtr& picture, int x, int y) {
  if (!picture) throw NilObjectException();
  DrawPicture(*picture, x, y, picture->Width(), picture->Height(), 0, 0, picture->Width(),
              picture->Height());
}

void Graphics::DrawPicture(const PicturePtr& picture, int x, int y, int destWidth, int destHeight) {
  if (!picture) throw NilObjectException();
  DrawPicture(*picture, x, y, destWidth, destHeight, 0, 0, picture->Width(), picture->Height());
}

// The pointer overloads check for null before dereferencing, then pass on to the reference
// overloads that do the work.
void Graphics::DrawPicture(const PicturePtr& picture, int x, int y, int destWidth, int destHeight,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
  if (!picture) throw NilObjectException();
  DrawPicture(*picture, x, y, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight);
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int destWidth, int destHeight,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
  DrawPicture(picture, QRect(x, y, destWidth, destHeight),
              QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

void Graphics::DrawPicture(const Picture& picture, const QRect& to, const QRectF& from) {
  if (to.width() <= 0 || to.height() <= 0 || from.width() <= 0 || from.height() <= 0) return;
  // A shallow copy: drawing a picture into itself detaches the target before it is written.
  const QImage source = picture.ToImage();
  const QRect surface(0, 0, width_, height_);

  // Unscaled copy: taken only when the source lies on whole pixels and matches the destination's
  // size. A 10 x 10 source starting at 2.5 fails the first test and is resampled.
  if (QRectF(from.toRect()) == from && from.size() == QSizeF(to.size())) {
    const QRect whole = from.toRect();
    const QRect part = whole & source.rect();
    if (part.isEmpty()) return;
    // Shifts the destination by what was cut off the source. With a source from x = -3, 10 wide,
    // drawn to x = 50, the part starts at 0 and lands at 53; 50 to 52 stay untouched.
    const QPoint at(to.x() + part.x() - whole.x(), to.y() + part.y() - whole.y());
    withPainter([&](QPainter& p) { p.drawImage(at, source, part); });
    return;
  }
  // True means finished, even if nothing was visible; false, for a source with alpha or a target
  // that is not RGB32, falls through to blending. Limited to pictures because it needs the
  // target's pixels, which a foreign painter does not offer.
  if (picture_ && resample::ScaleOpaqueInto(source, from, to, picture_->Image())) return;
  // Only the pixels inside the surface are computed; origin is where they belong on it.
  const resample::Region region =
      resample::Scale(source, from, to, surface);
  if (region.pixels.isNull()) return;
  withPainter([&](QPainter& p) { p.drawImage(region.origin, region.pixels); });
}

void Graphics::DrawImage(const QImage& image, QPoint at) {
  if (image.isNull()) return;
  withPainter([&](QPainter& p) { p.drawImage(at, image); });
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth, bool) {
  const QFont font = CurrentFont();
  const QStringList lines = wrapLines(text, font, wrapWidth);
  const double lineHeight = QFontMetricsF(font).height();
  withPainter([&](QPainter& p) {
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(ForeColor.ToQColor());
    // y is the baseline of the first line, and the step is the unrounded height: at 14.4, three
    // lines sit at y, y + 14.4 and y + 28.8, while StringHeight reports 3 * 14 = 42.
    for (int i = 0; i < lines.size(); ++i) p.drawText(QPointF(x, y + i * lineHeight), lines[i]);
  });
}

double Graphics::StringWidth(const QString& text) const {
  return TextLine::WidthOf(text, CurrentFont());
}

int Graphics::StringHeight(const QString& text, double wrapWidth) const {
  const QFont font = CurrentFont();
  // Whole lines of the rounded line height, so n lines are always n times one line.
  const int lines = int(wrapLines(text, font, wrapWidth).size());
  return lines * int(std::lround(QFontMetricsF(font).height()));
}

int Graphics::TextAscent() const { return int(std::lround(QFontMetricsF(CurrentFont()).ascent())); }

int Graphics::TextHeight() const { return int(std::lround(QFontMetricsF(CurrentFont()).height())); }

void Graphics::DrawObject(const Object2D& shape, double x, double y) {
  withPainter([&](QPainter& p) { shape.Render(p, x + shape.X, y + shape.Y); });
}
