/*
 * Backs the StoredMode template's number lookups, so its header needs no Text.h.
 */
#include "settings/SettingModes.h"

#include "platform/text/Text.h"

namespace storedmode {

double Number(const QString& text) { return Val(text); }
double WholeNumber(const QString& text) { return ValInt(text); }

}  // namespace storedmode
