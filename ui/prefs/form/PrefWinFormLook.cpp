/*
 * Builds the rows the pages are made of, so that one kind of control looks alike wherever it
 * stands. A function either starts a FormRow of one control kind and chains place, font and
 * colours onto it, or narrows another: OptionBox and DescriptionBox rest on Box, FieldCaption and
 * ValueLabel on Text. Rows are returned by value, so a page can chain more onto one, such as
 * Bold() or HelpTag(), before it stores it.
 */
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

// `page` is the tab page when the parent is a tab panel; callers pass -1 for a parent that is a
// box.
FormRow Box(const char* name, const char* parent, int page, int left, int top, int width, int height,
            Color fill, Color border) {
  return FormRow(ControlKind::RoundRectangle, name)
      .In(parent, page)
      .At(left, top, width, height)
      .Fill(fill)
      .Border(border)
      .Oval(16, 16);
}

FormRow OptionBox(const char* name, const char* parent, int page, int left, int top, int width, int height) {
  return Box(name, parent, page, left, top, width, height, kOptionFill);
}

FormRow DescriptionBox(const char* name, int top, int height, Color fill) {
  // Runs from 264 to 536 inside the mode band. Oval is given again for tighter corners than Box's
  // 16 x 16.
  return Box(name, "RoundRectangle2", -1, 264, top, 272, height, fill).Oval(8, 8);
}

FormRow DescriptionText(const char* name, const char* box, int top, int width, int height, const QString& text,
                        bool multiline) {
  // The text starts 6 pixels inside its description box; a width above 266 would pass the box's
  // right edge at 536.
  return FormRow(ControlKind::Label, name)
      .In(box)
      .At(270, top, width, height)
      .Caption(text)
      .Font(kLucida, 11)
      .TextColor(kDescriptionText)
      .Align(TextAlign::Left)
      .Multiline(multiline);
}

// The mask has eight digit places, and 99999999 still fits an int32_t.
FormRow SizeField(const char* name, const char* box, int left, int top, int width, int height) {
  return FormRow(ControlKind::TextField, name)
      .In(box)
      .At(left, top, width, height)
      .Font(kLucida, 12)
      .TextColor(kBlack)
      .Mask("########")
      .TabStop();
}

// Unlike SizeField it is not made a tab stop.
FormRow ThreeDigitField(const char* name, const char* box, int left, int top) {
  return FormRow(ControlKind::TextField, name)
      .In(box)
      .At(left, top, 32, 18)
      .Font(kLucida, 11)
      .TextColor(kBlack)
      .Align(TextAlign::Left)
      .Mask("###")
      .NoFocusRing();
}

FormRow Text(const char* name, const char* parent, int left, int top, int width, int height, const QString& text,
             int points, TextAlign align) {
  return FormRow(ControlKind::Label, name)
      .In(parent)
      .At(left, top, width, height)
      .Caption(text)
      .Font(kLucida, points)
      .TextColor(kBlack)
      .Align(align);
}

// Right-aligned, so captions of different lengths end at the same distance from their fields.
FormRow FieldCaption(const char* name, const char* box, int left, int top, int width, int height, const QString& text) {
  return Text(name, box, left, top, width, height, text, 12, TextAlign::Right);
}

// Right alignment keeps the last digit in place as a value grows from one digit to three.
FormRow ValueLabel(const char* name, const char* box, int left, int top, int width, int height) {
  return Text(name, box, left, top, width, height, QStringLiteral("000"), 10, TextAlign::Right);
}

FormRow DotButton(const char* name, const char* box, int left, int top, const char* caption) {
  return FormRow(ControlKind::BevelButton, name)
      .In(box)
      .At(left, top, kDotSide, kDotSide)
      .Caption(caption)
      .Font(kLucida, 10)
      .TextColor(kBlack);
}

// `value` is passed on as given, so it has to lie from minimum to maximum, as 40 does in 1 to 100.
FormRow StepSlider(const char* name, const char* box, int left, int top, int width, int height, int minimum,
                   int maximum, int value) {
  return FormRow(ControlKind::Slider, name)
      .In(box)
      .At(left, top, width, height)
      .Range(minimum, maximum)
      .Value(value)
      .Steps(1, 1);
}

FormRow Check(const char* name, const char* box, int left, int top, int width, int height, const QString& caption,
              int points) {
  return FormRow(ControlKind::CheckBox, name)
      .In(box)
      .At(left, top, width, height)
      .Caption(caption)
      .Font(kLucida, points)
      .TextColor(kBlack)
      .Value(0);
}

FormRow Button(const char* name, const char* parent, int left, int top, int width, int height,
               const QString& caption, int points) {
  return FormRow(ControlKind::PushButton, name)
      .In(parent)
      .At(left, top, width, height)
      .Caption(caption)
      .Font(kLucida, points);
}

// `page` works as for Box, but the font is the caller's choice.
FormRow Popup(const char* name, const char* parent, int page, int left, int top, int width, int height,
              const QStringList& rows, const QString& font, int points) {
  return FormRow(ControlKind::PopupMenu, name)
      .In(parent, page)
      .At(left, top, width, height)
      .Rows(rows)
      .Value(0)
      .Font(font, points);
}

}  // namespace prefform
