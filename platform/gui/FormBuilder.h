#pragma once
// Windows' forms as data: one FormRow per control, in the order of creation. FormBuilder checks
// every row (a name used once, a container built before it, only attributes its kind uses), then
// makes the controls, puts each into its container (group box, box, tab page), places it by its
// bounds in window coordinates and applies its stored values, all before any handler is bound, so
// building runs no handler. Tab stops follow the order of creation. The window then binds its
// declared members and handlers (FormBinding.h).
#include "platform/gui/Boxes.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ChoiceControls.h"
#include "platform/gui/FormRow.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextControls.h"

#include <stdexcept>
#include <string>
#include <vector>

class Window;

// A form that cannot be built as written: the message names the row and what is wrong with it.
class FormError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class FormBuilder {
public:
  // Builds every row into `window`, in order; raises FormError for a row that does not fit.
  static void Build(Window& window, const std::vector<FormRow>& rows);
  // The attributes a kind uses, and its name ("Slider").
  static FormAttrs AttributesOf(ControlKind kind);
  static const char* KindName(ControlKind kind);
};
