#include "ui/prefs/editors/DotTable.h"

namespace {

// Rest: 6 x 6 at the dot's place in the form. Grown: 17 x 16, most dots 6 pixels up and to the
// left; the X dots 10 up, so that their lower edge stays above their horizontal slider, and the Y
// dots 10 to the left, so that their right edge stays clear of their vertical slider.
const std::array<QuickDot, kQuickDotCount> kDots = {{
    {"Proc25Button", "PhotoSizeSlider", 25, {244, 180, 6, 6}, {238, 174, 17, 16}, nullptr, nullptr},
    {"Proc31Button", "PhotoSizeSlider", 31, {257, 180, 6, 6}, {251, 174, 17, 16}, nullptr, nullptr},
    {"Proc50Button", "PhotoSizeSlider", 50, {297, 180, 6, 6}, {291, 174, 17, 16}, nullptr, nullptr},
    {"Proc60Button", "PhotoSizeSlider", 60, {319, 180, 6, 6}, {313, 174, 17, 16}, nullptr, nullptr},
    {"Proc75Button", "PhotoSizeSlider", 75, {351, 180, 6, 6}, {345, 174, 17, 16}, nullptr, nullptr},
    {"Proc80Button", "PhotoSizeSlider", 80, {362, 180, 6, 6}, {356, 174, 17, 16}, nullptr, nullptr},
    {"Crop25Button", "CropFactorSlider", 25, {239, 206, 6, 6}, {233, 200, 17, 16}, nullptr, nullptr},
    {"Crop50Button", "CropFactorSlider", 50, {280, 206, 6, 6}, {274, 200, 17, 16}, nullptr, nullptr},
    {"Crop75Button", "CropFactorSlider", 75, {320, 206, 6, 6}, {314, 200, 17, 16}, nullptr, nullptr},
    {"WMtxtSizeButton", "WMtxtSizeSlider", 50, {209, 169, 6, 6}, {203, 163, 17, 16}, "WMtxtBox", nullptr},
    {"WMtxtOpaButton", "WMtxtOpaSlider", 50, {214, 212, 6, 6}, {208, 206, 17, 16}, "WMtxtBox", "WMtxtOpaBox"},
    {"WMtxtXButton", "WMtxtXSlider", 50, {453, 215, 6, 6}, {447, 205, 17, 16}, "WMtxtBox", nullptr},
    {"WMtxtYButton", "WMtxtYSlider", 50, {506, 163, 6, 6}, {496, 157, 17, 16}, "WMtxtBox", nullptr},
    {"WMimgSizeButton", "WMimgSizeSlider", 50, {213, 169, 6, 6}, {207, 163, 17, 16}, "WMimgBox", nullptr},
    {"WMimgOpaButton", "WMimgOpaSlider", 50, {214, 212, 6, 6}, {208, 206, 17, 16}, "WMimgBox", "WMimgOpaBox"},
    {"WMimgXButton", "WMimgXSlider", 50, {453, 215, 6, 6}, {447, 205, 17, 16}, "WMimgBox", nullptr},
    {"WMimgYButton", "WMimgYSlider", 50, {506, 163, 6, 6}, {496, 157, 17, 16}, "WMimgBox", nullptr},
}};

}  // namespace

const std::array<QuickDot, kQuickDotCount>& QuickDots() { return kDots; }

const QuickDot* FindQuickDot(const QString& name) {
  for (const QuickDot& dot : kDots)
    if (name == QLatin1String(dot.dot)) return &dot;
  return nullptr;
}

bool DotMayGrow(const QuickDot& dot, const std::function<bool(const QString& box)>& isOn) {
  if (!dot.watermarkBox) return true;
  if (!isOn(QString::fromLatin1(dot.watermarkBox))) return false;
  return !dot.opacityBox || isOn(QString::fromLatin1(dot.opacityBox));
}
