// The quick-value dots: a press sets the slider to the dot's value (the slider's own handler does
// the rest), and the pointer resting on a dot grows it so that its value can be read, a watermark
// dot only while its watermark (and, for opacity, the opacity option) is on. Leaving always puts
// the dot back at its place in the form.
#include "ui/prefs/editors/QuickDots.h"

#include "platform/Exceptions.h"
#include "platform/gui/FormBinding.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/form/PrefWinForm.h"

namespace {

using W = PrefWinClass;
using G = DotGrowth;

// A row that stops early takes the defaults: growth up and to the left, and no check box needed.
// The row count must match kQuickDotCount: a missing row would still compile, but leave an entry
// of null member pointers that BindQuickDots dereferences.
const std::array<QuickDot, kQuickDotCount> kDots = {{
    {&W::Proc25Button, &W::PhotoSizeSlider, 25},
    {&W::Proc31Button, &W::PhotoSizeSlider, 31},
    {&W::Proc50Button, &W::PhotoSizeSlider, 50},
    {&W::Proc60Button, &W::PhotoSizeSlider, 60},
    {&W::Proc75Button, &W::PhotoSizeSlider, 75},
    {&W::Proc80Button, &W::PhotoSizeSlider, 80},
    {&W::Crop25Button, &W::CropFactorSlider, 25},
    {&W::Crop50Button, &W::CropFactorSlider, 50},
    {&W::Crop75Button, &W::CropFactorSlider, 75},
    {&W::JPEG30Button, &W::JPEGQualitySlider, 30},
    {&W::JPEG50Button, &W::JPEGQualitySlider, 50},
    {&W::JPEG60Button, &W::JPEGQualitySlider, 60},
    {&W::JPEG80Button, &W::JPEGQualitySlider, 80},
    {&W::ResolutionXButton, &W::ResolutionSlider, 72},
    {&W::WMtxtSizeButton, &W::WMtxtSizeSlider, 50, G::UpAndLeft, &W::WMtxtBox},
    {&W::WMtxtOpaButton, &W::WMtxtOpaSlider, 50, G::UpAndLeft, &W::WMtxtBox, &W::WMtxtOpaBox},
    {&W::WMtxtXButton, &W::WMtxtXSlider, 50, G::FurtherUp, &W::WMtxtBox},
    {&W::WMtxtYButton, &W::WMtxtYSlider, 50, G::FurtherLeft, &W::WMtxtBox},
    {&W::WMimgSizeButton, &W::WMimgSizeSlider, 50, G::UpAndLeft, &W::WMimgBox},
    {&W::WMimgOpaButton, &W::WMimgOpaSlider, 50, G::UpAndLeft, &W::WMimgBox, &W::WMimgOpaBox},
    {&W::WMimgXButton, &W::WMimgXSlider, 50, G::FurtherUp, &W::WMimgBox},
    {&W::WMimgYButton, &W::WMimgYSlider, 50, G::FurtherLeft, &W::WMimgBox},
}};

void Place(BevelButton& button, const QRect& bounds) {
  button.SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

}  // namespace

const std::array<QuickDot, kQuickDotCount>& QuickDots() { return kDots; }

// Looks the place up in the form table by the button's name instead of reading its current bounds,
// which may be the grown ones. A button without a form row throws.
QRect RestingPlace(const BevelButton& button) {
  const FormRow* row = PrefWinFormRow(button.Name());
  if (!row) throw NilObjectException("no form row for " + button.Name().toStdString());
  return QRect(row->left, row->top, row->width, row->height);
}

// A dot resting at (100, 50) grows to (94, 44), or to (94, 40) further up, where its lower edge
// stays at 56, or to (90, 44) further left. Each of these still covers the resting square, so
// growing does not move the dot out from under the pointer.
QRect GrownPlace(const QuickDot& dot, const QRect& resting) {
  const int up = dot.growth == DotGrowth::FurtherUp ? 10 : 6;
  const int left = dot.growth == DotGrowth::FurtherLeft ? 10 : 6;
  return QRect(resting.left() - left, resting.top() - up, 17, 16);
}

// Without a watermark box the opacity box is not looked at, so a row that names an opacity box
// must name its watermark box too.
bool DotMayGrow(const QuickDot& dot, const PrefWinClass& window) {
  if (!dot.watermarkBox) return true;
  if (!(window.*dot.watermarkBox)->Value()) return false;
  return !dot.opacityBox || (window.*dot.opacityBox)->Value();
}

// The window's buttons must exist before this runs. The handlers keep references to the window and
// to the table entry, so the loop variable has to stay a reference into the static table; a copy
// would be gone by the time a handler runs.
void BindQuickDots(PrefWinClass& window) {
  for (const QuickDot& dot : kDots) {
    BevelButton& button = *(window.*dot.button);
    const std::string name = button.Name().toStdString();
    FormBinding::Handler(button.Action, (name + "_Action").c_str(), [&window, &dot] { window.QuickDot_Action(dot); });
    FormBinding::Handler(button.MouseEnter, (name + "_MouseEnter").c_str(),
                         [&window, &dot] { window.QuickDot_MouseEnter(dot); });
    FormBinding::Handler(button.MouseExit, (name + "_MouseExit").c_str(),
                         [&window, &dot] { window.QuickDot_MouseExit(dot); });
  }
}

// The check boxes limit only the growing: a press sets the slider even while they are off.
void PrefWinClass::QuickDot_Action(const QuickDot& dot) { (this->*dot.slider)->SetValue(dot.value); }

// Starts from the form's place each time, so entering twice without leaving does not shift the dot
// further.
void PrefWinClass::QuickDot_MouseEnter(const QuickDot& dot) {
  BevelButton& button = *(this->*dot.button);
  if (DotMayGrow(dot, *this)) Place(button, GrownPlace(dot, RestingPlace(button)));
}

// Asks no check box, since one may have been switched off while the dot stood grown.
void PrefWinClass::QuickDot_MouseExit(const QuickDot& dot) {
  BevelButton& button = *(this->*dot.button);
  Place(button, RestingPlace(button));
}
