/*
 * Runs the size calculation over tables of settings and source sizes, and checks the computed
 * sides, their labels, the crop window and the limits on a picture. Small builders start from a
 * mode string with 640 x 480 stored and set the fields that mode needs. The computed sides and the
 * picture size are checked apart, since the sides can be too large to draw while PictureSize stays
 * between 1 and kMaxPictureSide. The last test feeds computed sides back as the stored size of the
 * next image and compares the effect with what SizePassesOn predicts.
 */
#include "engine/TargetSize.h"
#include "ui/main/JobTexts.h"

#include <gtest/gtest.h>

using engine::ComputeCropWindow;
using engine::ComputeTargetSize;
using engine::SizeSettings;

namespace {

const char* kKeep = "<keep>";  // the label is left as it is

// One row: the input, the expected sides and the exact label texts. The sides are the computed
// ones, before PictureSize bounds them.
struct SizeCase {
  const char* name;
  SizeSettings settings;
  int sourceW, sourceH;
  int width, height;
  const char* widthLabel;
  const char* heightLabel;
};

// The label as the destination box shows it.
QString LabelOrKeep(const std::optional<engine::SizeLabel>& label, int percent) {
  // A missing label turns into the kKeep marker, so a row can demand "no label" through the same
  // text comparison as a real one.
  return label ? jobtexts::SizeLabelText(*label, percent) : QString(kKeep);
}

// 640 x 480 plays the size stored earlier. Modes that compute nothing hand it back, so a result of
// 640 x 480 in those rows means the stored size was kept.
SizeSettings Mode(const char* mode) {
  SizeSettings s;
  s.sizeMode = mode;
  s.width = 640;
  s.height = 480;
  return s;
}

SizeSettings Percent(int p) {
  auto s = Mode("0");
  s.percent = p;
  return s;
}
// Only the named side is used; the other follows the source's proportions. Rows pass 1 for the
// other side, so a calculation that used it would show. With no valid side, both stored values
// stay.
SizeSettings Fixed(const char* side, int w, int h) {
  auto s = Mode("2");
  s.fixedSide = side;
  s.width = w;
  s.height = h;
  return s;
}
// The value goes to whichever source side is longer: 800 on 1200 x 1600 gives height 800 and width
// 800 * 1200 / 1600 = 600.
SizeSettings Longest(int l) {
  auto s = Mode("4");
  s.longestSide = l;
  return s;
}
// The source's shape picks the pair, and a square counts as landscape. A side that is neither W
// nor H, in either case of letter, leaves the stored size for images of that shape only.
SizeSettings LandPort(const char* lside, int lvalue, const char* pside, int pvalue) {
  auto s = Mode("6");
  s.landscapeSide = lside;
  s.landscapeValue = lvalue;
  s.portraitSide = pside;
  s.portraitValue = pvalue;
  return s;
}
// The width and height are those of the finished picture. The factor affects only the crop window,
// so it never shows in the expected sides or labels.
SizeSettings Crop(int w, int h, int c) {
  auto s = Mode("5");
  s.width = w;
  s.height = h;
  s.cropFactor = c;
  return s;
}

}  // namespace

