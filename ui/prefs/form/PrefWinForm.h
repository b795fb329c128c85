#pragma once
// The preferences window's form: its 211 controls as rows of data in the order the window builds
// them. Each page's file gives the groups of that page; PrefWinForm() puts the groups in order
// (the pages' controls are built interleaved: a box always before the controls inside it).
#include "platform/gui/FormRow.h"

#include <vector>

namespace prefform {

using Rows = std::vector<FormRow>;

inline constexpr int kWidth = 600;
inline constexpr int kHeight = 330;

// The frame: the button row, the rule above it and the tab panel (1 to 5); the drawer button, the
// drawer state and the two labels naming the main window's preset (208 to 211).
Rows FrameTop();
Rows FrameFoot();

// "Image Size": the separator (6), the band with the mode chooser and the seven description boxes
// (111 to 127), and the seven mode boxes.
Rows SizeSeparator();
Rows SizeModeBand();
Rows LongestSideBox();        // 128 to 135
Rows FixedSizeBox();          // 153 to 159
Rows FreeSizeBox();           // 160 to 165
Rows RatioBox();              // 166 to 171
Rows LandscapePortraitBox();  // 172 to 182
Rows PercentageBox();         // 183 to 194
Rows CropBox();               // 195 to 207

// "File Name": the rename-mode menu (7), the example box (77, 78), the prefix and suffix box
// (136 to 140), the number box (141 to 146) and the find and replace box (147 to 152).
Rows RenameChooser();
Rows NameExampleBox();
Rows PrefixSuffixBox();
Rows IndexBox();
Rows FindReplaceBox();

// "Options/ Saving" (79 to 100) and "Rotation" (101 to 110).
Rows SavingPage();
Rows RotationPage();

// "Watermark": the inner tab panel (8), then its two pages in runs.
Rows WatermarkTabs();
Rows PicturePathBox();      // 9, 10
Rows TextSwitch();          // 11, 12
Rows PictureSwitch();       // 13, 14
Rows TextPositionBox();     // 15 to 29
Rows WatermarkTextField();  // 30
Rows TextOptionBox();       // 31 to 46
Rows PictureOptionBox();    // 47 to 61
Rows PicturePositionBox();  // 62 to 76

}  // namespace prefform

// All 211 rows in the order of building.
const std::vector<FormRow>& PrefWinForm();
// The row of the named control; nullptr when the form has none.
const FormRow* PrefWinFormRow(const QString& name);
