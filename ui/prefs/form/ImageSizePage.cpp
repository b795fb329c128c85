// The "Image Size" page: the band with the size-mode chooser and a description box per mode, and
// one box per mode, all seven stacked on the point (300, 179); the mode switch shows one pair.
#include "ui/prefs/CommonSizes.h"
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

namespace {

const QString kWidthCaption = QStringLiteral("Width of the image (px)");
const QString kHeightCaption = QStringLiteral("Height of the image (px)");

// The two fields of a size box, width above height, each 40 pixels wide, and their captions, which
// end 21 pixels before the fields. The captions come in the order the box builds them.
struct SizePair {
  // Filled by position, and the first five members are all strings: two names swapped in a call
  // still compile, but put a control in the other's place. Note that the height caption goes
  // before the width caption, the reverse of the fields.
  const char* box;
  const char* widthField;
  const char* heightField;
  const char* heightCaption;
  const char* widthCaption;
  // Each caller sets heightTop to widthTop + 28, which leaves 6 pixels between the two 22-pixel
  // fields.
  int fieldLeft, widthTop, heightTop;
};

Rows SizeFields(const SizePair& p) {
  // The gap of 21 and the caption width of 160: fields at 362 give captions from 181 to 341. The
  // captions' tops differ because they are 20 and 18 high: 1 + 10 and 2 + 9 both meet the middle
  // of a 22-pixel field, 11 below its top.
  const int captionLeft = p.fieldLeft - 21 - 160;
  return {
      SizeField(p.widthField, p.box, p.fieldLeft, p.widthTop, 40, 22),
      SizeField(p.heightField, p.box, p.fieldLeft, p.heightTop, 40, 22),
      FieldCaption(p.heightCaption, p.box, captionLeft, p.heightTop + 1, 160, 20, kHeightCaption),
      FieldCaption(p.widthCaption, p.box, captionLeft, p.widthTop + 2, 160, 18, kWidthCaption),
  };
}

// Appends a group's rows in their order. `more` is taken by value, so the rows moved out of it are
// the function's own and a caller's named list would stay whole.
Rows& operator<<(Rows& rows, Rows more) {
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  return rows;
}

// Because the mode boxes share one centre, a new size needs a new corner too: 420 x 82 stands at
// 300 - 210 = 90 and 179 - 41 = 138.
FormRow ModeBox(const char* name, int left, int top, int width, int height) {
  return OptionBox(name, "PrefMenuTab", kImageSizePage, left, top, width, height);
}

// The description boxes in the order built (not the rows' order): box, top and height of the box,
// its fill, text label, its top, width and height, its text.
struct Description {
  const char* box;
  int top, height;
  Color fill;
  const char* label;
  int labelTop, labelWidth, labelHeight;
  const char* text;
};

// Every box has its middle at 72, level with the mode menu (62 + 10): 62 + 10, 49 + 23 and 55 +
// 17. Change a top and its height together to keep that.
const Description kDescriptions[] = {
    {"DisBoxPercentage", 62, 20, kPercentageDescriptionFill, "DisBoxTXTPercentage", 64, 260, 16,
     "The image will be resized with the percentage."},
    {"DisBoxLandPort", 49, 46, kDescriptionFill, "DisBoxTXTLandPort", 51, 264, 42,
     "Set a value for the width or height, and the other side will be calculated dependent on width/height ratio "
     "of the landscape and portrait image."},
    {"DisBoxLong", 49, 46, kDescriptionFill, "DisBoxTXTLong", 51, 260, 42,
     "Set a value for the longest side. The other side will be calculated dependent on the width/height ratio of "
     "the image."},
    {"DisBoxFixedWH", 49, 46, kDescriptionFill, "DisBoxTXTFixedWH", 51, 260, 42,
     "Set the width or the height as a fixed value, and the other side will be calculated dependent on "
     "width/height ratio of the image."},
    // The second line holds four blanks.
    {"DisBoxRatio4x3", 49, 46, kDescriptionFill, "DisBoxTXTRatio4x3", 51, 260, 42,
     "The image will be resized based on the ratio 4:3 (Width:Height). Most of digital cameras support the 4:3 "
     "ratio.\n    "},
    {"DisBoxFree", 62, 20, kDescriptionFill, "DisBoxTXTFree", 64, 260, 16,
     "Set any value for width and height you want."},
    {"DisBoxCrop", 55, 34, kDescriptionFill, "DisBoxTXTCrop", 58, 260, 26,
     "Choose a size for the image and select the image detail which will fit the image size."},
};

}  // namespace

// A group of its own because it is built as row 6, far ahead of the rest of this page, which
// starts at row 111.
Rows SizeSeparator() {
  return {FormRow(ControlKind::Separator, "Separator8").In("PrefMenuTab", kImageSizePage).At(50, 92, 500, 4)};
}

