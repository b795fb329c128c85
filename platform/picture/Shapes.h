#pragma once
// Vector shapes drawn with Graphics::DrawObject: a line of text and a picture, each turned about
// its origin and drawn with an opacity.
#include "platform/picture/Color.h"
#include "platform/picture/Picture.h"

#include <QString>
#include <memory>
#include <utility>

class QPainter;
class TextLine;

class Object2D {
public:
  virtual ~Object2D() = default;

  double X = 0;         // added to the position DrawObject is given
  double Y = 0;
  double Rotation = 0;  // radians about the shape's origin, clockwise when positive
  double Fill = 100;    // opacity in percent: 100 opaque, 0 invisible
  Color FillColor{0, 0, 0};

  // Draws the shape with its origin at (x, y). Used by Graphics::DrawObject.
  virtual void Render(QPainter& painter, double x, double y) const = 0;

protected:
  double opacity() const;
};

// One line of text whose origin is the horizontal centre of its baseline. Drawn in FillColor.
// The text is measured when first drawn or measured and again only when it or its font changes;
// a long text draws only what lands on the surface. One thread at a time.
class StringShape : public Object2D {
public:
  QString Text;
  QString TextFont;      // "" or an uninstalled font: the default sans font
  double TextSize = 12;  // pixels
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  void Render(QPainter& painter, double x, double y) const override;
  // The text's advance width in pixels, as it is drawn.
  double Width() const;

private:
  const TextLine& line() const;

  struct LineFont {
    QString family;
    double size = 0;
    bool bold = false, italic = false, underline = false;
    bool operator==(const LineFont&) const = default;
  };
  mutable std::shared_ptr<const TextLine> line_;
  mutable LineFont lineFont_;
};

// A picture whose origin is its centre: pixel (i, j) sits at (i - width / 2, j - height / 2)
// before the turn. Turns that are quarter turns to within a hundredth of a pixel at the
// picture's edge are done exactly, pixel for pixel; other angles are resampled. The picture's
// mask applies.
class PixmapShape : public Object2D {
public:
  explicit PixmapShape(PicturePtr image) : Image(std::move(image)) {}
  PicturePtr Image;

  // A nil Image throws NilObjectException.
  void Render(QPainter& painter, double x, double y) const override;
};
