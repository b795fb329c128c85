#include "platform/picture/TextLine.h"

#include "platform/picture/TextPieces.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// About a thousand characters a piece: an output shows a few hundred of them at the smallest
// sizes, and laying out three pieces costs well under a millisecond.
constexpr qsizetype kPieceLength = 1024;
// A stretch without a place to cut, laid out whole each time it shows: about 15 ms.
constexpr qsizetype kMaxPieceLength = 65536;

// Pieces no wider than 2^23 pixels even where every glyph is 4 em wide, well inside the 2^25
// pixels Qt's 26.6 fixed-point advances reach.
qsizetype mostCharacters(const QFont& font) {
  const double em = std::max(1, font.pixelSize());
  return std::clamp<qsizetype>(qsizetype(double(1 << 23) / (4 * em)), 16, kMaxPieceLength);
}

// Calls each(start, length, width) for every piece of the line in its order.
template <typename EachPiece>
void measurePieces(const QString& text, bool rightToLeft, const QFontMetricsF& metrics, const QFont& font,
                   EachPiece each) {
  const qsizetype most = mostCharacters(font);
  const std::vector<qsizetype> starts = TextPieceStarts(text, rightToLeft, std::min(kPieceLength, most), most);
  if (starts.size() == 1) return each(qsizetype(0), text.size(), metrics.horizontalAdvance(text));
  for (size_t k = 0; k < starts.size(); ++k) {
    const qsizetype start = starts[k];
    const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    if (end == text.size()) {
      each(start, end - start, metrics.horizontalAdvance(text.sliced(start)));
    } else {
      // Measured with the character after it, so that a kerning pair across the cut counts as it
      // does in the whole line.
      const qsizetype next = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
      each(start, end - start,
           metrics.horizontalAdvance(text.sliced(start, end - start + next)) -
               metrics.horizontalAdvance(text.sliced(end, next)));
    }
  }
}

}  // namespace

TextLine::TextLine(QString text, const QFont& font)
    : text_(std::move(text)), font_(font), rightToLeft_(text_.isRightToLeft()) {
  const QFontMetricsF metrics(font_);
  measurePieces(text_, rightToLeft_, metrics, font_, [this](qsizetype start, qsizetype length, double width) {
    pieces_.push_back({start, length, width_, {}});
    width_ += width;
  });
  if (pieces_.size() == 1) return;
  // Right to left, the first piece is the rightmost.
  if (rightToLeft_) {
    double right = width_;
    for (size_t k = 0; k < pieces_.size(); ++k) {
      const double next = k + 1 < pieces_.size() ? pieces_[k + 1].x : width_;
      const double width = next - pieces_[k].x;
      pieces_[k].x = right - width;
      right -= width;
    }
  }
  // Antialiasing and hinting reach a pixel or two beyond the glyphs' outlines.
  const double margin = 2 + std::max(1, font_.pixelSize()) / 2.0;
  const bool lines = font_.underline() || font_.overline() || font_.strikeOut();
  for (Piece& piece : pieces_) {
    const QString part = text_.sliced(piece.start, piece.length);
    QRectF ink = metrics.tightBoundingRect(part);
    if (lines) ink |= QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(part), metrics.height());
    // A piece without ink (spaces, line breaks) is never drawn.
    if (!ink.isEmpty()) piece.ink = ink.adjusted(-margin, -margin, margin, margin);
  }
}

double TextLine::WidthOf(const QString& text, const QFont& font) {
  double width = 0;
  measurePieces(text, text.isRightToLeft(), QFontMetricsF(font), font,
                [&width](qsizetype, qsizetype, double pieceWidth) { width += pieceWidth; });
  return width;
}

void TextLine::Draw(QPainter& painter, QPointF origin) const {
  const Qt::LayoutDirection direction = painter.layoutDirection();
  const bool rightToLeft = direction == Qt::LayoutDirectionAuto ? rightToLeft_ : direction == Qt::RightToLeft;
  if (pieces_.size() == 1 || rightToLeft != rightToLeft_) {
    painter.drawText(origin, text_);
    return;
  }
  bool invertible = false;
  const QTransform toLine = painter.combinedTransform().inverted(&invertible);
  const QPaintDevice* device = painter.device();
  if (!invertible || !device) return;
  QRectF surface = toLine.mapRect(QRectF(0, 0, device->width(), device->height()));
  if (painter.hasClipping()) surface &= painter.clipBoundingRect();
  // Each piece in the direction of the whole line, not in that of its own first letter.
  painter.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  for (const Piece& piece : pieces_) {
    const QPointF at(origin.x() + piece.x, origin.y());
    if (!piece.ink.isEmpty() && piece.ink.translated(at).intersects(surface))
      painter.drawText(at, text_.sliced(piece.start, piece.length));
  }
  painter.setLayoutDirection(direction);
}
