// CIE L*a*b* TIFFs read colorimetrically: L*a*b* relative to the white the file declares (D50
// where it declares none), adapted to sRGB's white by Bradford: white is white whatever the white
// point, and every colour what Little CMS makes of it; 8 and 16 bits, contiguous or in planes. The
// other kinds of L*a*b* are refused, saying which they are.
#include "platform/formats/ImageReader.h"
#include "support/ColourFixtures.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <tiffio.h>

using namespace testsupport;

namespace {

struct Lab {
  double l, a, b;
};

// Four quadrants of 8 x 8 pixels, one colour each, as TIFF's CIE L*a*b* holds them: L* of 0..100
// over the whole range, a* and b* signed (a unit in 8 bits, 1/256 of one in 16). With `alpha`
// (EXTRASAMPLE_UNASSALPHA or EXTRASAMPLE_ASSOCALPHA), every pixel half opaque, its colour
// premultiplied where the alpha is associated.
void writeLab(const QString& path, const std::array<Lab, 4>& quadrants, int bits, bool planes,
              std::optional<std::array<float, 2>> white, int photometric = PHOTOMETRIC_CIELAB,
              std::optional<uint16_t> alpha = std::nullopt) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  Require(t != nullptr, "the TIFF opened for writing");
  constexpr int side = 16;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
  const int samples = alpha ? 4 : 3, full = (1 << bits) - 1, opacity = (full + 1) / 2;
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  if (alpha) TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &*alpha);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
  if (white) TIFFSetField(t, TIFFTAG_WHITEPOINT, white->data());
  const double share = alpha == EXTRASAMPLE_ASSOCALPHA ? double(opacity) / full : 1.0;
  auto sample = [&](const Lab& c, int s) -> int {
    if (s == 3) return opacity;
    const double v = (s == 0 ? c.l : s == 1 ? c.a : c.b) * share;
    if (s == 0) return int(std::lround(v * full / 100));
    return int(std::lround(bits == 8 ? v : v * 256)) & full;  // two's complement
  };
  const int bytes = bits / 8;
  auto put = [bytes](QByteArray& row, int value) {
    const quint16 v = quint16(value);
    row.append(reinterpret_cast<const char*>(&v), bytes);  // this machine's byte order, as libtiff takes it
  };
  for (int plane = 0; plane < (planes ? samples : 1); ++plane)
    for (int y = 0; y < side; ++y) {
      QByteArray row;
      for (int x = 0; x < side; ++x) {
        const Lab& c = quadrants[size_t((y >= side / 2 ? 2 : 0) + (x >= side / 2 ? 1 : 0))];
        if (planes) put(row, sample(c, plane));
        else
          for (int s = 0; s < samples; ++s) put(row, sample(c, s));
      }
      Require(TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(plane)) == 1, "a row written");
    }
  TIFFClose(t);
}

}  // namespace

