// The quick-value dots beside the size, crop and watermark sliders: a press sets the slider to the
// dot's value (the slider's own handler does the rest), and the pointer resting on a dot grows it
// so that its value can be read, a watermark dot only while its watermark (and, for opacity, the
// opacity option) is on. Leaving always puts the dot back. The dots are one table (DotTable.h).
#include "platform/Exceptions.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/DotTable.h"

namespace {

const QuickDot& DotNamed(const char* name) {
  const QuickDot* dot = FindQuickDot(QString::fromLatin1(name));
  if (!dot) throw NilObjectException(std::string("no quick-value dot ") + name);
  return *dot;
}

void PressDot(PrefWinClass& window, const char* name) {
  const QuickDot& dot = DotNamed(name);
  window.Get<Slider>(QString::fromLatin1(dot.slider))->SetValue(dot.value);
}

void PlaceDot(PrefWinClass& window, const char* name, const QRect& bounds) {
  window.Get<BevelButton>(QString::fromLatin1(name))->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

void EnterDot(PrefWinClass& window, const char* name) {
  const QuickDot& dot = DotNamed(name);
  const bool grows = DotMayGrow(dot, [&window](const QString& box) { return window.Get<CheckBox>(box)->Value(); });
  if (grows) PlaceDot(window, name, dot.grown);
}

void ExitDot(PrefWinClass& window, const char* name) { PlaceDot(window, name, DotNamed(name).rest); }

}  // namespace

#define QUICK_VALUE_DOT(Dot)                                                     \
  void PrefWinClass::Dot##_Action() { PressDot(*this, #Dot); }                   \
  void PrefWinClass::Dot##_MouseEnter() { EnterDot(*this, #Dot); }               \
  void PrefWinClass::Dot##_MouseExit() { ExitDot(*this, #Dot); }

QUICK_VALUE_DOT(Proc25Button)
QUICK_VALUE_DOT(Proc31Button)
QUICK_VALUE_DOT(Proc50Button)
QUICK_VALUE_DOT(Proc60Button)
QUICK_VALUE_DOT(Proc75Button)
QUICK_VALUE_DOT(Proc80Button)
QUICK_VALUE_DOT(Crop25Button)
QUICK_VALUE_DOT(Crop50Button)
QUICK_VALUE_DOT(Crop75Button)
QUICK_VALUE_DOT(WMtxtSizeButton)
QUICK_VALUE_DOT(WMtxtOpaButton)
QUICK_VALUE_DOT(WMtxtXButton)
QUICK_VALUE_DOT(WMtxtYButton)
QUICK_VALUE_DOT(WMimgSizeButton)
QUICK_VALUE_DOT(WMimgOpaButton)
QUICK_VALUE_DOT(WMimgXButton)
QUICK_VALUE_DOT(WMimgYButton)

#undef QUICK_VALUE_DOT
