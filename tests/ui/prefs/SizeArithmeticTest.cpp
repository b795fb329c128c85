// The arithmetic of the size boxes as plain functions: the 4:3 coupling texts, the common-size
// tables and the row a menu follows its fields to, the crop detail's label and preview square.
#include "ui/prefs/CommonSizes.h"
#include "ui/prefs/editors/CropPreview.h"
#include "ui/prefs/editors/SizeCoupling.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

struct RowCase {
  const char* width;
  const char* height;
  int row;
};

struct CoupleCase {
  const char* typed;
  const char* other;
};

struct SquareCase {
  int sampleWidth, sampleHeight, detail;
  QRect square;
};

}  // namespace

TEST(SizeCoupling, AMenuFollowsToTheRowListingBothTextsWholeElseToThePrompt) {
  const QStringList widths = CommonSizeWidthTexts();
  const QStringList heights = CommonSizeHeightTexts();
  const RowCase cases[] = {
      {"640", "480", 11},  {"100", "75", 1},   {"1800", "1350", 28}, {"1500", "1124", 25}, {"1500", "1125", 0},
      {"800", "500", 0},   {"0640", "480", 0}, {"640 ", "480", 0},   {"0", "0", 0},        {"", "", 0},
      {"480", "640", 0},   {"640", "360", 0},
  };
  for (const RowCase& c : cases)
    EXPECT_EQ(FollowUpRow(c.width, c.height, widths, heights), c.row) << c.width << " x " << c.height;
  // Tables not filled yet: no row matches.
  EXPECT_EQ(FollowUpRow("640", "480", {}, {}), 0);
}

TEST(SizeCoupling, TheTablesHoldTheMenusRowsAsText) {
  const QStringList widths = CommonSizeWidthTexts();
  const QStringList heights = CommonSizeHeightTexts();
  const QStringList rows = CommonSizeRows();
  ASSERT_EQ(widths.size(), 29);
  ASSERT_EQ(heights.size(), 29);
  EXPECT_EQ(widths[0], "0");
  EXPECT_EQ(heights[0], "0");
  EXPECT_EQ(widths[25], "1500");
  EXPECT_EQ(heights[25], "1124");
  for (int i = 1; i < 29; ++i) EXPECT_EQ(rows[i], widths[i] + " x " + heights[i]) << i;
  // No width and no height is listed twice, so the first match is the only one.
  EXPECT_EQ(std::set<QString>(widths.begin(), widths.end()).size(), 29u);
  EXPECT_EQ(std::set<QString>(heights.begin(), heights.end()).size(), 29u);
}

TEST(SizeCoupling, CoupledTextsAreWholeDigitsOrTheShortestTextThatReadsBack) {
  const CoupleCase heights[] = {{"640", "480"},   {"1500", "1125"}, {"1001", "750.75"}, {"", "0"},
                                {"100", "75"},    {"1", "0.75"},    {"99999999", "74999999.25"}};
  for (const CoupleCase& c : heights) EXPECT_EQ(CoupledHeightText(c.typed), c.other) << "width " << c.typed;
  const CoupleCase widths[] = {{"480", "640"}, {"75", "100"}, {"1124", "1498.6666666666667"}, {"", "0"},
                               {"99999999", "133333332"}};
  for (const CoupleCase& c : widths) EXPECT_EQ(CoupledWidthText(c.typed), c.other) << "height " << c.typed;
  // Never an exponent, whatever the size.
  EXPECT_EQ(SizeText(1e20), "100000000000000000000");
  EXPECT_EQ(SizeText(-0.75), "-0.75");
}

TEST(CropPreview, TheLabelReadsClosestAtZeroElseThePercentage) {
  EXPECT_EQ(CropDetailLabel(0), "Closest");
  EXPECT_EQ(CropDetailLabel(1), "1 %");
  EXPECT_EQ(CropDetailLabel(50), "50 %");
  EXPECT_EQ(CropDetailLabel(100), "100 %");
}

TEST(CropPreview, TheSquareRunsFrom100PixelsToTheWholeSampleCentred) {
  const SquareCase cases[] = {
      // The shipped 320 x 320 sample: side 100 + 2.2 x detail.
      {320, 320, 0, {110, 110, 100, 100}},
      {320, 320, 25, {82, 82, 155, 155}},
      {320, 320, 50, {55, 55, 210, 210}},
      {320, 320, 75, {27, 27, 265, 265}},
      {320, 320, 100, {0, 0, 320, 320}},
      {300, 300, 50, {50, 50, 200, 200}},
      {400, 400, 75, {37, 37, 325, 325}},
      // A sample below 100 pixels: the square reaches beyond it at detail 0.
      {80, 80, 0, {-10, -10, 100, 100}},
  };
  for (const SquareCase& c : cases)
    EXPECT_EQ(CropPreviewSquare(QSize(c.sampleWidth, c.sampleHeight), c.detail), c.square)
        << c.sampleWidth << " x " << c.sampleHeight << " at " << c.detail;
}

TEST(CropPreview, ThePreviewShowsTheSquareScaledAndABlankPictureWithoutASample) {
  // A 320 x 320 sample: blue, with a red 120 x 120 square in the middle, a little larger than the
  // closest crop's 100 x 100, so that the scaler's blending at the edges stays red.
  QImage image(320, 320, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 255));
  for (int y = 100; y < 220; ++y)
    for (int x = 100; x < 220; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  const PicturePtr sample = std::make_shared<Picture>(image);

  const auto pixel = [](const PicturePtr& p, int x, int y) { return QColor(p->Image().pixel(x, y)); };
  const PicturePtr closest = DrawCropPreview(sample, 0);
  ASSERT_TRUE(closest);
  EXPECT_EQ(closest->Width(), 64);
  EXPECT_EQ(closest->Height(), 64);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 63}, std::pair{32, 32}, std::pair{0, 63}})
    EXPECT_EQ(pixel(closest, x, y), QColor(255, 0, 0)) << x << "," << y;  // all of it the middle square
  const PicturePtr whole = DrawCropPreview(sample, 100);
  EXPECT_EQ(pixel(whole, 0, 0), QColor(0, 0, 255));    // the sample's edge
  EXPECT_EQ(pixel(whole, 32, 32), QColor(255, 0, 0));  // its middle
  EXPECT_EQ(pixel(whole, 8, 32), QColor(0, 0, 255));   // 40 sample pixels in: outside the red square

  const PicturePtr blank = DrawCropPreview(nullptr, 50);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->Width(), 64);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{40, 20}, std::pair{63, 63}})
    EXPECT_EQ(pixel(blank, x, y), QColor(Qt::white));
}
