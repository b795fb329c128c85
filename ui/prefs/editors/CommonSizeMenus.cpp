// The common-size menus of the ratio 4:3 and crop boxes: opening fills their shared tables and picks
// the stored width's row; choosing a row writes its width and height into the box's fields.
#include "platform/Exceptions.h"
#include "platform/text/Text.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/CommonSizes.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/SizeCoupling.h"

namespace {

// Entry `row` of a table; the tables are empty until a menu has opened.
const QString& Entry(const QStringList& table, int row) {
  if (row < 0 || row >= table.size()) throw OutOfBoundsException("no common size at row " + std::to_string(row));
  return table[row];
}

// Fills the shared tables (the second menu to open replaces them with equal ones) and selects the
// row of the stored width; an unlisted width selects no row, which the Change handler turns into
// the prompt row. The stored height plays no part. Opening never builds the main window that holds
// the settings: without one (the program quitting) no width is stored.
void OpenCommonSizeMenu(PrefWinClass& window, PopupMenu& menu) {
  window.ResMenuBreite = CommonSizeWidthTexts();
  window.ResMenuHoehe = CommonSizeHeightTexts();
  const MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  menu.SetListIndex(main ? window.ResMenuBreite.indexOf(Str(main->Settings().ZielFotoBreite)) : -1);
}

// A chosen row writes its width, then its height, into the box's fields while `writing` is raised,
// so that the fields' handlers do not move the menu meanwhile. The prompt row writes nothing; no
// row becomes the prompt row. Nothing escapes: a row beyond the tables selects the prompt row, and
// the flag is lowered whatever happened.
void CommonSizeChosen(const PrefWinClass& window, PopupMenu& menu, TextField& width, TextField& height,
                      bool& writing) {
  writing = true;
  try {
    const int row = menu.ListIndex();
    if (row > 0 && row < kCommonSizeCount) {
      width.SetText(Entry(window.ResMenuBreite, menu.ListIndex()));
      height.SetText(Entry(window.ResMenuHoehe, menu.ListIndex()));
    } else if (row != 0) {
      // Only from another row: the platform runs Change again for the row already shown.
      menu.SetListIndex(0);
    }
  } catch (const OutOfBoundsException&) {
    try {
      menu.SetListIndex(0);
    } catch (...) {
    }
  } catch (...) {
  }
  writing = false;
}

}  // namespace

void PrefWinClass::ResMenu_Open() { OpenCommonSizeMenu(*this, *ResMenu); }

void PrefWinClass::CropResMenu_Open() { OpenCommonSizeMenu(*this, *CropResMenu); }

void PrefWinClass::ResMenu_Change() {
  CommonSizeChosen(*this, *ResMenu, *FotoBreiteFeld, *FotoHoeheFeld, TempStatusRM);
}

void PrefWinClass::CropResMenu_Change() {
  CommonSizeChosen(*this, *CropResMenu, *CropFotoBreiteFeld, *CropFotoHoeheFeld, TempStatusCRM);
}
