/*
 * Pairs declared controls with built ones by walking the window's control list in step with the
 * declarations; FinishMembers must come last, since it reports the first row left over.
 */
#include "platform/gui/FormBinding.h"

RectControl* FormBinding::Next(const char* name) {
  const std::vector<RectControl*>& built = window_.Controls();
  const QString wanted = QString::fromUtf8(name);
  if (next_ < built.size() && built[next_]->Name() == wanted) return built[next_++];
  // Tells a name the window lacks from one that exists but comes out of turn.
  if (!window_.Control(wanted)) throw FormError("the declared control '" + wanted.toStdString() + "' has no form row");
  throw FormError("the declared control '" + wanted.toStdString() + "' is not declared in the order the form builds it (expected '" +
                  (next_ < built.size() ? built[next_]->Name().toStdString() : std::string("nothing more")) + "')");
}

void FormBinding::FinishMembers() {
  const std::vector<RectControl*>& built = window_.Controls();
  if (next_ < built.size()) throw FormError("form row '" + built[next_]->Name().toStdString() + "' is not declared");
}