// Derived sides round to the nearest pixel: 333 of 1000 x 777 gives 777 * 333 / 1000 = 258.74, so
// 259, while a width of 640 gives 497.28, so 497.
TEST(TargetSize, SizeModes) {
  const SizeCase cases[] = {
      {"percent 31", Percent(31), 1000, 800, 310, 248, "310 (31%)", "248 (31%)"},
      {"percent 100", Percent(100), 1601, 901, 1601, 901, "1601 (100%)", "901 (100%)"},
      {"ratio keeps stored", Mode("1"), 1600, 900, 640, 480, "640", "480"},
      {"free keeps stored", Mode("3"), 300, 3000, 640, 480, "640", "480"},
      {"fixed W", Fixed("W", 640, 1), 1600, 900, 640, 360, "640 (Fixed)", "360 (calculated)"},
      {"fixed w (case)", Fixed("w", 640, 1), 1600, 900, 640, 360, "640 (Fixed)",
       "360 (calculated)"},
      {"fixed H", Fixed("H", 1, 480), 1200, 1600, 360, 480, "360 (calculated)", "480 (Fixed)"},
      {"fixed none", Fixed("", 640, 480), 1200, 1600, 640, 480, kKeep, kKeep},
      {"longest landscape", Longest(800), 1600, 1200, 800, 600, "800 (longest side)", "600"},
      {"longest portrait", Longest(800), 1200, 1600, 600, 800, "600", "800 (longest side)"},
      {"longest square", Longest(800), 1000, 1000, 800, 800, "800 (longest side)", "800"},
      {"landport landscape W", LandPort("W", 800, "H", 600), 1600, 1200, 800, 600,
       "800 (Landscape)", "600"},
      {"landport portrait H", LandPort("W", 800, "H", 600), 1200, 1600, 450, 600, "450",
       "600 (Portrait)"},
      {"landport square is landscape", LandPort("W", 800, "H", 600), 1000, 1000, 800, 800,
       "800 (Landscape)", "800"},
      {"landport landscape H", LandPort("H", 300, "W", 600), 1600, 1200, 400, 300, "400",
       "300 (Landscape)"},
      {"landport portrait W", LandPort("H", 300, "W", 600), 1200, 1600, 600, 800,
       "600 (Portrait)", "800"},
      {"landport unknown portrait side", LandPort("W", 800, "X", 600), 1200, 1600, 640, 480,
       kKeep, kKeep},
      {"crop", Crop(640, 480, 50), 1600, 1200, 640, 480, "640 cropped", "480 cropped"},
      // Sizes that do not divide exactly: rounded to the nearest pixel, halves up, never cut off.
      {"percent 50 of odd sides", Percent(50), 1001, 601, 501, 301, "501 (50%)", "301 (50%)"},
      {"percent 33 rounds down", Percent(33), 1001, 601, 330, 198, "330 (33%)", "198 (33%)"},
      {"longest 333 of 1000 x 777", Longest(333), 1000, 777, 333, 259, "333 (longest side)", "259"},
      {"longest 333 of 777 x 1000", Longest(333), 777, 1000, 259, 333, "259", "333 (longest side)"},
      {"fixed W 640 of 1000 x 777", Fixed("W", 640, 1), 1000, 777, 640, 497, "640 (Fixed)",
       "497 (calculated)"},
      {"fixed H 640 of 777 x 1000", Fixed("H", 1, 640), 777, 1000, 497, 640, "497 (calculated)",
       "640 (Fixed)"},
      {"landport W 500 of 1001 x 601", LandPort("W", 500, "H", 500), 1001, 601, 500, 300, "500 (Landscape)",
       "300"},
      {"crop of odd sides", Crop(300, 400, 50), 1000, 1001, 300, 400, "300 cropped", "400 cropped"},
  };
  for (const auto& c : cases) {
    auto r = ComputeTargetSize(c.settings, c.sourceW, c.sourceH);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(r.modeKnown);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(LabelOrKeep(r.widthLabel, r.percent), QString(c.widthLabel));
    EXPECT_EQ(LabelOrKeep(r.heightLabel, r.percent), QString(c.heightLabel));
    // The presence of a crop window is what marks a result as cropped, so it must appear in mode 5
    // and in no other.
    EXPECT_EQ(r.crop.has_value(), c.settings.sizeMode.Text() == "5");
  }
}

TEST(TargetSize, UnknownModeComputesAndShowsNothing) {
  // Modes are matched as exact text, not as numbers: "00" and " 0" are not the percentage mode
  // "0".
  for (const char* mode : {"7", "", "00", " 0", "-1"}) {
    auto r = ComputeTargetSize(Mode(mode), 1600, 1200);
    SCOPED_TRACE(mode);
    EXPECT_FALSE(r.modeKnown);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    EXPECT_FALSE(r.widthLabel || r.heightLabel);
    EXPECT_EQ(r.PictureSize(), QSize(640, 480));
  }
}

