/*
 * Runs a control's handler by hand when the write changed nothing.
 */
#include "ui/prefs/ControlWrites.h"

#include "platform/gui/Buttons.h"
#include "platform/gui/ChoiceControls.h"

void SetSwitch(CheckBox& box, bool on) {
  if (box.Value() != on)
    box.SetValue(on);
  else if (box.Action)
    box.Action();
}

void SetSlider(Slider& slider, int value) {
  const int before = slider.Value();
  slider.SetValue(value);
  // Compared after the write, because a value beyond the range may leave the slider where it
  // stood.
  if (slider.Value() == before && slider.ValueChanged) slider.ValueChanged();
}
