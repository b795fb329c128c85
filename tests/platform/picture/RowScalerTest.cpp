// The resampler fed one source row at a time, as a decoder feeds it, against the resampler given
// the whole picture; and the stored rectangle of a turned picture.
#include "platform/formats/ImageReaderTags.h"
#include "platform/picture/GraphicsResample.h"

#include <QTransform>
#include <gtest/gtest.h>

using resample::RowScaler;

namespace {

// Fine detail in every channel, different each way, so that any shift, turn or mirror shows.
QImage Detail(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * x + 5 * y) % 256, (x * y) % 256));
  return image;
}

// What Scale draws onto a white picture of `to`'s size.
QImage Scaled(const QImage& source, const QRectF& from, QSize to) {
  QImage out(to, QImage::Format_RGB32);
  out.fill(Qt::white);
  resample::ScaleOpaqueInto(source, from, QRect(QPoint(0, 0), to), out);
  return out;
}

// The same fed row by row, from the first row and column the scaler asks for.
QImage Fed(const QImage& source, const QRectF& from, QSize to, RowScaler::Passes passes) {
  QImage out(to, QImage::Format_RGB32);
  out.fill(Qt::white);
  RowScaler scaler(source.size(), from, out.rect(), out.rect(), false, passes);
  scaler.SetTarget(out, scaler.Visible().topLeft());
  for (int y = scaler.FirstRow(); y < scaler.EndRow(); ++y)
    scaler.Feed(source.constScanLine(y) + 4 * scaler.FirstColumn());
  return out;
}

QImage Transposed(const QImage& image) {
  return image.transformed(QTransform(0, 1, 1, 0, 0, 0)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(RowScaler, FedRowByRowItDrawsWhatTheWholePictureGives) {
  const QImage source = Detail(301, 203);
  struct Case {
    const char* what;
    QRectF from;
    QSize to;
  } cases[] = {
      {"reduced", QRectF(0, 0, 301, 203), QSize(97, 61)},
      {"reduced a part", QRectF(40.5, 17.25, 150, 120), QSize(50, 31)},
      {"enlarged", QRectF(0, 0, 301, 203), QSize(450, 330)},
      {"across only", QRectF(0, 0, 301, 203), QSize(100, 203)},
      {"down only", QRectF(0, 0, 301, 203), QSize(301, 70)},
      {"a part beyond the source", QRectF(-50, -20, 400, 260), QSize(120, 80)},
      {"one pixel", QRectF(0, 0, 301, 203), QSize(1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage whole = Scaled(source, c.from, c.to);
    EXPECT_EQ(Fed(source, c.from, c.to, RowScaler::Passes::AcrossFirst), whole);
    // Down first on the transposed source: the whole picture's passes in the same order, so the
    // very same pixels, transposed.
    const QRectF turned(c.from.y(), c.from.x(), c.from.height(), c.from.width());
    EXPECT_EQ(Transposed(Fed(Transposed(source), turned, c.to.transposed(),
                             RowScaler::Passes::DownFirst)),
              whole);
  }
}

TEST(RowScaler, NeedsOnlyTheRowsAndColumnsItsFilterSpans) {
  // A part in the middle of a large source, reduced by 4: the Lanczos-3 filter reaches 12 source
  // pixels beyond a destination pixel's centre.
  RowScaler scaler(QSize(4000, 3000), QRectF(1000, 800, 400, 200), QRect(0, 0, 100, 50),
                   QRect(0, 0, 100, 50), false);
  EXPECT_EQ(scaler.Visible(), QRect(0, 0, 100, 50));
  EXPECT_GE(scaler.FirstRow(), 800 - 12);
  EXPECT_LE(scaler.EndRow(), 1000 + 12);
  EXPECT_GE(scaler.FirstColumn(), 1000 - 12);
  EXPECT_LE(scaler.EndColumn(), 1400 + 12);
  // Nothing of a source the rectangle misses is visible, and nothing is needed of it.
  RowScaler outside(QSize(100, 100), QRectF(200, 200, 50, 50), QRect(0, 0, 10, 10),
                    QRect(0, 0, 10, 10), false);
  EXPECT_TRUE(outside.Visible().isEmpty());
  EXPECT_EQ(outside.EndRow(), outside.FirstRow());
}

// At a scale of one across, a part that begins whole pixels before the source shows the source's
// columns from where the source begins, unchanged, whichever pass comes first.
TEST(RowScaler, AtScaleOneAPartBeginningBeforeTheSourceKeepsItsColumns) {
  const QImage source = Detail(61, 43);
  const QImage inside = Scaled(source, QRectF(0, 0, 58, 43), QSize(58, 20));
  for (const RowScaler::Passes passes : {RowScaler::Passes::AcrossFirst, RowScaler::Passes::DownFirst}) {
    const QImage fed = Fed(source, QRectF(-3, 0, 61, 43), QSize(61, 20), passes);
    for (int y = 0; y < 20; ++y) {
      ASSERT_EQ(fed.pixel(1, y), qRgb(255, 255, 255));
      for (int x = 3; x < 61; ++x) ASSERT_EQ(fed.pixel(x, y) | 0xff000000u, inside.pixel(x - 3, y) | 0xff000000u) << x << "," << y;
    }
  }
}

TEST(StoredRect, TurnedBackItShowsTheSamePixels) {
  // A stored picture of 7 x 4 pixels, each its own colour; an upright rectangle of whole pixels
  // must be the stored rectangle's pixels turned.
  const QImage stored = Detail(7, 4);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const QImage upright = imagetags::ApplyOrientation(stored, orientation);
    for (const QRect part : {QRect(0, 0, 2, 3), QRect(1, 2, 2, 1), QRect(QPoint(0, 0), upright.size())}) {
      const QRectF back = imagetags::StoredRect(orientation, QRectF(part), QSizeF(upright.size()));
      ASSERT_EQ(back, QRectF(back.toRect())) << "whole pixels stay whole";
      const QImage turned = imagetags::ApplyOrientation(stored.copy(back.toRect()), orientation);
      EXPECT_EQ(turned, upright.copy(part));
    }
  }
  // Fractions of a pixel map as the edges they are.
  EXPECT_EQ(imagetags::StoredRect(6, QRectF(0.5, 1, 2, 1.25), QSizeF(4, 7)),
            QRectF(1, 1.5, 1.25, 2));
}
