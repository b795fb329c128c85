// The frame of the preferences window: the button row along the bottom, the rule above it, the tab
// panel with the five pages, and the two labels that name the main window's preset.
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

Rows FrameTop() {
  return {
      Button("SaveButton", "", 445, 293, 130, 20, "Save as Default Set", 12)
          .HelpTag("Saves the current setting as Default Set."),
      FormRow(ControlKind::Separator, "Separator2").At(0, 275, kWidth, 1),
      Button("ResetButton", "", 25, 293, 130, 20, "Factory Reset", 12)
          .HelpTag("Resets the Default Set to the factory settings."),
      Button("CancelButton", "", 165, 293, 130, 20, "Close Preferences", 12)
          .HelpTag("Closes the Preferences window without any changes."),
      FormRow(ControlKind::TabPanel, "PrefMenuTab")
          .At(13, 7, 574, 250)
          .Rows({"Image Size", "File Name", "Options/ Saving", "Rotation", "Watermark"})
          .Font(kLucida, 12)
          .Value(kImageSizePage),
  };
}

Rows FrameFoot() {
  return {
      Button("PresetWinButton", "", 305, 293, 130, 20, "Preset Window", 12)
          .HelpTag("Opens and closes the Preset window."),
      // The state of the preset drawer: never seen, never clicked.
      FormRow(ControlKind::DisclosureTriangle, "PMOpener").At(0, 0, 10, 10).Value(0).Visible(false).Enabled(false),
      Text("MWCurrentPreset", "", 183, 260, 200, 18, "MainWin selected Preset.", 10).TextColor(kFrameText),
      Text("CurrentPresetTXT", "", 15, 260, 170, 18, "Current Preset in Main Window:", 10)
          .Bold()
          .TextColor(kFrameText),
  };
}

}  // namespace prefform
