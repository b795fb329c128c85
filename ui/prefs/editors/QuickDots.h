#pragma once
// The twenty-two quick-value dots beside the preferences window's sliders, as one table: the
// slider a dot sets and to what, which way it grows while the pointer rests on it (6 x 6 at its
// place in the form, 17 x 16 grown, so that its value can be read), and which check boxes must be
// on for it to grow. The table binds every dot to the window's three dot handlers.
#include <QRect>
#include <array>

class BevelButton;
class CheckBox;
class PrefWinClass;
class Slider;

// Where a grown dot's corner stands: most dots 6 pixels up and to the left; the watermark X dots 10
// up, so that their lower edge stays above their horizontal slider, and the Y dots 10 to the left,
// so that their right edge stays clear of their vertical slider.
enum class DotGrowth { UpAndLeft, FurtherUp, FurtherLeft };

struct QuickDot {
  BevelButton* PrefWinClass::*button;
  Slider* PrefWinClass::*slider;
  int value;
  DotGrowth growth = DotGrowth::UpAndLeft;
  // The check boxes that must be on for the dot to grow; none: it always grows. The opacity box
  // counts only together with its watermark switch.
  CheckBox* PrefWinClass::*watermarkBox = nullptr;
  CheckBox* PrefWinClass::*opacityBox = nullptr;
};

inline constexpr int kQuickDotCount = 22;
const std::array<QuickDot, kQuickDotCount>& QuickDots();

// The dot's place in the form, and where it stands grown.
QRect RestingPlace(const BevelButton& button);
QRect GrownPlace(const QuickDot& dot, const QRect& resting);
// Whether the dot grows with the window's check boxes as they are. The opacity box is asked only
// while the watermark switch is on.
bool DotMayGrow(const QuickDot& dot, const PrefWinClass& window);

// Binds each dot's press, entering and leaving to PrefWin.QuickDot_Action, _MouseEnter, _MouseExit.
void BindQuickDots(PrefWinClass& window);