Rows SizeModeBand() {
  // The band comes first as the parent of all that follows. Line5 bridges the gap between the
  // menu, which ends at 65 + 160 = 225, and the description boxes, which start at 264.
  Rows rows{
      Box("RoundRectangle2", "PrefMenuTab", kImageSizePage, 40, 42, 520, 60, kBandFill),
      FormRow(ControlKind::Line, "Line5").In("RoundRectangle2").From(226, 72, 263, 72).LineColor(kRuleGrey),
      Popup("ResizerMenu", "RoundRectangle2", -1, 65, 62, 160, 20,
            {"Percentage", "Ratio 4:3", "Fixed Width/ Height", "Free size", "Longest side", "Crop",
             "Landscape and Portrait"},
            kLucida, 12),
  };
  // Each box is pushed right before its label, since the label names it as parent. With the three
  // rows above this makes 3 + 7 x 2 = 17, the form's rows 111 to 127.
  for (const Description& d : kDescriptions) {
    rows.push_back(DescriptionBox(d.box, d.top, d.height, d.fill));
    // A 20-pixel box holds one line; the others wrap.
    rows.push_back(DescriptionText(d.label, d.box, d.labelTop, d.labelWidth, d.labelHeight, d.text, d.height > 20));
  }
  return rows;
}

Rows LongestSideBox() {
  // Both fields carry the one longest side; a grey bracket joins them.
  Rows rows{ModeBox("GroupBoxLongSide", 90, 138, 420, 82)};
  rows << SizeFields({"GroupBoxLongSide", "LongFotoBreiteFeld", "LongFotoHoeheFeld", "StaticText26", "StaticText27",
                      362, 154, 182});
  // The bracket starts at 403, a pixel after the fields end (362 + 40), and its arms run at 164
  // and 193, about the fields' middles. The tuples need the same element types throughout, or the
  // braced list has no single type to loop over.
  for (auto [name, x1, y1, x2, y2] : {std::tuple{"LSLine2", 403, 193, 419, 193}, std::tuple{"LSLine1", 403, 164, 419, 164},
                                      std::tuple{"LSLine3", 419, 164, 419, 193}})
    rows.push_back(FormRow(ControlKind::Line, name).In("GroupBoxLongSide").From(x1, y1, x2, y2).LineWidth(2).LineColor(kRuleGrey));
  return rows;
}

Rows FixedSizeBox() {
  Rows rows{ModeBox("GroupBoxFixedWH", 90, 138, 420, 82)};
  rows << SizeFields({"GroupBoxFixedWH", "FixFotoBreiteFeld", "FixFotoHoeheFeld", "StaticText22", "StaticText23", 328,
                      154, 182});
  // The check box for the height is built before the one for the width. Each takes the top of its
  // field, so a field that moves takes its check box along by hand.
  rows.push_back(Check("FixHCheckBox", "GroupBoxFixedWH", 393, 182, 60, 20, "Fixed", 12));
  rows.push_back(Check("FixWCheckBox", "GroupBoxFixedWH", 393, 154, 60, 20, "Fixed", 12));
  return rows;
}

Rows FreeSizeBox() {
  Rows rows{ModeBox("GroupBoxFreeSize", 85, 114, 430, 130)};
  rows << SizeFields({"GroupBoxFreeSize", "FreeFotoBreiteFeld", "FreeFotoHoeheFeld", "StaticText24", "StaticText25",
                      371, 134, 162});
  // Centred under the fields: 130 + 340 / 2 = 300, the middle of the box. The lower field ends at
  // 162 + 22 = 184, so the note at 203 stays clear of it.
  rows.push_back(FormRow(ControlKind::Label, "FreeSizeNote")
                     .In("GroupBoxFreeSize")
                     .At(130, 203, 340, 26)
                     .Caption("Note:    If the ratio of your setting does not match the width/height ratio of the "
                              "image, then the image will be distorted.  ")
                     .Font(kSystem, 10)
                     .TextColor(kBlack)
                     .Align(TextAlign::Center)
                     .Multiline());
  return rows;
}

Rows RatioBox() {
  Rows rows{ModeBox("GroupBoxRatio4x3", 66, 139, 468, 80)};
  rows << SizeFields({"GroupBoxRatio4x3", "FotoBreiteFeld", "FotoHoeheFeld", "StaticText4", "StaticText3", 448, 155,
                      183});
  // Stands left of the captions, which start at 448 - 181 = 267, while the menu ends at 112 + 125
  // = 237. Its rows come from CommonSizeRows(), as do those of CropResMenu, so a change there
  // reaches both menus.
  rows.push_back(Popup("ResMenu", "GroupBoxRatio4x3", -1, 112, 172, 125, 20, CommonSizeRows(), kLucida, 12));
  return rows;
}

