// The "Rotation" page: the rotation box with its note, and the resolution box, built hidden and
// never shown, whose field and slider still carry the output resolution.
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

Rows RotationPage() {
  return {
      OptionBox("GroupBoxResolution", "PrefMenuTab", kRotationPage, 100, 46, 400, 100).Visible(false),
      ThreeDigitField("ResolutionFeld", "GroupBoxResolution", 382, 63),
      Text("ResTEXT", "GroupBoxResolution", 262, 64, 112, 18, "Resolution (DPI):", 12, TextAlign::Right),
      StepSlider("ResolutionSlider", "GroupBoxResolution", 184, 85, 232, 16, 16, 600, 72),
      Text("StaticText7", "GroupBoxResolution", 140, 119, 320, 18,
           "Note: Changing the Resolution has no influence on the file size.", 10, TextAlign::Center)
          .Multiline(),
      DotButton("ResolutionXButton", "GroupBoxResolution", 211, 72, "72"),

      OptionBox("GroupBoxRotation", "PrefMenuTab", kRotationPage, 100, 100, 400, 80),
      Text("StaticText8", "GroupBoxRotation", 189, 117, 100, 20, "Image Rotation:", 12),
      Popup("RotationMenu", "GroupBoxRotation", -1, 297, 117, 100, 20,
            {"No", QStringLiteral("90\u00B0 CW"), QStringLiteral("90\u00B0 CCW"), QStringLiteral("180\u00B0")},
            kLucida, 12),
      Text("StaticText9", "GroupBoxRotation", 170, 153, 260, 18,
           "Note: Image rotation entails a longer Resizing time.", 10, TextAlign::Center)
          .Multiline()
          .Visible(false),
  };
}

}  // namespace prefform
