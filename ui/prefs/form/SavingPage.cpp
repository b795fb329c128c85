// The "Options/ Saving" page: the default target folder (the box takes dropped folders), the hidden
// file-order box, the JPEG quality and four job options.
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

// Positions are given in the tab page's own coordinates, also for rows inside a box: BGpath at top
// 80 lies inside GroupBoxTargetFolder, which runs from 40 to 108. Moving a box therefore means
// changing the numbers of its children too. The hidden GroupBoxFileOrder covers the right part of
// GroupBoxJPEGQuality (305 to 575, same top and height), so the two cannot be shown together in
// this layout.
Rows SavingPage() {
  // Fixes the parent and the tab page for the outer boxes. Controls inside them name their box as
  // parent and so carry no page, or -1.
  const auto box = [](const char* name, int left, int top, int width, int height) {
    return OptionBox(name, "PrefMenuTab", kSavingPage, left, top, width, height);
  };
  // The JPEG dots stand over the slider at the place of their value: from "30" at 266 to "80" at
  // 372 are 106 pixels for 50 steps, about 2.1 a step. A change to the slider's left, width or
  // range needs new dot positions.
  return {
      box("GroupBoxTargetFolder", 25, 40, 550, 68),
      Box("BGpath", "GroupBoxTargetFolder", -1, 40, 80, 520, 18, kStripFill),
      Text("TargetFolderMonitorFeld", "BGpath", 48, 82, 504, 14, "No folder selected.", 10, TextAlign::Right),
      Check("UseTargetBox", "GroupBoxTargetFolder", 40, 50, 280, 20, "   Put the new images to the Default Folder.", 11),
      Button("SetTargetFolderButton", "GroupBoxTargetFolder", 420, 50, 140, 20, "Set the Default Folder", 10),

      // Never shown; its two controls still carry the file order.
      box("GroupBoxFileOrder", 305, 116, 270, 64).Visible(false),
      Popup("MenuFileArrangement", "GroupBoxFileOrder", -1, 360, 149, 110, 20, {"Name", "Date created"}, kLucida, 11)
          .TabStop(),
      Text("StaticText21", "GroupBoxFileOrder", 330, 125, 220, 18, "The dropped files will be arranged by:", 11,
           TextAlign::Center),
      Check("CheckBoxDesc", "GroupBoxFileOrder", 480, 147, 90, 20, "  Descending", 10).Visible(false).TabStop(),

      box("GroupBoxJPEGQuality", 25, 116, 550, 64),
      ThreeDigitField("JPEGQualityFeld", "GroupBoxJPEGQuality", 395, 130),
      Text("JPEGQtext", "GroupBoxJPEGQuality", 173, 123, 86, 18, "JPEG Quality %", 11, TextAlign::Right),
      StepSlider("JPEGQualitySlider", "GroupBoxJPEGQuality", 195, 153, 232, 16, 0, 100, 80),
      DotButton("JPEG30Button", "GroupBoxJPEGQuality", 266, 140, "30"),
      DotButton("JPEG50Button", "GroupBoxJPEGQuality", 309, 140, "50"),
      DotButton("JPEG60Button", "GroupBoxJPEGQuality", 330, 140, "60"),
      DotButton("JPEG80Button", "GroupBoxJPEGQuality", 372, 140, "80"),

      box("RoundRectangle1", 25, 188, 550, 60),
      Check("QuitAfterJobBox", "RoundRectangle1", 310, 220, 260, 20,
            "   Quit the Application after the Job is finished.", 10),
      Check("OFDateBox", "RoundRectangle1", 310, 196, 260, 20, "   New files have the date of the original files.", 10),
      Check("SubFolderBox", "RoundRectangle1", 40, 220, 260, 20, "   Search subfolders for images too.", 10),
      Check("AddFilesBox", "RoundRectangle1", 40, 196, 260, 20, "  On drop, add images to a batch.", 10),
  };
}

}  // namespace prefform