Rows LandscapePortraitBox() {
  // The landscape row above, the portrait row below: caption, "Width" over "Height", the fields.
  const char* box = "GroupBoxLandPort";
  // These fields are 20 high, not the 22 of SizeFields, and their captions are check boxes, so the
  // box builds its own rows.
  auto field = [box](const char* name, int top) { return SizeField(name, box, 466, top, 40, 20); };
  auto side = [box](const char* name, int top, const char* caption) {
    return Check(name, box, 396, top, 60, 20, caption, 11);
  };
  // The rows keep the order of building, not of the picture: portrait comes before landscape, and
  // the landscape height field before its width field. Go by the names and tops when changing one.
  return {
      ModeBox(box, 65, 109, 470, 140),
      Text("LPPtxt", box, 94, 202, 290, 18, "Set the width or height of the Portrait images:", 12, TextAlign::Right),
      field("LPPwFeld", 188),
      field("LPPhFeld", 213),
      side("LPPwBox", 188, "Width"),
      side("LPPhBox", 213, "Height"),
      field("LPLhFeld", 150),
      field("LPLwFeld", 125),
      side("LPLwBox", 126, "Width"),
      Text("LPLtxt", box, 94, 140, 290, 18, "Set the width or height of the Landscape images:", 12, TextAlign::Right),
      side("LPLhBox", 151, "Height"),
  };
}

Rows PercentageBox() {
  // The strip reads "New size is", the percentage in bold, "% of the original Photo"; the dots
  // stand above the slider at the places of their values.
  const char* box = "GroupBoxPercentage";
  Rows rows{ModeBox(box, 100, 129, 400, 100), StepSlider("PhotoSizeSlider", box, 185, 193, 232, 16, 1, 100, 40)};
  // The places follow the slider at about 2.14 pixels a percent: 25 stands at 244 and 75 at 351,
  // 107 pixels for 50 steps, so 50 falls at 244 + 53 = 297. A slider moved or given another range
  // needs new places here.
  for (auto [name, left, caption] : {std::tuple{"Proc80Button", 362, "80"}, std::tuple{"Proc75Button", 351, "75"},
                                     std::tuple{"Proc60Button", 319, "60"}, std::tuple{"Proc50Button", 297, "50"},
                                     std::tuple{"Proc31Button", 257, "31"}, std::tuple{"Proc25Button", 244, "25"}})
    rows.push_back(DotButton(name, box, left, 180, caption));
  // The strip is the parent of the three texts below and so precedes them. Their places are not
  // relative to it: they count from the same origin, and lie within its 170 to 430.
  rows.push_back(Box("BGPercentage", box, -1, 170, 149, 260, 20, kStripFill));
  rows.push_back(Text("FotoSizePercent2", "BGPercentage", 283, 149, 134, 20, "% of the original Photo", 12,
                      TextAlign::Center));
  // Built without text, between "New size is", which ends at 249, and the rest of the sentence,
  // which starts at 283; its 25 pixels have to hold up to three digits, as the slider goes to 100.
  rows.push_back(Text("PercentSizeFeld", "BGPercentage", 254, 149, 25, 20, "", 12, TextAlign::Center).Bold());
  rows.push_back(Text("FotoSizePercent1", "BGPercentage", 183, 149, 66, 20, "New size is", 12, TextAlign::Center));
  return rows;
}

Rows CropBox() {
  const char* box = "GroupBoxCrop";
  Rows rows{ModeBox(box, 65, 109, 470, 140)};
  rows << SizeFields({box, "CropFotoBreiteFeld", "CropFotoHoeheFeld", "StaticText28", "StaticText29", 286, 125, 153});
  rows.push_back(FormRow(ControlKind::ImageWell, "CropMonitor").In(box).At(396, 162, 78, 78));
  // Unlike the percentage slider this one goes down to 0.
  rows.push_back(StepSlider("CropFactorSlider", box, 193, 219, 180, 16, 0, 100, 75));
  rows.push_back(Text("StaticText10", box, 153, 191, 80, 20, "Image detail:", 12));
  // As in PercentageBox the dots follow the slider, here at about 1.62 pixels a step: 25 stands at
  // 239 and 75 at 320, 81 pixels for 50 steps, with 50 between them at 280.
  for (auto [name, left, caption] : {std::tuple{"Crop25Button", 239, "25"}, std::tuple{"Crop50Button", 280, "50"},
                                     std::tuple{"Crop75Button", 320, "75"}})
    rows.push_back(DotButton(name, box, left, 206, caption));
  rows.push_back(Text("CropFactorFeld", box, 341, 201, 50, 16, "100", 11));
  rows.push_back(Popup("CropResMenu", box, -1, 371, 128, 125, 20, CommonSizeRows(), kLucida, 12));
  return rows;
}

}  // namespace prefform
