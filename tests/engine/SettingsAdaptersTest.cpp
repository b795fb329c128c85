/*
 * Checks that the views taken from one settings record carry the right fields into size
 * computation, limit filtering and watermark placement, and that a computed size is written back
 * into that record.
 */
#include "engine/SettingsAdapters.h"

#include <gtest/gtest.h>

using namespace engine;

// Pairs of fields that are easy to swap get different values.
TEST(SettingsAdapters, FieldsReachTheirInputs) {
  CurrentSetting s;
  s.ResizeMenuIndex = "6";
  s.ZielFotoBreite = 640;
  s.ZielFotoHoehe = 480;
  s.LPL = "W";
  s.LPLvalue = 800;
  s.LPP = "H";
  s.LPPvalue = 600;
  s.LimitMenu = 4;
  s.LimitW = 1000;
  s.LimitH = 10;
  s.WMimgX = 2;
  s.WMimgY = 3;
  s.WMtxtX = 4;
  s.WMtxtY = 5;
  s.LimitDateC = "01012001";
  s.LimitDateM = "02022002";

  // The source is portrait, so LPP and LPPvalue apply: height 600, width 600 * 1200 / 1600 = 450.
  // Swapped with LPL, the width would be 800.
  auto size = ComputeTargetSize(SizeSettingsOf(s), 1200, 1600);
  EXPECT_EQ(QSize(size.width, size.height), QSize(450, 600));
  StoreTargetSize(s, size);
  EXPECT_EQ(s.ZielFotoBreite, 450);
  EXPECT_EQ(s.ZielFotoHoehe, 600);

  // 999 falls short of LimitW while 11 clears LimitH, so swapped limits would report the height
  // instead.
  auto limit = ApplyLimitFilter(LimitSettingsOf(s), 999, 11, {});
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->missedWidth, 1000);
  EXPECT_FALSE(limit->missedHeight);
  EXPECT_EQ(LimitSettingsOf(s).modificationLimit, "02022002");

  EXPECT_EQ(ImageWatermarkOf(s).x, 2);
  EXPECT_EQ(ImageWatermarkOf(s).y, 3);
  EXPECT_EQ(TextWatermarkOf(s).x, 4);
  EXPECT_EQ(TextWatermarkOf(s).y, 5);
}

TEST(SettingsAdapters, FactoryValuesNameAndSizeAnImage) {
  const CurrentSetting factory;
  auto name = MakeOutputName(NamingSettingsOf(factory), "beach.png");
  EXPECT_TRUE(name.outputName.endsWith(".jpg"));
  auto size = ComputeTargetSize(SizeSettingsOf(factory), 1600, 1200);
  EXPECT_TRUE(size.modeKnown);
  EXPECT_FALSE(ApplyLimitFilter(LimitSettingsOf(factory), 1600, 1200, {}));
}
