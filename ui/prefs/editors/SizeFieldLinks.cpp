/*
 * Passes a size field's change on to its menu or partner; TempCouplingWrite on the window marks a
 * partner write in progress.
 */
#include "ui/prefs/editors/SizeFieldLinks.h"

#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/SizeCoupling.h"

void FollowCommonSize(const PrefWinClass& window, const TextField& width, const TextField& height,
                      PopupMenu& menu) {
  menu.SetListIndex(FollowUpRow(width.Text(), height.Text(), window.ResMenuBreite, window.ResMenuHoehe));
}

bool WritingPartner(const PrefWinClass& window) { return window.TempCouplingWrite; }

void WritePartner(PrefWinClass& window, TextField& partner, const QString& text) {
  struct Raised {
    bool& flag;
    const bool before;
    explicit Raised(bool& f) : flag(f), before(f) { flag = true; }
    // Puts back the earlier value, not plain false, so a nested write leaves the outer one's mark
    // raised.
    ~Raised() { flag = before; }
  } raised(window.TempCouplingWrite);
  partner.SetText(text);
}
