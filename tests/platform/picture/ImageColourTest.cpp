// Pictures are sRGB: a file that declares other colours (an embedded profile for grey, RGB or CMYK
// data) is converted when it is read, in each of the four formats, to what Little CMS's own
// unoptimised conversion makes of its samples; a file without one is taken as sRGB, CMYK without
// one as each ink taking its share of white; a profile that cannot be used counts as none.
#include "platform/formats/ImageReader.h"
#include "platform/picture/ColourContext.h"
#include "platform/picture/ImageColour.h"
#include "support/ColourFixtures.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QColorSpace>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <thread>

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

std::string Hex(QRgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", c & 0xffffffu);
  return text;
}

// A kind of file with a profile: how it stores a colour of the quadrant picture, and the sRGB
// colour that stored sample stands for through the profile.
struct Kind {
  const char* name;
  ColourModel model;
  QByteArray profile;
  // The samples the fixtures store for a colour, 0 to 1: grey, RGB, or ink (0 none).
  std::function<std::vector<double>(QRgb)> stored;
};

std::vector<double> rgbOf(QRgb c) { return {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0}; }
std::vector<double> greyOf(QRgb c) { return {qGray(c) / 255.0}; }
std::vector<double> inkOf(QRgb c) {
  const std::array<int, 4> ink = NaiveInk(c);
  return {ink[0] / 255.0, ink[1] / 255.0, ink[2] / 255.0, ink[3] / 255.0};
}

using Write = std::function<void(const QString&, const QImage&, const QByteArray& profile)>;
struct Written {
  const char* name;
  Write write;
  int tolerance;  // JPEG's compression moves flat colours by a level or two
};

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

