#pragma once
// The common 4:3 sizes offered by the ratio 4:3 and crop boxes' size menus (ResMenu, CropResMenu).
// Entry i is menu row i; entry 0 (0 x 0) is the prompt row "Select ...".
#include <QStringList>
#include <array>

struct CommonSize {
  int width;
  int height;
};

inline constexpr int kCommonSizeCount = 29;

const std::array<CommonSize, kCommonSizeCount>& CommonSizes();
// The menu rows: "Select ...", then "100 x 75" .. "1800 x 1350".
QStringList CommonSizeRows();
