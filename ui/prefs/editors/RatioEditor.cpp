// The ratio 4:3 box: while the user types into the width or the height field, the other field
// follows at 4:3, the common-size menu follows the pair, and the text is carried to the next mode.
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/SizeCoupling.h"
#include "ui/prefs/editors/SizeFieldLinks.h"

namespace {

// A ratio field changed, typed or set by code. Only a field that holds the focus (its flag raised)
// couples its partner; code that writes a field without the focus changes only that field.
void RatioFieldChanged(PrefWinClass& window, TextField& field, TextField& partner, bool hasFocus,
                       QString (*coupled)(const QString&), QString& carried) {
  if (window.ShownSizeMode() == SizeMode::Ratio4x3) {
    if (hasFocus && !WritingPartner(window)) WritePartner(window, partner, coupled(field.Text()));
    if (!window.TempStatusRM) FollowCommonSize(window, *window.FotoBreiteFeld, *window.FotoHoeheFeld, *window.ResMenu);
    carried = field.Text();
  }
  window.Refresh(true);
}

}  // namespace

void PrefWinClass::FotoBreiteFeld_TextChange() {
  RatioFieldChanged(*this, *FotoBreiteFeld, *FotoHoeheFeld, TempStatusW, CoupledHeightText, TempFotoBreite);
}

void PrefWinClass::FotoHoeheFeld_TextChange() {
  RatioFieldChanged(*this, *FotoHoeheFeld, *FotoBreiteFeld, TempStatusH, CoupledWidthText, TempFotoHoehe);
}