// Wide-gamut RGB, a printer's CMYK and grey, each in every format and layout that carries it: the
// colours Little CMS gives the stored samples, the same file without its profile as before.
TEST(ImageColour, EveryKindOfProfileGivesTheColoursItDeclaresInEveryFormat) {
  TempDir dir;
  // The bottom right quadrant partly transparent, for the files that keep alpha.
  QImage picture = QuadrantImage(64, 48).convertToFormat(QImage::Format_ARGB32);
  for (int y = 24; y < 48; ++y)
    for (int x = 32; x < 64; ++x) picture.setPixel(x, y, (kBottomRight & 0xffffff) | 200u << 24);
  const Kind proPhoto{"ProPhoto", ColourModel::Rgb, ProPhotoProfile(), rgbOf};
  const Kind printer{"printer CMYK", ColourModel::Cmyk, PrinterCmykProfile(), inkOf};
  const Kind grey{"grey of gamma 1", ColourModel::Grey, GreyProfile(1.0), greyOf};
  // Curves flat over their first and last quarter, as a film's log curve is at its toe and shoulder.
  std::vector<quint16> toeAndShoulder(17, 0);
  for (int i = 0; i < 17; ++i) toeAndShoulder[size_t(i)] = quint16(std::clamp(i - 4, 0, 8) * 65535 / 8);
  const Kind flat{"flat toe and shoulder", ColourModel::Rgb, RgbProfileWithCurves(CurvPoints(toeAndShoulder)), rgbOf};
  const Kind xyb{"XYB table", ColourModel::Rgb, XybProfile(), rgbOf};
  using C = TiffCompression;
  auto tiff = [](TiffOptions o) -> Write {
    return [o](const QString& p, const QImage& image, const QByteArray& icc) {
      TiffOptions with = o;
      with.iccProfile = icc;
      WriteTiffFile(p, image, with);
    };
  };
  auto png = [](PngOptions o) -> Write {
    return [o](const QString& p, const QImage& image, const QByteArray& icc) {
      PngOptions with = o;
      with.iccProfile = icc;
      WritePngFile(p, image, with);
    };
  };
  auto jpeg = [](JpegColor colour, bool adobeMarker = true) -> Write {
    return [colour, adobeMarker](const QString& p, const QImage& image, const QByteArray& icc) {
      WriteJpeg(p, image, {.quality = 100, .color = colour, .iccProfile = icc, .adobeMarker = adobeMarker});
    };
  };
  auto psd = [](PsdMode mode, int depth, bool alpha, bool straight = false) -> Write {
    return [=](const QString& p, const QImage& image, const QByteArray& icc) {
      WritePsd(p, image,
               {.depth = depth, .mode = mode, .rle = true, .alpha = alpha, .straight = straight, .iccProfile = icc});
    };
  };
  const std::pair<const Kind*, std::vector<Written>> table[] = {
      {&proPhoto,
       {{"jpg", jpeg(JpegColor::Rgb), 2},
        {"png", png({}), 1},
        {"16-bit png", png({.depth = 16}), 1},
        {"16-bit lzw tif", tiff({.compression = C::Lzw, .bits = 16}), 1},
        {"tiled tif in planes", tiff({.tiled = true, .separatePlanes = true}), 1},
        {"psd", psd(PsdMode::Rgb, 8, false), 1},
        {"ImageMagick's psd with alpha, stored straight", psd(PsdMode::Rgb, 8, true, true), 1}}},
      {&printer,
       {{"Adobe's inverted jpg", jpeg(JpegColor::Cmyk), 3},
        {"inverted jpg without Adobe's marker", jpeg(JpegColor::Cmyk, false), 3},
        {"jpeg-compressed tif", tiff({.compression = C::Jpeg, .colour = TiffColour::Cmyk}), 3},
        {"lzw tif", tiff({.compression = C::Lzw, .colour = TiffColour::Cmyk}), 2},
        {"16-bit tif in planes", tiff({.colour = TiffColour::Cmyk, .bits = 16, .separatePlanes = true}), 1},
        {"tif with alpha", tiff({.colour = TiffColour::Cmyk, .alpha = true}), 2},
        {"tiled 16-bit tif with premultiplied alpha",
         tiff({.colour = TiffColour::Cmyk, .bits = 16, .alpha = true, .associated = true, .tiled = true}), 1},
        {"psd", psd(PsdMode::Cmyk, 8, false), 2},
        {"16-bit psd with alpha", psd(PsdMode::Cmyk, 16, true), 2},
        {"ImageMagick's psd with alpha, stored straight", psd(PsdMode::Cmyk, 8, true, true), 2}}},
      {&grey,
       {{"jpg", jpeg(JpegColor::Gray), 2},
        {"png", png({.colour = PngColour::Grey}), 1},
        {"16-bit png with alpha", png({.colour = PngColour::GreyAlpha, .depth = 16}), 1},
        {"16-bit tif", tiff({.colour = TiffColour::Grey, .bits = 16}), 1},
        {"psd", psd(PsdMode::Gray, 8, false), 1}}},
      {&flat, {{"jpg", jpeg(JpegColor::Rgb), 2}, {"png", png({}), 1}}},
      {&xyb, {{"jpg", jpeg(JpegColor::Rgb), 2}, {"png", png({}), 1}, {"16-bit tif", tiff({.bits = 16}), 1}}},
  };
  for (const auto& [kind, files] : table) {
    Quadrants expected;
    QRgb* corner[] = {&expected.topLeft, &expected.topRight, &expected.bottomLeft, &expected.bottomRight};
    const QRgb colours[] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    for (int i = 0; i < 4; ++i) *corner[i] = SrgbOf(kind->profile, kind->model, kind->stored(colours[i]));
    for (const Written& file : files) {
      SCOPED_TRACE(testing::Message() << kind->name << " " << file.name);
      const QString tagged = dir.qpath() + "/tagged", plain = dir.qpath() + "/plain";
      file.write(tagged, picture, kind->profile);
      file.write(plain, picture, QByteArray());
      const ImageReadResult withProfile = ReadImage(tagged), without = ReadImage(plain);
      ASSERT_TRUE(withProfile.ok()) << withProfile.error.toStdString();
      ASSERT_TRUE(without.ok()) << without.error.toStdString();
      const Quadrants read = QuadrantsOf(withProfile.picture->Image());
      EXPECT_TRUE(QuadrantsNear(withProfile.picture->Image(), expected, file.tolerance))
          << "top left " << Hex(read.topLeft) << " for " << Hex(expected.topLeft) << ", top right " << Hex(read.topRight)
          << " for " << Hex(expected.topRight) << ", bottom right " << Hex(read.bottomRight) << " for "
          << Hex(expected.bottomRight);
      // The profile changes what is read: the case has teeth.
      EXPECT_FALSE(QuadrantsNear(without.picture->Image(), expected, 6));
      // Alpha goes through the conversion as it is.
      EXPECT_EQ(withProfile.picture->HasMask(), std::string(file.name).find("alpha") != std::string::npos);
      EXPECT_EQ(withProfile.picture->HasMask(), without.picture->HasMask());
      if (without.picture->HasMask()) {
        EXPECT_EQ(LargestChannelDifference(withProfile.picture->Mask(false)->Image(), without.picture->Mask(false)->Image()), 0);
        EXPECT_NEAR(Picture::AlphaOfMaskPixel(withProfile.picture->Mask(false)->Image().pixel(48, 36)), 200, 1);
      }
    }
  }
}

