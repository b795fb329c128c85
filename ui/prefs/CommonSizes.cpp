/*
 * Holds the size table and builds the menu rows from it, so that rows and entries stay in step.
 */
#include "ui/prefs/CommonSizes.h"

const std::array<CommonSize, kCommonSizeCount>& CommonSizes() {
  // The order is the menu's order: a size put in between shifts the rows after it.
  static constexpr std::array<CommonSize, kCommonSizeCount> kSizes = {{
      {0, 0},       {100, 75},    {128, 96},    {160, 120},   {320, 240},   {400, 300},
      {420, 315},   {480, 360},   {500, 375},   {560, 420},   {600, 450},   {640, 480},
      {700, 525},   {720, 540},   {800, 600},   {960, 720},   {1000, 750},  {1024, 768},
      {1152, 864},  {1200, 900},  {1280, 960},  {1300, 975},  {1344, 1008}, {1400, 1050},
      {1440, 1080}, {1500, 1124}, {1600, 1200}, {1700, 1275}, {1800, 1350},
  }};
  return kSizes;
}

QStringList CommonSizeRows() {
  QStringList rows{QStringLiteral("Select ...")};
  // Entry 0 is skipped because the prompt already fills row 0.
  for (size_t i = 1; i < CommonSizes().size(); ++i)
    rows << QStringLiteral("%1 x %2").arg(CommonSizes()[i].width).arg(CommonSizes()[i].height);
  return rows;
}
