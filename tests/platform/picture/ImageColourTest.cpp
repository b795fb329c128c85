// Pictures are sRGB: a file with an embedded colour profile is converted when it is read, in each
// of the four formats; a file without one is taken as sRGB.
#include "platform/formats/ImageReader.h"
#include "platform/picture/ImageColour.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QColorSpace>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct Format {
  const char* name;
  // Writes the image's pixels as they are, with the Adobe RGB profile embedded or not.
  std::function<void(const QString&, const QImage&, bool withProfile)> write;
};

const Format kFormats[] = {
    {"jpeg",
     [](const QString& path, const QImage& image, bool profile) {
       WriteJpeg(path, image, {.quality = 100, .iccProfile = profile ? AdobeRgbProfile() : QByteArray()});
     }},
    {"png",
     [](const QString& path, const QImage& image, bool profile) {
       QImage copy = image;
       copy.setColorSpace(profile ? QColorSpace(QColorSpace::AdobeRgb) : QColorSpace());
       WritePng(path, copy);
     }},
    {"tiff",
     [](const QString& path, const QImage& image, bool profile) {
       QImage copy = image;
       copy.setColorSpace(profile ? QColorSpace(QColorSpace::AdobeRgb) : QColorSpace());
       WriteTiff(path, copy);
     }},
    {"psd",
     [](const QString& path, const QImage& image, bool profile) {
       WritePsd(path, image, {.iccProfile = profile ? AdobeRgbProfile() : QByteArray()});
     }},
};

bool QuadrantsNear(const QImage& image, const Quadrants& expected, int tolerance) {
  const Quadrants q = QuadrantsOf(image);
  return Near(q.topLeft, expected.topLeft, tolerance) && Near(q.topRight, expected.topRight, tolerance) &&
         Near(q.bottomLeft, expected.bottomLeft, tolerance) &&
         Near(q.bottomRight, expected.bottomRight, tolerance);
}

}  // namespace

TEST(ImageColour, AnAdobeRgbFileReadsAsTheSrgbOriginalInEveryFormat) {
  TempDir dir;
  const QImage original = QuadrantImage(64, 48);
  const QImage adobe = InAdobeRgb(original);
  const Quadrants srgb = QuadrantsOf(original), stored = QuadrantsOf(adobe);
  // The fixture has teeth: its stored values are far from the colours they stand for.
  ASSERT_FALSE(QuadrantsNear(adobe, srgb, 20));
  for (const Format& format : kFormats) {
    for (bool withProfile : {true, false}) {
      const QString file = dir.qpath() + "/adobe." + format.name;
      format.write(file, adobe, withProfile);
      const ImageReadResult read = ReadImage(file);
      ASSERT_TRUE(read.ok()) << format.name << ": " << read.error.toStdString();
      // With its profile: the original's colours. Without: the stored values, taken as sRGB.
      EXPECT_TRUE(QuadrantsNear(read.picture->Image(), withProfile ? srgb : stored, 3))
          << format.name << (withProfile ? " with" : " without") << " profile: top right "
          << std::hex << QuadrantsOf(read.picture->Image()).topRight;
    }
  }
}

TEST(ImageColour, OnlyRgbProfilesAreApplied) {
  const QImage original = QuadrantImage(8, 8);
  struct Case {
    const char* what;
    QByteArray profile;
    bool attached;
  };
  QByteArray grey = AdobeRgbProfile();
  grey.replace(16, 4, "GRAY");
  const Case cases[] = {
      {"Adobe RGB", AdobeRgbProfile(), true},
      {"a grey profile", grey, false},
      {"too short for a header", AdobeRgbProfile().left(100), false},
      {"not a profile", QByteArray(400, 'x'), false},
      {"none", QByteArray(), false},
  };
  for (const Case& c : cases) {
    QImage image = original;
    AttachIccProfile(image, c.profile);
    EXPECT_EQ(image.colorSpace().isValid(), c.attached) << c.what;
  }
  // A grey image keeps its values whatever it carries.
  QImage greyImage = original.convertToFormat(QImage::Format_Grayscale8);
  const QImage before = greyImage;
  greyImage.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
  ConvertToSrgb(greyImage);
  EXPECT_EQ(greyImage.constBits()[0], before.constBits()[0]);
  EXPECT_EQ(greyImage.format(), QImage::Format_Grayscale8);
}

TEST(ImageColour, AProfileWhoseCurvesCannotBeRightIsIgnoredInEveryFormat) {
  TempDir dir;
  const QImage picture = QuadrantImage(32, 24);
  using Write = std::function<void(const QString&, const QByteArray& profile)>;
  const std::pair<const char*, Write> formats[] = {
      {"jpg", [&](const QString& p, const QByteArray& icc) { WriteJpeg(p, picture, {.quality = 100, .iccProfile = icc}); }},
      {"png", [&](const QString& p, const QByteArray& icc) { WritePngFile(p, picture, {.iccProfile = icc}); }},
      {"tif", [&](const QString& p, const QByteArray& icc) { WriteTiffFile(p, picture, {.iccProfile = icc}); }},
      {"psd", [&](const QString& p, const QByteArray& icc) { WritePsd(p, picture, {.iccProfile = icc}); }},
  };
  const std::pair<const char*, QByteArray> degenerate[] = {
      {"curv gamma of 0", CurvGamma(0)},
      {"falling curv points", CurvPoints({0, 50000, 20000, 65535})},
      {"para of zeros", ParaCurve(3, {0, 0, 0, 0, 0})},
      {"para of huge parameters", ParaCurve(3, {30000, 30000, 30000, 30000, 0.5})},
      {"para gamma of 30000", ParaCurve(0, {30000})},
  };
  for (const auto& [extension, write] : formats) {
    const QString plain = dir.qpath() + "/plain." + extension;
    write(plain, QByteArray());
    const ImageReadResult untagged = ReadImage(plain);
    ASSERT_TRUE(untagged.ok());
    for (const auto& [what, curve] : degenerate) {
      SCOPED_TRACE(testing::Message() << extension << ": " << what);
      const QByteArray profile = RgbProfileWithCurves(curve);
      EXPECT_FALSE(RgbSpaceOfProfile(profile).isValid());
      const QString path = dir.qpath() + "/degenerate." + extension;
      write(path, profile);
      const ImageReadResult read = ReadImage(path);
      ASSERT_TRUE(read.ok()) << read.error.toStdString();
      EXPECT_EQ(LargestChannelDifference(read.picture->Image(), untagged.picture->Image()), 0);
    }
    // A profile of linear curves is right, and taken: the same values come out lighter.
    SCOPED_TRACE(extension);
    const QString linear = dir.qpath() + "/linear." + extension;
    write(linear, RgbProfileWithCurves(CurvGamma(1.0)));
    const ImageReadResult read = ReadImage(linear);
    ASSERT_TRUE(read.ok());
    EXPECT_GT(qGray(QuadrantsOf(read.picture->Image()).bottomLeft),
              qGray(QuadrantsOf(untagged.picture->Image()).bottomLeft) + 20);
  }
}