// 8-bit CMYK goes through a table of Little CMS's own conversion, which follows a printer's
// coarse table (5 points an ink, as Ghostscript's) only where it interpolates as Little CMS
// interpolates its own: every ink of a dense sample of the cube comes out as Little CMS's own 8-bit
// transform gives it, within a level, plain and inverted.
TEST(ImageColour, EightBitInkComesOutAsLittleCmsConvertsIt) {
  std::vector<uint8_t> inks;
  for (int c = 0; c < 256; c += 15)
    for (int m = 0; m < 256; m += 15)
      for (int y = 0; y < 256; y += 15)
        for (int k = 0; k < 256; k += 15) inks.insert(inks.end(), {uint8_t(c), uint8_t(m), uint8_t(y), uint8_t(k)});
  const int pixels = int(inks.size() / 4);
  for (const auto& [name, profile] : {std::pair{"coarse", PostScriptCmykProfile()}, std::pair{"printer", PrinterCmykProfile()}})
    for (bool inverted : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (inverted ? ", inverted" : ""));
      const RowColour ours = RowColour::OfProfile(profile, {ColourModel::Cmyk, 8, inverted, false});
      ASSERT_TRUE(ours.Converts());
      std::vector<QRgb> read(size_t(pixels), 0);
      ours.Convert(inks.data(), reinterpret_cast<uchar*>(read.data()), pixels);
      const std::vector<QRgb> expected = SrgbOfInkByLittleCms(profile, inks, inverted);
      int worst = 0;
      size_t worstAt = 0;
      for (size_t i = 0; i < expected.size(); ++i) {
        const int d = std::max({std::abs(qRed(read[i]) - qRed(expected[i])), std::abs(qGreen(read[i]) - qGreen(expected[i])),
                                std::abs(qBlue(read[i]) - qBlue(expected[i]))});
        if (d > worst) worst = d, worstAt = i;
      }
      EXPECT_LE(worst, 1) << "ink " << int(inks[4 * worstAt]) << " " << int(inks[4 * worstAt + 1]) << " "
                          << int(inks[4 * worstAt + 2]) << " " << int(inks[4 * worstAt + 3]) << ": " << Hex(read[worstAt])
                          << " for " << Hex(expected[worstAt]);
    }
}