TEST(TiffLab, IsReadRelativeToItsWhitePointWhiteBeingWhite) {
  TempDir dir;
  const std::array<Lab, 4> colours = {{{100, 0, 0}, {50, 60, 40}, {30, 20, -60}, {75, -40, 70}}};
  constexpr float kD65[2] = {0.3127f, 0.3290f}, kA[2] = {0.4476f, 0.4074f};
  constexpr std::array<double, 2> kD50{RowColour::kD50X, RowColour::kD50Y};
  struct White {
    const char* name;
    std::optional<std::array<float, 2>> stored;
    std::array<double, 2> read;
  };
  const White whites[] = {
      {"no white point (D50)", std::nullopt, kD50},
      {"D65", std::array<float, 2>{kD65[0], kD65[1]}, {kD65[0], kD65[1]}},
      {"illuminant A", std::array<float, 2>{kA[0], kA[1]}, {kA[0], kA[1]}},
      // Whites the conversion cannot use read as none: one of a cone response of 0, which Bradford
      // would divide by, and one of negative x.
      {"a white Bradford cannot adapt from", std::array<float, 2>{0.05686739f, 0.23683871f}, kD50},
      {"a white of negative x", std::array<float, 2>{-0.3f, 0.3f}, kD50},
  };
  for (int bits : {8, 16})
    for (bool planes : {false, true})
      for (const auto& [name, white, readWhite] : whites) {
        SCOPED_TRACE(testing::Message() << bits << " bits" << (planes ? " in planes" : "") << ", " << name);
        const QString path = dir.qpath() + "/lab.tif";
        writeLab(path, colours, bits, planes, white);
        const ImageReadResult read = ReadImage(path);
        ASSERT_TRUE(read.ok()) << read.reason.toStdString();
        const QImage image = read.picture->Image();
        EXPECT_EQ(image.pixel(2, 2) & 0xffffff, 0xffffffu) << std::hex << image.pixel(2, 2);
        const double x = readWhite[0], y = readWhite[1];
        const QPoint centres[] = {{12, 4}, {4, 12}, {12, 12}};
        for (int i = 1; i < 4; ++i) {
          const Lab& c = colours[size_t(i)];
          // As stored: L* in steps of 100 / 255 (or 65535).
          const double full = (1 << bits) - 1, l = std::round(c.l * full / 100) * 100 / full;
          const QRgb expected = SrgbOfLab(l, c.a, c.b, x, y), got = image.pixel(centres[i - 1]);
          EXPECT_TRUE(Near(got, expected, 2)) << "L*a*b* " << c.l << " " << c.a << " " << c.b << ": " << std::hex
                                              << got << " for " << expected;
        }
      }
}

// Premultiplied L*a*b* is straightened as premultiplied ink is: L* from 0, a* and b* about 0.
TEST(TiffLab, AssociatedAlphaReadsAsItsStraightTwin) {
  TempDir dir;
  const std::array<Lab, 4> colours = {{{50, 0, 0}, {50, 60, 40}, {30, 20, -60}, {75, -40, 70}}};
  for (int bits : {8, 16}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    const QString straight = dir.qpath() + "/straight.tif", associated = dir.qpath() + "/associated.tif";
    writeLab(straight, colours, bits, false, std::nullopt, PHOTOMETRIC_CIELAB, EXTRASAMPLE_UNASSALPHA);
    writeLab(associated, colours, bits, false, std::nullopt, PHOTOMETRIC_CIELAB, EXTRASAMPLE_ASSOCALPHA);
    const ImageReadResult twin = ReadImage(straight), read = ReadImage(associated);
    ASSERT_TRUE(twin.ok()) << twin.reason.toStdString();
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    for (const QPoint centre : {QPoint{4, 4}, QPoint{12, 4}, QPoint{4, 12}, QPoint{12, 12}}) {
      const QRgb got = read.picture->Image().pixel(centre), expected = twin.picture->Image().pixel(centre);
      EXPECT_TRUE(Near(got, expected, 3)) << std::hex << got << " for " << expected;
    }
    ASSERT_TRUE(read.picture->HasMask() && twin.picture->HasMask());
    EXPECT_EQ(read.picture->Mask(false)->Image().pixel(4, 4), twin.picture->Mask(false)->Image().pixel(4, 4));
  }
}

TEST(TiffLab, OtherKindsAreRefusedSayingWhichTheyAre) {
  TempDir dir;
  const std::array<Lab, 4> grey = {{{50, 0, 0}, {50, 0, 0}, {50, 0, 0}, {50, 0, 0}}};
  for (const auto& [photometric, kind] : {std::pair{PHOTOMETRIC_ICCLAB, "ICC L*a*b*"}, std::pair{PHOTOMETRIC_ITULAB, "ITU L*a*b*"}}) {
    const QString path = dir.qpath() + "/lab.tif";
    writeLab(path, grey, 8, false, std::nullopt, photometric);
    const ImageReadResult read = ReadImage(path);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.reason.startsWith("unsupported TIFF image")) << read.reason.toStdString();
    EXPECT_TRUE(read.reason.contains(kind)) << read.reason.toStdString();
  }
}
