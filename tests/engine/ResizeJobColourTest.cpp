// A photo with an embedded Adobe RGB profile comes out of the job with the colours it shows, in
// sRGB, not washed out.
#include "JobFixture.h"

#include "support/ImageFixtures.h"

#include <QImageReader>

using namespace jobtest;

class ResizeJobColourTest : public JobTest {};

TEST_F(ResizeJobColourTest, AnAdobeRgbPhotoIsWrittenInSrgb) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.ResizeMenuIndex = "0";
  // Half of 400 by 300 gives the 200 by 150 checked below. Quality 100 keeps JPEG loss small
  // enough for the narrow colour tolerance of 4.
  w.ZielFotoProzent = 50;
  w.BildQualitaet = 100;
  const QImage original = testsupport::QuadrantImage(400, 300);
  const QString source = SourcePath("adobe.jpg");
  // The pixels are converted to Adobe RGB and the matching profile is embedded, so the file shows
  // the same colours as the original while storing different numbers.
  testsupport::WriteJpeg(source, testsupport::InAdobeRgb(original),
                         {.quality = 100, .iccProfile = testsupport::AdobeRgbProfile()});

  DropAndResize({source});

  const QImage written = QImageReader(TargetPath("01.jpg")).read();
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), QSize(200, 150));
  // The expected colours come from the picture before its conversion, so copying the stored
  // numbers without applying the profile would not match.
  const testsupport::Quadrants expected = testsupport::QuadrantsOf(original), got = testsupport::QuadrantsOf(written);
  for (const auto& [name, want, have] : {std::tuple{"top left", expected.topLeft, got.topLeft},
                                         std::tuple{"top right", expected.topRight, got.topRight},
                                         std::tuple{"bottom left", expected.bottomLeft, got.bottomLeft},
                                         std::tuple{"bottom right", expected.bottomRight, got.bottomRight}})
    EXPECT_TRUE(testsupport::Near(have, want, 4)) << name << ": " << std::hex << have << " for " << want;
}
