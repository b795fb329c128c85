// Where the main window opens and which preset row it takes, from the status file's texts.
#include "ui/main/StatusRestore.h"

#include <gtest/gtest.h>

using namespace statusrestore;

TEST(StatusRestore, RowAndPlaceFromTheStoredTexts) {
  const QList<QRect> screen{QRect(0, 0, 1280, 1024)};
  struct Case {
    QString row, left, top;
    int PreS, x, y;
  };
  const Case cases[] = {
      {"2", "100", "300", 2, 100, 300},
      {"0", "", "", 0, 340, 170},        // first run: no position
      {"-3", "100", "300", 0, 100, 300},  // a negative row counts as 0
      {"1", "100", "43", 1, 340, 170},    // too high up
      {"1", "100", "44", 1, 100, 44},     // 44 stays
      {"0", "-5", "300", 0, 340, 170},    // partly off the left edge
      {"0", "0", "44", 0, 0, 44},
      {"0", "5000", "300", 0, 340, 170},  // off every screen
      {"0", "1200", "1000", 0, 1200, 1000},  // a corner still on the screen
      {"abc", "340.5", "170", 0, 340, 170},
      {"2147483648", "2147483647", "2147483647", 2147483647, 340, 170},  // far beyond any screen
      {"0", "1e308", "-1e308", 0, 340, 170},
  };
  for (const Case& c : cases) {
    const RestoredState state = RestoreFromStatus({c.row, c.left, c.top, 6}, screen);
    EXPECT_EQ(state.PreS, c.PreS) << c.row.toStdString();
    EXPECT_EQ(state.left, c.x) << c.left.toStdString() << "," << c.top.toStdString();
    EXPECT_EQ(state.top, c.y) << c.left.toStdString() << "," << c.top.toStdString();
  }
}

TEST(StatusRestore, ASecondScreenKeepsAPlaceOnIt) {
  const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  const RestoredState state = RestoreFromStatus({"0", "2000", "400", 6}, screens);
  EXPECT_EQ(state.left, 2000);
  EXPECT_EQ(state.top, 400);
}

TEST(StatusRestore, TheCentredLeftAsStored) {
  EXPECT_EQ(CentredLeft(1280), 340);
  EXPECT_EQ(CentredLeftText(1280), "340");
  EXPECT_EQ(CentredLeftText(1281), "340.5");
  EXPECT_EQ(CentredLeft(1281), 340);
}

TEST(StatusRestore, TheRememberedPresetByNameElseByRow) {
  const QStringList rows{"Alpha", "Beta", "Default Set", "web"};
  struct Case {
    const char* what;
    QString name;
    int32_t stored, row;
  };
  const Case cases[] = {
      {"the name moved down a row", "Default Set", 1, 2},
      {"the name moved up", "Alpha", 3, 0},
      {"no name kept", "", 1, 1},
      {"a name no longer listed", "Gamma", 1, 1},
      {"names differ in letter case", "Web", 0, 0},
      {"a stored row beyond the list stays for the caller to repair", "", 9, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(RowOfRememberedPreset(rows, c.name, c.stored), c.row) << c.what;
}
