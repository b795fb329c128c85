// The crop box: the output width and height (no ratio couples them; the common-size menu follows
// them), the "Image detail" slider with its label, and the preview of what a crop keeps.
#include "ui/main/BundlePictures.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/CropPreview.h"
#include "ui/prefs/editors/SizeFieldLinks.h"

namespace {

void CropFieldChanged(PrefWinClass& window, const TextField& field, QString& carried) {
  if (window.ShownSizeMode() == SizeMode::Crop) {
    if (!window.TempStatusCRM)
      FollowCommonSize(window, *window.CropFotoBreiteFeld, *window.CropFotoHoeheFeld, *window.CropResMenu);
    carried = field.Text();
  }
  window.Refresh(true);
}

}  // namespace

void PrefWinClass::CropFotoBreiteFeld_TextChange() { CropFieldChanged(*this, *CropFotoBreiteFeld, TempFotoBreite); }

void PrefWinClass::CropFotoHoeheFeld_TextChange() { CropFieldChanged(*this, *CropFotoHoeheFeld, TempFotoHoehe); }

void PrefWinClass::CropFactorSlider_ValueChanged() {
  CropFactorFeld->SetText(CropDetailLabel(CropFactorSlider->Value()));
  CropMonitorEngine();
  Refresh(true);
}

void PrefWinClass::CropMonitor_Open() {
  // Otherwise the opening step's first move of the slider draws it.
  if (CropFactorSlider->Value() == 0) CropMonitorEngine();
  Refresh(true);
}

void PrefWinClass::CropMonitorEngine() {
  // A sample that cannot be had gives a blank preview.
  CropMonitor->SetImage(DrawCropPreview(CropMusterIMG(), CropFactorSlider->Value()));
}
