// The named modes read from their stored texts the three ways their readers read them, and are
// written back as the text they were read from.
#include "settings/SettingModes.h"

#include <gtest/gtest.h>

TEST(SettingModes, EachReadingOfAStoredText) {
  using M = SizeMode;
  // Named wants the exact digit. Numbered goes by the numeric value, with text that is no number
  // reading 0, but needs a whole number. Rounded rounds first: "0.4" has no numbered mode yet
  // rounds to 0, Percentage. "7" and "-1" lie outside the modes for each reading.
  const struct {
    const char* text;
    std::optional<M> named, numbered, rounded;
  } cases[] = {
      {"0", M::Percentage, M::Percentage, M::Percentage},
      {"4", M::LongestSide, M::LongestSide, M::LongestSide},
      {"6", M::LandscapePortrait, M::LandscapePortrait, M::LandscapePortrait},
      {"", std::nullopt, M::Percentage, M::Percentage},  // the empty text reads 0
      {"4.0", std::nullopt, M::LongestSide, M::LongestSide},
      {"04", std::nullopt, M::LongestSide, M::LongestSide},
      {"0.4", std::nullopt, std::nullopt, M::Percentage},
      {"7", std::nullopt, std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt, std::nullopt},
      {"x", std::nullopt, M::Percentage, M::Percentage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SizeModeSetting mode(c.text);
    EXPECT_EQ(mode.Named(), c.named);
    EXPECT_EQ(mode.Numbered(), c.numbered);
    EXPECT_EQ(mode.Rounded(), c.rounded);
    EXPECT_EQ(mode.Text(), c.text);  // kept as read
  }
}

TEST(SettingModes, AModeIsWrittenAsItsNumberAndMenuRowsAreTheModes) {
  EXPECT_EQ(SizeModeSetting(SizeMode::Crop).Text(), "5");
  EXPECT_EQ(RenameModeSetting(RenameMode::FindReplace).Text(), "4");
  EXPECT_TRUE(RenameModeSetting("0").Is(RenameMode::Numbered));
  // Is follows the strict reading, so the empty text is not mode 0 here.
  EXPECT_FALSE(RenameModeSetting("").Is(RenameMode::Numbered));
  // Rows 0 to 6 each have a mode, which allows the dereference; going to the mode and back must
  // return the same row.
  for (int row = 0; row < 7; ++row) EXPECT_EQ(SizeModeSetting::RowOf(*SizeModeSetting::OfRow(row)), row);
  // Rows past the end or below zero give no mode.
  EXPECT_EQ(SizeModeSetting::OfRow(7), std::nullopt);
  EXPECT_EQ(RenameModeSetting::OfRow(5), std::nullopt);
  EXPECT_EQ(RenameModeSetting::OfRow(-1), std::nullopt);
}
