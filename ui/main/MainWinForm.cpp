/*
 * Describes the main window's controls as a list of rows and hands that list out. Small helpers
 * fill in what rows of one kind share, BuildForm calls them in building order, and MainWinForm
 * keeps the result for the rest of the run. A row names its parent by string, and that parent
 * stands earlier in the list, so a new row belongs after the control it lies in. Positions count
 * from the window's corner even for nested rows: Rectangle1 begins at x 210, its child BGRead at
 * 219.
 */
#include "ui/main/MainWinForm.h"

using namespace mainwinform;

namespace {

const QString kLucida = QStringLiteral("Lucida Grande");
const QString kSystem = QStringLiteral("System");

FormRow Group(const char* name, int left, const char* caption) {
  return FormRow(ControlKind::GroupBox, name)
      .In("FileSizeOpener")
      .At(left, 9, 280, 140)
      .Caption(caption)
      .Font(kLucida, 14)
      .Bold()
      .Italic();
}

// A caption label (bold, left) or a value label (plain, centred) of the two boxes. The target
// twin of a source label stands 293 pixels to its right.
FormRow BoxLabel(const char* name, const char* box, int left, int top, int width, bool caption,
                 const char* text = "") {
  return FormRow(ControlKind::Label, name)
      .In(box)
      .At(left, top, width, 18)
      .Caption(text)
      .Font(kLucida, 10)
      .Bold(caption)
      .Align(caption ? TextAlign::Left : TextAlign::Center)
      .TextColor(kBoxText);
}

struct BoxRow {
  const char* source;
  const char* target;
  bool caption;
  int left, top, width;
  const char* sourceText;
  const char* targetText;
};

// The order is that of building, not of the screen: the height value comes before the width value,
// though its top puts it one line lower (71 against 53). Lines are 18 pixels apart, exactly a
// label's height, so they touch without overlapping. StaticText numbers follow no pattern between
// the boxes (StaticText3 pairs with StaticText5); only the entry tells the pair.
constexpr BoxRow kBoxRows[] = {
    {"StaticText1", "StaticText10", true, 25, 35, 60, "File Name:", "File Name:"},
    {"QuellFotoNameFeld", "ZielFotoNameFeld", false, 85, 35, 200, "Source Picture Name",
     "Destination Picture Name"},
    {"StaticText2", "StaticText12", true, 25, 53, 80, "Width (Pixel):", "Width (Pixel):"},
    {"StaticText4", "StaticText13", true, 25, 71, 80, "Height (Pixel):", "Height (Pixel):"},
    {"QuellFotoHoeheFeld", "ZielFotoHoeheFeld", false, 125, 71, 120, "", ""},
    {"StaticText6", "StaticText15", true, 25, 89, 90, "JPG Quality (%):", "JPG Quality (%):"},
    {"QuellFotoQualityFeld", "ZielFotoQualityFeld", false, 125, 89, 120, "", ""},
    {"QuellFotoBreiteFeld", "ZielFotoBreiteFeld", false, 125, 53, 120, "", ""},
    {"StaticText3", "StaticText5", true, 25, 107, 90, "Resolution (DPI):", "Resolution (DPI):"},
    {"QuellFotoResFeld", "ZielFotoResFeld", false, 125, 107, 120, "", ""},
    {"StaticText8", "StaticText7", true, 25, 125, 50, "File Size:", "File Size:"},
    {"QuellFileSizeFeld", "ZielFileSizeFeld", false, 125, 125, 120, "", ""},
};
// The source box spans x 13 to 293 and the target box starts at 306, so the gap equals the left
// margin of 13. Box and labels shift by this same amount: QuellFotoNameFeld at 85 gives
// ZielFotoNameFeld at 378.
constexpr int kTargetOffset = 293;

// The fill is that of Rectangle1 behind it and there is no border, so the box does not stand out
// until MainWinJobHost::SetLamp gives it another colour.
FormRow PhaseBox(const char* name, int left) {
  return FormRow(ControlKind::Rectangle, name).In("Rectangle1").At(left, 179, 42, 12).Fill(kPanelFill).NoBorder();
}

FormRow PhaseCaption(const char* name, const char* box, int left, const char* text) {
  return FormRow(ControlKind::Label, name)
      .In(box)
      .At(left, 179, 40, 12)
      .Caption(text)
      .Font(kSystem, 9)
      .Bold()
      .Align(TextAlign::Center)
      .TextColor(kDimText);
}

// Built in the off state: kLampOffFill has the same value as the strip's kPanelFill, so at first
// only the dim text shows.
FormRow LampBox(const char* name, const char* parent, int left, int top, int width) {
  return FormRow(ControlKind::RoundRectangle, name)
      .In(parent)
      .At(left, top, width, 14)
      .Fill(kLampOffFill)
      .NoBorder()
      .Oval(12, 16);
}

FormRow LampText(const char* name, const char* parent, int left, int top, int width, int height,
                 const char* text) {
  return FormRow(ControlKind::Label, name)
      .In(parent)
      .At(left, top, width, height)
      .Caption(text)
      .Font(kLucida, 9)
      .Bold()
      .Align(TextAlign::Center)
      .TextColor(kLampOffText);
}

std::vector<FormRow> BuildForm() {
  std::vector<FormRow> rows;
  // It starts 14 pixels left of the window and ends at 600 by 220, the size in kWidth and kHeight.
  // The boxes, buttons, popup, panel and strip are its children, so it must come first.
  rows.push_back(FormRow(ControlKind::DisclosureTriangle, "FileSizeOpener").At(-14, 0, 614, 220).Value(0));

  rows.push_back(Group("QuellBox", 13, "Source Picture "));
  for (const BoxRow& r : kBoxRows)
    rows.push_back(BoxLabel(r.source, "QuellBox", r.left, r.top, r.width, r.caption, r.sourceText));
  rows.push_back(Group("ZielBox", 13 + kTargetOffset, "Destination Picture "));
  for (const BoxRow& r : kBoxRows)
    rows.push_back(BoxLabel(r.target, "ZielBox", r.left + kTargetOffset, r.top, r.width, r.caption, r.targetText));

  // Disabled because the job list is empty at first; EmptyBatch returns the button to this state.
  rows.push_back(FormRow(ControlKind::PushButton, "ResizeButton")
                     .In("FileSizeOpener")
                     .At(399, 184, 90, 20)
                     .Caption("Resize")
                     .Font(kLucida, 12)
                     .Enabled(false)
                     .Default());
  rows.push_back(FormRow(ControlKind::PushButton, "PrefButton")
                     .In("FileSizeOpener")
                     .At(110, 184, 90, 20)
                     .Caption("Preferences")
                     .Font(kLucida, 12));
  rows.push_back(FormRow(ControlKind::Rectangle, "Rectangle1")
                     .In("FileSizeOpener")
                     .At(210, 177, 180, 36)
                     .Fill(kPanelFill)
                     .Border(kPanelShadow)
                     .Bevel(kPanelShadow, kPanelLight));
  // Shares the panel with the phase boxes, which take the top 12 pixels from 179; this line starts
  // at 190. It is built hidden, so setting its text alone does not show it.
  rows.push_back(FormRow(ControlKind::Label, "JobMonitorFeld")
                     .In("Rectangle1")
                     .At(220, 190, 160, 20)
                     .Caption("Drop images here.")
                     .Font(kSystem, 12)
                     .Bold()
                     .Align(TextAlign::Center)
                     .TextColor(kStatusText)
                     .Visible(false));
  rows.push_back(PhaseBox("BGRead", 219));
  rows.push_back(PhaseCaption("ReadDisplay", "BGRead", 220, "Reading"));
  rows.push_back(PhaseBox("BGResize", 279));
  rows.push_back(PhaseCaption("ResizeDisplay", "BGResize", 280, "Resizing"));
  rows.push_back(PhaseBox("BGWrite", 339));
  rows.push_back(PhaseCaption("WriteDisplay", "BGWrite", 340, "Writing"));
  // Row 0 gives the popup a valid selection before GetPresetList refills it, and matches the
  // starting value of PreS.
  rows.push_back(FormRow(ControlKind::PopupMenu, "PresetMenu")
                     .In("FileSizeOpener")
                     .At(13, 186, 86, 18)
                     .Rows({"Default Set"})
                     .Value(0)
                     .Font(kLucida, 10));

  rows.push_back(FormRow(ControlKind::RoundRectangle, "BGAnzeige")
                     .In("FileSizeOpener")
                     .At(13, 154, 574, 18)
                     .Fill(kPanelFill)
                     .Border(kPanelShadow)
                     .Oval(16, 16));
  // The lamps are not listed from left to right. On screen they run Last Index (15), Default
  // Folder (81), Add to Batch (165), Sub Folder (241), Original Date (309), Auto Quit (388),
  // Rotation (453), T WM (511), I WM (554); check a changed width against the neighbour in that
  // order.
  rows.push_back(LampBox("BGdf", "BGAnzeige", 81, 156, 74));
  rows.push_back(LampText("txtDF", "BGAnzeige", 85, 155, 66, 16, "Default Folder"));
  rows.push_back(LampBox("BGtWM", "BGAnzeige", 511, 156, 34));
  rows.push_back(LampText("txtTWM", "BGAnzeige", 513, 155, 30, 16, "T WM"));
  rows.push_back(LampBox("BGro", "BGAnzeige", 453, 156, 48));
  rows.push_back(LampText("txtRO", "BGAnzeige", 458, 155, 40, 16, "Rotation"));
  rows.push_back(LampBox("BGaq", "BGAnzeige", 388, 156, 54));
  rows.push_back(LampText("txtAQ", "BGAnzeige", 391, 155, 48, 16, "Auto Quit"));
  rows.push_back(LampBox("BGaf", "BGAnzeige", 165, 156, 66));
  rows.push_back(LampText("txtAF", "BGAnzeige", 169, 155, 60, 16, "Add to Batch"));
  rows.push_back(LampBox("BGLastIDX", "BGAnzeige", 15, 156, 56));
  rows.push_back(LampText("txtLastIDX", "BGAnzeige", 17, 155, 52, 16, "Last Index"));
  rows.push_back(LampBox("BGod", "BGAnzeige", 309, 156, 68));
  rows.push_back(LampBox("BGsf", "BGAnzeige", 241, 156, 58));
  rows.push_back(LampText("txtSF", "BGAnzeige", 246, 155, 50, 16, "Sub Folder"));
  rows.push_back(LampText("txtOD", "BGAnzeige", 311, 155, 66, 16, "Original Date"));
  rows.push_back(LampBox("BGiWM", "BGAnzeige", 554, 156, 31));
  rows.push_back(LampText("txtIWM", "BGAnzeige", 555, 155, 30, 16, "I WM"));

  // Two lamps that lie below the content area and are never seen.
  rows.push_back(LampText("txtLim", "", 397, 256, 26, 16, "Limit").Visible(false));
  rows.push_back(LampBox("BGlim", "", 394, 257, 32).Visible(false));
  rows.push_back(LampBox("BGcmDate", "", 283, 257, 39).Visible(false));
  rows.push_back(LampText("txtCMdate", "BGcmDate", 284, 257, 38, 14, "Name").Visible(false));
  return rows;
}

}  // namespace

// The rows are built at the first call and the reference stays valid afterwards. Call it only once
// the program's static objects are set up, as BuildForm uses the font names kLucida and kSystem.
const std::vector<FormRow>& MainWinForm() {
  static const std::vector<FormRow> rows = BuildForm();
  return rows;
}
