#pragma once
// One line of text in one font, measured once and drawn as often as asked. A line of a few
// hundred characters is measured and drawn as Qt lays it out whole. A longer one (a preset may
// hold megabytes of text) is laid out in pieces of about a thousand characters that follow one
// another at the advances of the whole line; each drawing then draws only the pieces whose ink
// lands on the surface: a line of 4 MB costs a drawing what its visible part costs, and a line
// wider than Qt's fixed-point coordinates reach (2^25 pixels) stands where it should.
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

class TextLine {
public:
  TextLine(QString text, const QFont& font);

  const QString& Text() const { return text_; }
  const QFont& Font() const { return font_; }
  // The advance width in pixels.
  double Width() const { return width_; }
  int Pieces() const { return int(pieces_.size()); }

  // Draws the line with the left end of its baseline at `origin`, in the painter's font, pen and
  // transform.
  void Draw(QPainter& painter, QPointF origin) const;

  // The advance width of text in font: what Width gives, without what drawing needs.
  static double WidthOf(const QString& text, const QFont& font);

private:
  struct Piece {
    qsizetype start = 0;
    qsizetype length = 0;
    double x = 0;  // of its left end, from the line's left end
    QRectF ink;    // around the piece's ink, from its own origin
  };

  QString text_;
  QFont font_;
  bool rightToLeft_ = false;  // as Qt lays out the line when the painter leaves it to the text
  double width_ = 0;
  std::vector<Piece> pieces_;
};
