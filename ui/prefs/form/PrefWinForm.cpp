/*
 * Joins the rows of the pages' groups into one form, once, and finds a row in it by name.
 */
#include "ui/prefs/form/PrefWinForm.h"

namespace {

using namespace prefform;

Rows BuildForm() {
  Rows form;
  // A group must come after the one that builds its parent: FrameTop leads because it gives
  // PrefMenuTab.
  for (Rows (*group)() : {
           FrameTop, SizeSeparator, RenameChooser, WatermarkTabs, PicturePathBox, TextSwitch, PictureSwitch,
           TextPositionBox, WatermarkTextField, TextOptionBox, PictureOptionBox, PicturePositionBox,
           NameExampleBox, SavingPage, RotationPage, SizeModeBand, LongestSideBox, PrefixSuffixBox, IndexBox,
           FindReplaceBox, FixedSizeBox, FreeSizeBox, RatioBox, LandscapePortraitBox, PercentageBox, CropBox,
           FrameFoot}) {
    Rows rows = group();
    form.insert(form.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  }
  return form;
}

}  // namespace

const std::vector<FormRow>& PrefWinForm() {
  // Built at the first call and then kept, so pointers from PrefWinFormRow stay valid.
  static const Rows form = BuildForm();
  return form;
}

const FormRow* PrefWinFormRow(const QString& name) {
  // Goes row by row; were a name used twice, the row built first would be found.
  for (const FormRow& row : PrefWinForm())
    if (row.name == name) return &row;
  return nullptr;
}