// The rows fit one rule: the longer side moves from the target's towards the source's by the
// factor in percent, and the shorter follows the target's proportions. For 640 x 480 in 1600 x
// 1200 at 50 that is 640 + 960 / 2 = 1120 wide, and a height just under 840 that is cut to 839. A
// source smaller than the target shrinks the window instead: 640 - 140 / 2 = 570.
TEST(TargetSize, CropWindows) {
  struct {
    int targetW, targetH, sourceW, sourceH, factor;
    int cw, ch;
  } cases[] = {
      {640, 480, 1600, 1200, 50, 1120, 839},   // 839.99997...: the float ratio falls short
      {640, 480, 1600, 1200, 0, 640, 479},
      {640, 480, 1600, 1200, 100, 1600, 1199},
      {480, 640, 1200, 1600, 50, 839, 1120},
      {500, 500, 1000, 1000, 50, 750, 750},
      {500, 500, 1200, 1600, 100, 1600, 1600},  // wider than the source
      {640, 480, 500, 400, 50, 570, 427},       // source smaller than the target
      {300, 400, 1000, 1001, 50, 525, 701},     // sides that do not divide exactly
  };
  for (const auto& c : cases) {
    auto w = ComputeCropWindow(QSize(c.targetW, c.targetH), c.sourceW, c.sourceH, c.factor);
    EXPECT_EQ(w.width, c.cw) << c.targetW << "x" << c.targetH << " c=" << c.factor;
    EXPECT_EQ(w.height, c.ch) << c.targetW << "x" << c.targetH << " c=" << c.factor;
  }
  auto r = ComputeTargetSize(Crop(640, 480, 50), 1600, 1200);
  ASSERT_TRUE(r.crop);
  EXPECT_EQ(r.crop->width, 1120);
  EXPECT_EQ(r.crop->height, 839);
}

// Settings a preset file can hold but no window produces: zero, negative and 30-digit sides.
TEST(TargetSize, DegenerateSettingsGiveAtLeastOnePixel) {
  const int32_t huge = 2147483647;  // what a 30-digit value reads as
  struct {
    const char* name;
    SizeSettings settings;
    int sourceW, sourceH;
  } cases[] = {
      {"percent 0", Percent(0), 1000, 800},
      {"percent tiny", Percent(1), 10, 10},
      {"percent negative", Percent(-50), 1000, 800},
      {"percent huge", Percent(huge), 100000, 100000},
      {"free 0x0", Fixed("", 0, 0), 100, 100},
      {"free huge", Fixed("", huge, huge), 100, 100},
      {"fixed W 0", Fixed("W", 0, 0), 1600, 900},
      {"fixed H huge", Fixed("H", 0, huge), 1600, 900},
      {"longest 0", Longest(0), 1600, 900},
      {"longest huge", Longest(huge), 1600, 900},
      {"longest negative", Longest(-800), 900, 1600},
      {"landport 0", LandPort("W", 0, "H", 0), 1600, 900},
      {"crop 0x0", Crop(0, 0, 50), 1600, 900},
      {"crop 0 high", Crop(640, 0, 50), 1600, 900},
      {"crop 0 wide", Crop(0, 480, 100), 1600, 900},
      {"crop huge factor", Crop(640, 480, huge), 1600, 900},
      {"crop negative factor", Crop(640, 480, -huge), 1600, 900},
      {"crop huge target", Crop(huge, huge, 50), 1600, 900},
      {"source 0x0", Percent(50), 0, 0},
  };
  // One percent of 10 is 0.1, which rounds to 0, and a source of 0 x 0 gives 0 at any percentage.
  // The picture must still have a pixel on each side.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = ComputeTargetSize(c.settings, c.sourceW, c.sourceH);
    const QSize picture = r.PictureSize();
    EXPECT_GE(picture.width(), 1);
    EXPECT_GE(picture.height(), 1);
    EXPECT_LE(picture.width(), engine::kMaxPictureSide);
    EXPECT_LE(picture.height(), engine::kMaxPictureSide);
    // Only the lower bound is checked, because a window may be larger than the source.
    if (r.crop) {
      EXPECT_GE(r.crop->width, 1);
      EXPECT_GE(r.crop->height, 1);
    }
  }
  // Products beyond 32 bits are formed exactly: 100000 x 100000 at 50% is 50000.
  auto big = ComputeTargetSize(Percent(50), 100000, 100000);
  EXPECT_EQ(big.width, 50000);
  EXPECT_EQ(big.PictureSize(), QSize(50000, 50000));
  // 100000 * 2147483647 / 100 is about 2.1 * 10^12, beyond an int32_t. The side stops at the
  // largest value instead of wrapping to a negative one, and PictureSize then lowers it to its own
  // maximum.
  auto huge100 = ComputeTargetSize(Percent(huge), 100000, 100000);
  EXPECT_EQ(huge100.width, huge);
  EXPECT_EQ(huge100.PictureSize(), QSize(engine::kMaxPictureSide, engine::kMaxPictureSide));
}

