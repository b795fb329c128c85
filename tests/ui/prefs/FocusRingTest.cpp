// Which fields of the preferences window show a focus ring: the size fields do, the JPEG quality,
// resolution and text watermark fields do not.
#include "ui/prefs/PrefWinFixture.h"

using namespace mainwintest;
using namespace prefwintest;

namespace {

// The pixels of a field's frame: within two pixels of its edge (the caret and the text lie inside).
QList<QRgb> FramePixels(TextField& field) {
  const QImage image = field.Widget()->grab().toImage();
  QList<QRgb> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2) pixels << image.pixel(x, y);
  return pixels;
}

}  // namespace

TEST_F(PrefWinTest, OnlyTheFieldsWithAFocusRingLookOtherWithTheFocus) {
  struct Case {
    const char* field;
    int page;
    bool ring;
  };
  const Case cases[] = {
      {"JPEGQualityFeld", 2, false},
      {"WMtxtFeld", 4, false},
      {"FotoBreiteFeld", 0, true},
  };
  PrefWinClass& w = OpenFactory();
  w.WMtxtBox->SetValue(true);  // the text watermark's field is enabled with its switch
  w.TopLevel()->activateWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    w.PrefMenuTab->SetValue(c.page);
    TextField& field = *w.Get<TextField>(c.field);
    field.Widget()->clearFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), field.Widget());
    const QList<QRgb> without = FramePixels(field);
    field.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field.Widget());
    EXPECT_EQ(FramePixels(field) != without, c.ring);
    EXPECT_EQ(field.FocusRing(), c.ring);
  }
}
