#pragma once
// What the form builder knows of each control kind: its name, the attributes it uses, how to make
// one and how to apply a row's kind-specific values to it.
#include "platform/gui/FormRow.h"

#include <memory>

class RectControl;
class Window;

struct FormKind {
  ControlKind kind;
  const char* name;
  FormAttrs uses;
  std::unique_ptr<RectControl> (*make)(Window& window, const FormRow& row);
  void (*apply)(Window& window, RectControl& control, const FormRow& row);
};

const FormKind& FormKindOf(ControlKind kind);