TEST(ImageColour, AProfileThatCannotBeUsedCountsAsNoneInEveryFormat) {
  TempDir dir;
  const QImage picture = QuadrantImage(32, 24);
  using WriteProfiled = std::function<void(const QString&, const QByteArray& profile)>;
  const std::pair<const char*, WriteProfiled> formats[] = {
      {"jpg", [&](const QString& p, const QByteArray& icc) { WriteJpeg(p, picture, {.quality = 100, .iccProfile = icc}); }},
      {"png", [&](const QString& p, const QByteArray& icc) { WritePngFile(p, picture, {.iccProfile = icc}); }},
      {"tif", [&](const QString& p, const QByteArray& icc) { WriteTiffFile(p, picture, {.iccProfile = icc}); }},
      {"psd", [&](const QString& p, const QByteArray& icc) { WritePsd(p, picture, {.iccProfile = icc}); }},
  };
  QByteArray abstract = ProPhotoProfile();
  abstract.replace(12, 4, "abst");  // a class that describes no device
  struct Unusable {
    const char* what;
    QByteArray profile;
    bool libpngWritesIt;  // libpng itself takes no profile of the wrong kind, class or length
  };
  const Unusable unusable[] = {
      {"curv gamma of 0", RgbProfileWithCurves(CurvGamma(0)), true},
      {"falling curv points", RgbProfileWithCurves(CurvPoints({0, 50000, 20000, 65535})), true},
      {"para of zeros", RgbProfileWithCurves(ParaCurve(3, {0, 0, 0, 0, 0})), true},
      {"para of huge parameters", RgbProfileWithCurves(ParaCurve(3, {30000, 30000, 30000, 30000, 0.5})), true},
      {"para gamma of 30000", RgbProfileWithCurves(ParaCurve(0, {30000})), true},
      {"a table of one colour", OneColourTableProfile(), true},
      {"a CMYK profile on RGB data", PrinterCmykProfile(), false},
      {"a grey profile on RGB data", GreyProfile(1.0), false},
      {"an abstract profile", abstract, false},
      {"cut short", ProPhotoProfile().left(300), false},
      {"not a profile", QByteArray(400, 'x'), false},
  };
  for (const auto& [extension, write] : formats) {
    const QString plain = dir.qpath() + "/plain." + extension;
    write(plain, QByteArray());
    const ImageReadResult untagged = ReadImage(plain);
    ASSERT_TRUE(untagged.ok());
    for (const auto& [what, profile, libpngWritesIt] : unusable) {
      if (!libpngWritesIt && QLatin1String(extension) == QLatin1String("png")) continue;
      SCOPED_TRACE(testing::Message() << extension << ": " << what);
      const QString path = dir.qpath() + "/unusable." + extension;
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
  // The profile itself is judged, not sRGB's gamut: ProPhoto's primaries lie outside it, and every
  // ramp of one primary still rises.
  EXPECT_TRUE(RowColour::OfProfile(ProPhotoProfile(), {ColourModel::Rgb, 8}).Converts());
  EXPECT_TRUE(RowColour::OfProfile(PrinterCmykProfile(), {ColourModel::Cmyk, 8}).Converts());
  EXPECT_FALSE(RowColour::OfProfile(ProPhotoProfile(), {ColourModel::Cmyk, 8}).Converts());
  // sRGB's own profile converts nothing.
  EXPECT_FALSE(RowColour::OfProfile(QColorSpace(QColorSpace::SRgb).iccProfile(), {ColourModel::Rgb, 16}).Converts());
}

// An 8-bit RGB conversion within a level of Little CMS's own 8-bit transform of the profile
// (relative colorimetric, black point compensation), over the whole cube: a matrix-and-curves
// profile's through its quicker sum of curves, a table's through Little CMS.
TEST(ImageColour, EightBitRgbConvertsAsLittleCmsDoes) {
  const std::pair<const char*, QByteArray> profiles[] = {
      {"ProPhoto", ProPhotoProfile()}, {"Adobe RGB", AdobeRgbProfile()}, {"a table", SaturatingTableProfile()}};
  std::vector<QRgb> cube;
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 5) cube.push_back(qRgba(r, g, b, (r + g + b) % 256));
  for (const auto& [name, profile] : profiles) {
    SCOPED_TRACE(name);
    const RowColour conversion = RowColour::OfProfile(profile, {ColourModel::Rgb, 8});
    ASSERT_TRUE(conversion.Converts());
    std::vector<QRgb> ours = cube, theirs(cube.size());
    conversion.Apply(reinterpret_cast<uchar*>(ours.data()), int(ours.size()));
    const colour::Context context;
    const colour::Context::Profile from = context.Open(profile), srgb(cmsCreate_sRGBProfileTHR(context.get()));
    const cmsUInt32Number bgra = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
    const colour::Context::Transform transform(cmsCreateTransformTHR(
        context.get(), from.get(), bgra, srgb.get(), bgra, INTENT_RELATIVE_COLORIMETRIC,
        cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA));
    ASSERT_TRUE(transform);
    cmsDoTransform(transform.get(), cube.data(), theirs.data(), cmsUInt32Number(cube.size()));
    int largest = 0;
    for (size_t i = 0; i < cube.size(); ++i) {
      largest = std::max({largest, std::abs(qRed(ours[i]) - qRed(theirs[i])), std::abs(qGreen(ours[i]) - qGreen(theirs[i])),
                          std::abs(qBlue(ours[i]) - qBlue(theirs[i]))});
      ASSERT_EQ(qAlpha(ours[i]), qAlpha(cube[i]));
    }
    EXPECT_LE(largest, 1);
  }
}

// Little CMS allocates what a profile's tables declare before it reads them: within a context's
// budget, a profile whose tables need more counts as none, and nothing beyond the budget is held.
TEST(ImageColour, ProfilesAreReadWithinAMemoryBudget) {
  const QByteArray printer = PrinterCmykProfile();
  for (const auto& [budget, readable] : {std::pair{int64_t(64) << 20, true}, std::pair{int64_t(40) << 10, false}}) {
    SCOPED_TRACE(budget);
    colour::Context context(budget);
    const colour::Context::Profile profile = context.Open(printer);
    const colour::Context::Profile srgb(cmsCreate_sRGBProfileTHR(context.get()));
    const colour::Context::Transform transform(
        profile && srgb ? cmsCreateTransformTHR(context.get(), profile.get(), TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                                INTENT_RELATIVE_COLORIMETRIC, 0)
                        : nullptr);
    EXPECT_EQ(transform != nullptr, readable);
    EXPECT_LE(context.HeldBytes(), budget);
  }
}

// Readers meeting a profile no conversion is kept for, together: one makes its conversion, the
// others wait for it and share it. Where that making fails, its reader is told and the others
// make it themselves, one of them, the rest waiting again.
TEST(ImageColour, ReadersMeetingANewProfileTogetherMakeItsConversionOnce) {
  constexpr int kReaders = 6;
  for (bool firstFails : {false, true}) {
    SCOPED_TRACE(firstFails ? "the first making fails" : "the making succeeds");
    // A gamma no other test uses: a profile met for the first time.
    const QByteArray profile = GreyProfile(firstFails ? 1.2345 : 1.3456);
    std::mutex mutex;
    std::condition_variable changed;
    int made = 0, awaiting = 0;
    // The first making goes on once every other reader waits for it; with the fix undone, each
    // reader makes its own, and the count shows it.
    SetConversionHooks(
        [&] {
          std::unique_lock<std::mutex> lock(mutex);
          const bool first = made++ == 0;
          changed.notify_all();
          if (!first) return;
          changed.wait(lock, [&] { return made + awaiting >= kReaders; });
          if (firstFails) throw std::bad_alloc();
        },
        [&] {
          std::lock_guard<std::mutex> lock(mutex);
          ++awaiting;
          changed.notify_all();
        });
    std::vector<int> outcome(kReaders);  // 1 converts, 0 converts nothing, -1 threw
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
      readers.emplace_back([&, i] {
        try {
          outcome[size_t(i)] = RowColour::OfProfile(profile, {ColourModel::Grey, 8, false, false}).Converts() ? 1 : 0;
        } catch (const std::bad_alloc&) {
          outcome[size_t(i)] = -1;
        }
      });
    for (std::thread& reader : readers) reader.join();
    SetConversionHooks(nullptr, nullptr);
    EXPECT_EQ(made, firstFails ? 2 : 1);
    EXPECT_EQ(std::count(outcome.begin(), outcome.end(), -1), firstFails ? 1 : 0);
    EXPECT_EQ(std::count(outcome.begin(), outcome.end(), 1), firstFails ? kReaders - 1 : kReaders);
  }
}
