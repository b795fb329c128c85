// The "File Name" page: the rename-mode menu, the number box, the prefix and suffix box and the
// find and replace box sharing one area (one shows at a time), and the example of the new names.
#include "ui/prefs/editors/NameExample.h"
#include "ui/prefs/form/PrefWinForm.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace prefform {

namespace {

const QString kTwentyDigits = QString(20, QChar('#'));

FormRow NameBox(const char* name, int top, int height) {
  return OptionBox(name, "PrefMenuTab", kFileNamePage, 65, top, 470, height);
}

// The text fields of the page: 12 point, tab stops in the order built.
FormRow NameField(const char* name, const char* box, int left, int top, int width) {
  return FormRow(ControlKind::TextField, name)
      .In(box)
      .At(left, top, width, 20)
      .Font(kLucida, 12)
      .TextColor(kBlack)
      .TabStop();
}

// A field of a name's text: it refuses what a file name cannot hold, typed or pasted.
FormRow NameTextField(const char* name, const char* box, int left, int top, int width) {
  return NameField(name, box, left, top, width).Refuse(prefedit::RefusedNameCharacters());
}

}  // namespace

Rows RenameChooser() {
  return {Popup("RenameMenu", "PrefMenuTab", kFileNamePage, 60, 44, 270, 20,
                {"New name with Prefix, Suffix and Index", "Add Prefix and Suffix", "Add Prefix", "Add Suffix",
                 "Find String and Replace it"},
                kSystem, 12)};
}

Rows NameExampleBox() {
  return {
      Box("BGbeispiel", "PrefMenuTab", kFileNamePage, 115, 202, 370, 46, kExampleFill),
      FormRow(ControlKind::Label, "NameMonitorFeld")
          .In("BGbeispiel")
          .At(117, 207, 366, 36)
          .Font(kSystem, 10)
          .TextColor(kBlack)
          .Align(TextAlign::Center)
          .Multiline(),
  };
}

Rows PrefixSuffixBox() {
  return {
      NameBox("GroupBoxPreSuf", 138, 60),
      NameTextField("PrefixFeld", "GroupBoxPreSuf", 283, 145, 120),
      NameTextField("SuffixFeld", "GroupBoxPreSuf", 283, 171, 120),
      FieldCaption("SuffixText", "GroupBoxPreSuf", 91, 172, 140, 20, "Suffix:"),
      FieldCaption("PrefixText", "GroupBoxPreSuf", 91, 146, 140, 20, "Prefix:"),
  };
}

Rows IndexBox() {
  return {
      NameBox("GroupBoxIDX", 74, 60),
      NameField("NummerFeld", "GroupBoxIDX", 283, 82, 120).Mask(kTwentyDigits),
      NameField("IncrementFeld", "GroupBoxIDX", 283, 107, 120).Mask(kTwentyDigits),
      FieldCaption("StaticText1", "GroupBoxIDX", 91, 108, 140, 20, "Increment:"),
      FieldCaption("StaticText6", "GroupBoxIDX", 91, 83, 140, 20, "Number of first Image:"),
      Check("LastIndexBox", "GroupBoxIDX", 410, 82, 96, 20, " Use last index", 10),
  };
}

Rows FindReplaceBox() {
  return {
      NameBox("GroupBoxFind", 89, 90),
      Text("NoteCS", "GroupBoxFind", 431, 123, 80, 20, "Case Sensitive", 10, TextAlign::Center),
      NameTextField("FindFeld", "GroupBoxFind", 211, 109, 200),
      NameTextField("ReplaceFeld", "GroupBoxFind", 211, 139, 200),
      FieldCaption("ReplaceText", "GroupBoxFind", 91, 139, 80, 20, "Replace with:"),
      FieldCaption("FindText", "GroupBoxFind", 90, 109, 80, 20, "Find:"),
  };
}

}  // namespace prefform
