#pragma once
// A drawing surface: the one of a picture (Picture::Graphics) or one over a painter that a window
// hands to paint code (list cell backgrounds, canvases).
//
// Coordinates are pixels from the top-left corner. Text sizes are PIXELS, whatever the picture's
// resolution. A font that is not installed (or an empty name) draws in the default sans font.
#include "platform/picture/Color.h"
#include "platform/picture/Picture.h"

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;
class Object2D;

class Graphics {
public:
  // The surface of a picture; drawing changes the picture's colour pixels (or, for a mask, its
  // grey levels).
  explicit Graphics(Picture& target);
  // A surface over a painter that is active on something width x height pixels large.
  Graphics(QPainter& painter, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  Color ForeColor{0, 0, 0};
  QString TextFont;        // "" or "System": the default sans font
  double TextSize = 12;    // pixels; 0 or less counts as 12
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  // Fills with ForeColor; the part outside the surface is ignored.
  void FillRect(int x, int y, int width, int height);

  // Draws a picture whole and at its own size with its top-left corner at (x, y).
  void DrawPicture(const PicturePtr& picture, int x, int y);
  // Draws the whole picture scaled into the destination rectangle.
  void DrawPicture(const PicturePtr& picture, int x, int y, int destWidth, int destHeight);
  // Draws the source rectangle of the picture scaled into the destination rectangle. Pixels are
  // blended by the picture's mask (a picture without one is opaque) and clipped to the surface.
  // Where the source rectangle reaches beyond the picture, the destination keeps its pixels.
  // Reductions average every covered source pixel; a rectangle of zero or negative size draws
  // nothing. A nil picture throws NilObjectException.
  void DrawPicture(const PicturePtr& picture, int x, int y, int destWidth, int destHeight,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight);
  void DrawPicture(const Picture& picture, int x, int y, int destWidth, int destHeight,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight);
  // The same with a source rectangle in fractions of a pixel (for a picture decoded at a
  // reduced scale, whose rectangle is the full picture's scaled down).
  void DrawPicture(const Picture& picture, const QRect& destination, const QRectF& source);

  // Draws an image whole and at its own size with its top-left corner at `at`, blended by its
  // alpha channel, without a copy of it (DrawPicture composes a picture with a mask into one).
  void DrawImage(const QImage& image, QPoint at);

  // Draws text in ForeColor with its baseline's left end at (x, y). With a wrap width above 0 the
  // text is broken at word boundaries into lines no wider than that, one line height apart.
  // condensed is accepted for compatibility and ignored.
  void DrawString(const QString& text, double x, double y, double wrapWidth = 0,
                  bool condensed = false);
  // Width of one line of text in the current font, in pixels.
  double StringWidth(const QString& text) const;
  // Height of the text broken at wrapWidth (0: not broken) in lines of the font's line height;
  // a word wider than the wrap width stays whole on its line. An empty text is one line.
  int StringHeight(const QString& text, double wrapWidth) const;
  int TextAscent() const;
  int TextHeight() const;  // the font's line height

  // Draws a shape with its origin at (x, y) plus the shape's own X and Y.
  void DrawObject(const Object2D& shape, double x, double y);

  // The font that text of this surface is drawn in.
  QFont CurrentFont() const;

private:
  template <typename Paint>
  void withPainter(Paint&& paint);

  Picture* picture_ = nullptr;
  QPainter* painter_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Whether a font family is installed, as QFontDatabase::hasFamily says; asked once per family
// until the application's fonts change. Any thread.
bool FontFamilyInstalled(const QString& family);

// The sans family used where a named font is not installed.
QString DefaultSansFamily();

// The font for a family name, pixel size and style; unknown or empty family names give the
// default sans family.

QFont ResolveFont(const QString& family, double pixelSize, bool bold, bool italic,
                  bool underline = false);
