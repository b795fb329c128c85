// The "Watermark" page: the inner tab panel with "Text Watermark" and "Image Watermark", each
// with a switch, an option box and a position box with a preview of where the mark will stand.
#include "settings/CurrentSetting.h"
#include "ui/main/BundlePictures.h"
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

#include <map>

namespace prefform {

namespace {

// The parts of a position box; both pages have the same box, built in different orders.
enum class Part { Heading, Top, Right, FromTop, Placard, Line, XDot, YDot, XSlider, YSlider, PercentRight, Percent, YValue, XValue };

// The control names of one position box. The map needs an entry for all fourteen parts, even for
// one the order would leave out, because PositionBox builds the full set first. The pointers are
// not owned; both callers pass string literals.
struct PositionNames {
  const char* box;
  std::map<Part, const char*> names;
};

// Builds the fourteen part rows from one shared geometry, then returns the box followed by the
// parts in the given order. The order decides the sequence of the rows and nothing about their
// places. A part missing from it gets no row, and a part listed twice gets two rows of the same
// name.
Rows PositionBox(const PositionNames& p, int page, Color fill, std::initializer_list<Part> order) {
  const char* box = p.box;
  // A part without a name makes at() throw std::out_of_range, so an incomplete map fails when the
  // form is made instead of giving a nameless control.
  auto name = [&p](Part part) { return p.names.at(part); };
  // The sliders are laid along the placard, which covers 406 to 506 across and 115 to 215 down:
  // the horizontal one starts at 402 and the vertical one at 112, both 109 long, so they reach a
  // few pixels past it at either end. The "50" dots mark the middle: 453 plus half of the dot's 6
  // pixels is 456, which is 406 + 50. Moving the placard means moving the sliders, dots and line
  // with it.
  std::map<Part, FormRow> parts = {
      {Part::Heading, Text(name(Part::Heading), box, 328, 106, 60, 14, "Position:", 12).Bold()},
      {Part::Top, Text(name(Part::Top), box, 536, 108, 24, 16, "Top", 10)},
      {Part::Right, Text(name(Part::Right), box, 356, 219, 40, 16, "Right", 10, TextAlign::Right)},
      {Part::FromTop, Text(name(Part::FromTop), box, 340, 162, 60, 20, "from top", 10, TextAlign::Right)},
      {Part::Placard, FormRow(ControlKind::Placard, name(Part::Placard)).In(box).At(406, 115, 100, 100)},
      {Part::Line, FormRow(ControlKind::Line, name(Part::Line))
                       .In(name(Part::Placard))
                       .From(408, 116, 438, 116)
                       .LineWidth(3)
                       .LineColor(kBlack)},
      {Part::XDot, DotButton(name(Part::XDot), box, 453, 215, "50")},
      {Part::YDot, DotButton(name(Part::YDot), box, 506, 163, "50")},
      {Part::XSlider, StepSlider(name(Part::XSlider), box, 402, 224, 109, 16, 1, 100, 100)},
      // The minimum at the top: the preview line moves down as the value grows.
      {Part::YSlider, StepSlider(name(Part::YSlider), box, 515, 112, 16, 109, 1, 100, 100).Vertical()},
      {Part::PercentRight, Text(name(Part::PercentRight), box, 442, 99, 60, 16, "% from right", 10)},
      {Part::Percent, Text(name(Part::Percent), box, 389, 147, 14, 20, "%", 10)},
      {Part::YValue, ValueLabel(name(Part::YValue), box, 345, 147, 40, 20)},
      {Part::XValue, ValueLabel(name(Part::XValue), box, 398, 99, 40, 16)},
  };
  // The box is row 0 and the first part of the order is row 1; PicturePositionBox relies on this
  // when it changes its heading by index.
  Rows rows{Box(box, "WMMenuTab", page, 311, 89, 267, 160, fill)};
  for (Part part : order) rows.push_back(parts.at(part));
  return rows;
}

// Places the check box inside a switch box at 22, 60 of 169 x 24, the size both pages use. The
// width may be 162 at most before it passes the box's right edge at 191 (29 + 162).
FormRow Switch(const char* name, const char* box, int width, const char* caption) {
  return Check(name, box, 29, 65, width, 14, caption, 12).Bold();
}

FormRow Small(const char* name, const char* box, int left, int top, int width, int height, const char* text) {
  return Text(name, box, left, top, width, height, text, 10);
}

}  // namespace

// The boxes of both watermark pages name WMMenuTab as their parent. The order of its two captions
// has to match the WatermarkPage enum, text 0 and image 1, since the boxes choose their page by
// those numbers.
Rows WatermarkTabs() {
  return {FormRow(ControlKind::TabPanel, "WMMenuTab")
              .In("PrefMenuTab", kWatermarkPage)
              .At(14, 35, 572, 221)
              .Rows({"Text Watermark", "Image Watermark"})
              .Font(kLucida, 11)
              .Value(kTextWatermarkPage)};
}

Rows PicturePathBox() {
  // Never shown: the label only carries the picture's path.
  return {
      Box("WMimgPathFeldBG", "WMMenuTab", kImageWatermarkPage, 307, 64, 268, 18, kOptionFill, kSwitchBorder)
          .Visible(false),
      Text("WMimgPathFeld", "WMimgPathFeldBG", 316, 66, 250, 14, "No source folder.", 10, TextAlign::Right),
  };
}

Rows TextSwitch() {
  return {
      Box("WMtxtSwitchBG", "WMMenuTab", kTextWatermarkPage, 22, 60, 169, 24, kOptionFill, kSwitchBorder),
      Switch("WMtxtBox", "WMtxtSwitchBG", 154, "Use Text Watermark"),
  };
}

Rows PictureSwitch() {
  return {
      Box("WMimgSwitchBG1", "WMMenuTab", kImageWatermarkPage, 22, 60, 169, 24, kOptionFill, kSwitchBorder),
      Switch("WMimgBox", "WMimgSwitchBG1", 160, "Use Image Watermark"),
  };
}

// The names tie the shared layout to this page's controls. Here the dots and sliders come before
// the percent signs and value labels; the image page puts them last.
Rows TextPositionBox() {
  using enum Part;
  return PositionBox({"WMtxtPositionBG",
                      {{Heading, "StaticText11"}, {Top, "StaticText12"}, {Right, "StaticText13"}, {FromTop, "StaticText14"},
                       {Placard, "Placard1"}, {Line, "WMtxtMusterLine"}, {XDot, "WMtxtXButton"}, {YDot, "WMtxtYButton"},
                       {XSlider, "WMtxtXSlider"}, {YSlider, "WMtxtYSlider"}, {PercentRight, "StaticText15"},
                       {Percent, "ProzentText2"}, {YValue, "WMtxtYFeld"}, {XValue, "WMtxtXFeld"}}},
                     kTextWatermarkPage, kTextMarkFill,
                     {Heading, Top, Right, FromTop, Placard, Line, XDot, YDot, XSlider, YSlider, PercentRight, Percent,
                      YValue, XValue});
}

// Built disabled, in the strip above the position box: it ends at 81 and that box begins at 89.
// Its left edge at 310 keeps it clear of the switch box, which ends at 191.
Rows WatermarkTextField() {
  // Holds the factory text until the window's opening puts the stored one in.
  return {FormRow(ControlKind::TextField, "WMtxtFeld")
              .In("WMMenuTab", kTextWatermarkPage)
              .At(310, 63, 268, 18)
              .NoFocusRing()
              .Caption(CurrentSetting().WMtxtText)
              .Font(kLucida, 10)
              .TextColor(kBlack)
              .Align(TextAlign::Left)
              .Enabled(false)};
}

// The dot, percent sign, caption, value label and slider for the opacity all start disabled, while
// the check box WMtxtOpaBox is left as Check makes it; a further opacity control needs the same
// start. The two "50" dots differ in place because the ranges differ: on the size slider, 6 to
// 100, the value 50 is 44 of 94 steps along, about 47 percent, and on the opacity slider, 1 to 99,
// it is 49 of 98, exactly half. Hence 209 for one and 214 for the other.
Rows TextOptionBox() {
  const char* box = "WMtxtOptionBG";
  return {
      Box(box, "WMMenuTab", kTextWatermarkPage, 22, 89, 282, 160, kTextMarkFill),
      DotButton("WMtxtSizeButton", box, 209, 169, "50"),
      DotButton("WMtxtOpaButton", box, 214, 212, "50").Enabled(false),
      Popup("WMtxtFontMenu", box, -1, 139, 102, 150, 18, {"Select a font type ..."}, kLucida, 11),
      Popup("WMtxtFontStyleMenu", box, -1, 34, 102, 90, 18, {"Plain", "Bold", "Italic", "Bold+Italic"}, kLucida, 11),
      Check("WMtxtOpaBox", box, 54, 219, 72, 20, " Opacity", 12),
      Small("ProzentText1", box, 285, 208, 14, 16, "%").Enabled(false),
      Small("WMtxtOpaText", box, 141, 205, 70, 20, "Text Opacity:").Enabled(false),
      ValueLabel("WMtxtOpaFeld", box, 259, 208, 25, 16).Enabled(false),
      StepSlider("WMtxtOpaSlider", box, 141, 225, 150, 16, 1, 99, 50).Enabled(false),
      ValueLabel("WMtxtSizeFeld", box, 259, 164, 25, 16),
      Small("WMtxtSizeText", box, 141, 162, 70, 20, "Text size:"),
      StepSlider("WMtxtSizeSlider", box, 141, 182, 150, 16, 6, 100, 50),
      FormRow(ControlKind::Rectangle, "WMColorMuster").In(box).At(269, 134, 20, 20).Fill(kWhite).Border(kBlack),
      Button("WMColorButton", box, 139, 134, 80, 18, "Select Color", 10),
      Text("WMSizeMuster", box, 27, 126, 100, 100, "A", 100, TextAlign::Center),
  };
}

// Uses the text page's places for the size and opacity controls, with the opacity group disabled
// at the start in the same way. The size runs from 1 to 100 here and starts at 100, so its "50"
// dot stands at 213 and not at 209: 49 of 99 steps is nearly half way. The value has a percent
// sign beside it, which the text size has not.
Rows PictureOptionBox() {
  const char* box = "WMimgOptionBG";
  return {
      Box(box, "WMMenuTab", kImageWatermarkPage, 22, 89, 282, 160, kStripFill),
      StepSlider("WMimgSizeSlider", box, 141, 182, 150, 16, 1, 100, 100),
      Small("WMimgSizeText", box, 141, 162, 70, 20, "Image size:"),
      ValueLabel("WMimgSizeFeld", box, 259, 164, 25, 16),
      StepSlider("WMimgOpaSlider", box, 141, 225, 150, 16, 1, 99, 50).Enabled(false),
      ValueLabel("WMimgOpaFeld", box, 259, 208, 25, 16).Enabled(false),
      Small("WMimgOpaText", box, 141, 205, 70, 20, "Image Opacity:").Enabled(false),
      Small("ProzentText3", box, 285, 208, 14, 16, "%").Enabled(false),
      Check("WMimgOpaBox", box, 54, 219, 72, 20, " Opacity", 12),
      Text("StaticText2", box, 142, 133, 160, 14, "Image Size and Opacity:", 12).Bold().Multiline(),
      DotButton("WMimgOpaButton", box, 214, 212, "50").Enabled(false),
      DotButton("WMimgSizeButton", box, 213, 169, "50"),
      // The placeholder picture, when the program has it.
      FormRow(ControlKind::ImageWell, "WMimageMonitor").In(box).At(29, 96, 102, 102).Picture(WMNoImageLoaded),
      Button("WMimgButton", box, 167, 103, 100, 18, "Choose image", 10),
      Small("ProzentText30", box, 285, 164, 14, 16, "%"),
  };
}

// Same geometry as the text page's box, with other names, fill and row order. Heading has to stay
// first in the order, as the change to rows[1] below would otherwise reach another control.
Rows PicturePositionBox() {
  using enum Part;
  Rows rows = PositionBox({"WMimgPositionBG",
                           {{Heading, "StaticText5"}, {Top, "StaticText17"}, {Right, "StaticText18"}, {FromTop, "StaticText19"},
                            {Placard, "Placard2"}, {Line, "WMimgMusterLine"}, {XDot, "WMimgXButton"}, {YDot, "WMimgYButton"},
                            {XSlider, "WMimgXSlider"}, {YSlider, "WMimgYSlider"}, {PercentRight, "StaticText20"},
                            {Percent, "ProzentText4"}, {YValue, "WMimgYFeld"}, {XValue, "WMimgXFeld"}}},
                          kImageWatermarkPage, kStripFill,
                          {Heading, Top, Right, FromTop, Placard, Line, PercentRight, Percent, YValue, XValue, YDot,
                           XDot, XSlider, YSlider});
  rows[1].Multiline();  // this page's "Position:" may wrap
  return rows;
}

}  // namespace prefform
