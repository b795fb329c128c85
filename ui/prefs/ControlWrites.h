#pragma once
// Writes into the preferences window's controls that run the control's handler also when the value
// stays: a check box or a slider runs its handler only on a real change, and a page switch, a
// value label or a preview must still follow the value written.
class CheckBox;
class Slider;

// Sets the box; when it holds that state already, runs its Action all the same.
void SetSwitch(CheckBox& box, bool on);
// Sets the slider (held within its range); when it stands there already, runs its ValueChanged all
// the same.
void SetSlider(Slider& slider, int value);