// An output size beyond what a JPEG is written with, or beyond the pixels a picture may have, is
// known before anything is drawn; the limits themselves pass.
TEST(TargetSize, APictureBeyondAJpegsSideOrAPicturesPixelsIsRefusedBySize) {
  using engine::PictureLimit;
  // The pixel limit lies between 16384 x 16384 = 268,435,456, which passes, and 16384 x 16385 =
  // 268,451,840, which does not. 65535 x 65535 breaks both limits and must be reported as
  // JpegSide, so the side is the one that takes precedence.
  const struct {
    QSize picture;
    std::optional<PictureLimit> limit;
  } cases[] = {
      {{1, 1}, std::nullopt},
      {{65500, 4096}, std::nullopt},  // 268,288,000 pixels
      {{4096, 65500}, std::nullopt},
      {{16384, 16384}, std::nullopt},
      {{65501, 1}, PictureLimit::JpegSide},
      {{1, 65501}, PictureLimit::JpegSide},
      {{65535, 65535}, PictureLimit::JpegSide},
      {{16384, 16385}, PictureLimit::Pixels},
      {{65500, 4099}, PictureLimit::Pixels},
      {{60000, 60000}, PictureLimit::Pixels},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::PictureSizeLimit(c.picture), c.limit) << c.picture.width() << " x " << c.picture.height();
}

// Whether one image's size can change the next image's, against what the size modes compute: for
// every pair of images before it, the next image's size differs by which came before exactly where
// SizePassesOn says so.
TEST(TargetSize, ASizePassesOnOnlyWhereTheNextImageKeepsTheSizeStored) {
  // With W 400 for landscapes and no valid side for portraits, a 1600 x 1200 image stores 400 x
  // 300 and a 3000 x 1000 one stores 400 x 133, and a portrait coming next keeps whichever it
  // finds. When both shapes keep the size, nothing ever changes it, so nothing is passed on.
  const struct {
    const char* name;
    SizeSettings settings;
    bool passesOn;
  } cases[] = {
      {"percentage", Percent(50), false},
      {"ratio 4:3", Mode("1"), false},
      {"fixed width", Fixed("W", 300, 0), false},
      {"fixed height", Fixed("H", 0, 300), false},
      {"fixed, no side", Fixed("X", 300, 200), false},
      {"free size", Mode("3"), false},
      {"longest side", Longest(500), false},
      {"crop", Crop(300, 200, 50), false},
      {"landscape and portrait", LandPort("W", 400, "H", 300), false},
      {"portraits keep the size", LandPort("W", 400, "X", 300), true},
      {"landscapes keep the size", LandPort("x", 400, "h", 300), true},
      {"both keep the size", LandPort("X", 400, "", 300), false},
      {"unknown mode", Mode("7"), false},
  };
  // Both shapes are needed: a size passed on shows only when an image that computes its size comes
  // before one that keeps it.
  const QSize sources[] = {{1600, 1200}, {1200, 1600}, {800, 800}, {3000, 1000}, {90, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::SizePassesOn(c.settings), c.passesOn);
    // The settings the next image starts from: the computed sides replace the stored ones, unless
    // the mode is unknown.
    auto storedAfter = [&](QSize source) {
      const engine::TargetSize size = ComputeTargetSize(c.settings, source.width(), source.height());
      SizeSettings next = c.settings;
      if (size.modeKnown) {
        next.width = size.width;
        next.height = size.height;
      }
      return next;
    };
    // Tries 125 triples, and a single difference settles it. A wrong "false" from SizePassesOn is
    // caught by any such triple, a wrong "true" by finding none.
    bool differs = false;
    for (QSize before : sources)
      for (QSize otherBefore : sources)
        for (QSize next : sources)
          differs = differs || ComputeTargetSize(storedAfter(before), next.width(), next.height()).PictureSize() !=
                                   ComputeTargetSize(storedAfter(otherBefore), next.width(), next.height()).PictureSize();
    EXPECT_EQ(differs, c.passesOn);
  }
}
