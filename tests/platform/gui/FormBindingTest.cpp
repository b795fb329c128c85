// Declared controls and handlers, and the attributes the form builder gives the controls.
#include "GuiTestSupport.h"
#include "platform/gui/FormBinding.h"
#include "platform/gui/Timer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using guitest::FormWindow;
using guitest::Open;

namespace {

// Agrees with the declared list in names, kinds and order. The mismatch test below takes this form
// and spoils one of these at a time.
std::vector<FormRow> SampleForm() {
  return {
      FormRow(ControlKind::Label, "Caption1").At(10, 10, 80, 18).Caption("Name:"),
      FormRow(ControlKind::TextField, "Field1").At(100, 10, 80, 22).TabStop(),
      FormRow(ControlKind::PushButton, "Go").At(200, 10, 80, 20).Caption("Go"),
  };
}

// A window that declares its controls in FormBindingTestControls.def.
class DeclaredWindow : public Window {
public:
  // The rows are passed in, not fixed, so that a form which does not fit the declarations can be
  // built as well.
  explicit DeclaredWindow(std::vector<FormRow> rows) : rows_(std::move(rows)) {}

// The included file works on the list that PELBRIX_CONTROLS names at that point, so the define has
// to come right before each include. Here the list becomes the members Caption1, Field1 and Go.
#define PELBRIX_CONTROLS "platform/gui/FormBindingTestControls.def"
#include "platform/gui/FormMembers.inc"
  // Not a control and without a form row: it is a plain member whose Action is bound from the same
  // list.
  Timer Tick;

  int pressed = 0, ticks = 0;
  QStringList keys;
  void Go_Action() { ++pressed; }
  // Answers true for "x" only, so the test can tell that the answer reaches the caller and is not
  // a fixed value.
  bool Field1_KeyDown(const QString& key) {
    keys << key;
    return key == "x";
  }
  void Tick_Action() { ++ticks; }

protected:
  void Layout() override { SetLook({.title = "Declared", .visible = false}); }
  void CreateControls() override {
    // Build comes first because the binding after it ties the members to the controls that Build
    // has made. Both belong in CreateControls, so a disagreement between rows and declarations
    // shows up while the window is being constructed.
    FormBuilder::Build(*this, rows_);
#define PELBRIX_CONTROLS "platform/gui/FormBindingTestControls.def"
#include "platform/gui/FormBind.inc"
  }

private:
  std::vector<FormRow> rows_;
};

// The same list, with the handler methods declared from it as well.
class GeneratedWindow : public Window {
public:
#define PELBRIX_CONTROLS "platform/gui/FormBindingTestControls.def"
#include "platform/gui/FormMembers.inc"
// This second include declares Go_Action, Field1_KeyDown and Tick_Action inside the class, so only
// their bodies are written by hand below. Their signatures have to match the events, or the
// definitions do not compile.
#define PELBRIX_CONTROLS "platform/gui/FormBindingTestControls.def"
#include "platform/gui/FormHandlers.inc"
  Timer Tick;
  QStringList log;

protected:
  void Layout() override { SetLook({.title = "Generated", .visible = false}); }
  void CreateControls() override {
    FormBuilder::Build(*this, SampleForm());
#define PELBRIX_CONTROLS "platform/gui/FormBindingTestControls.def"
#include "platform/gui/FormBind.inc"
  }
};

void GeneratedWindow::Go_Action() { log << "Go"; }
bool GeneratedWindow::Field1_KeyDown(const QString& key) {
  log << key;
  return true;
}
void GeneratedWindow::Tick_Action() { log << "Tick"; }

// Builds a window from the rows and gives back the message of the FormError that stopped it, or an
// empty string if the building succeeded. Other exceptions pass through.
std::string BuildError(std::vector<FormRow> rows) {
  auto* window = new DeclaredWindow(std::move(rows));
  std::string message;
  try {
    window->Construct();
  } catch (const FormError& e) {
    message = e.what();
  }
  // The window was made with new and is not deleted here directly: closing it hands it to
  // DeleteClosedWindows, also when its construction stopped halfway.
  window->Close();
  guitest::DeleteClosedWindows();
  return message;
}

// Sends one key press per character, so a field's filter judges each letter by itself, as with
// real typing. The key code is 0 because a line edit takes the letter from the event's text.
// sendEvent delivers at once, so the result can be read straight after.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

}  // namespace

TEST(FormBinding, DeclaredMembersAndHandlersAreBound) {
  auto window = Open<DeclaredWindow>(SampleForm());
  ASSERT_NE(window->Caption1, nullptr);
  ASSERT_NE(window->Field1, nullptr);
  ASSERT_NE(window->Go, nullptr);
  EXPECT_EQ(window->Caption1->Text(), "Name:");
  window->Go->Push();
  EXPECT_EQ(window->pressed, 1);
  // Handlers take the event's own arguments and give its answer.
  EXPECT_TRUE(window->Field1->KeyDown("x"));
  EXPECT_FALSE(window->Field1->KeyDown("y"));
  EXPECT_EQ(window->keys, QStringList({"x", "y"}));
  // ON binds plain members with events too.
  ASSERT_TRUE(window->Tick.Action);
  // Calling Action directly tests the binding without waiting for the timer to fire.
  window->Tick.Action();
  EXPECT_EQ(window->ticks, 1);
}

TEST(FormBinding, HandlerMethodsAreDeclaredFromTheListWithTheirEventsSignatures) {
  auto window = Open<GeneratedWindow>();
  window->Go->Push();
  EXPECT_TRUE(window->Field1->KeyDown("k"));
  window->Tick.Action();
  // One log for all three handlers also shows that each call ran its own handler once, in the
  // order made.
  EXPECT_EQ(window->log, QStringList({"Go", "k", "Tick"}));
}

// A form and its declarations that do not agree stop the building with a message naming the row.
TEST(FormBinding, MismatchesBetweenFormAndDeclarationsAreRefused) {
  std::vector<FormRow> extra = SampleForm();
  extra.push_back(FormRow(ControlKind::Label, "Undeclared").At(0, 40, 50, 18));
  EXPECT_EQ(BuildError(extra), "form row 'Undeclared' is not declared");

  std::vector<FormRow> missing = SampleForm();
  // The last row is "Go", so its declaration is left without a control.
  missing.pop_back();
  EXPECT_EQ(BuildError(missing), "the declared control 'Go' has no form row");

  std::vector<FormRow> wrongKind = SampleForm();
  // Same name and place in the list, but a label where a text field is declared: agreeing names
  // are not enough.
  wrongKind[1] = FormRow(ControlKind::Label, "Field1");
  EXPECT_EQ(BuildError(wrongKind), "form row 'Field1' is not the kind its declaration says");

  std::vector<FormRow> reordered = SampleForm();
  // With the first two rows swapped, the form builds Field1 first while the declarations begin
  // with Caption1. Nothing is missing here; the order alone is refused.
  std::swap(reordered[0], reordered[1]);
  EXPECT_EQ(BuildError(reordered),
            "the declared control 'Caption1' is not declared in the order the form builds it (expected 'Field1')");
}

// Tab stops follow the order of creation; a field that is no tab stop still takes a click.
TEST(FormBuilder, TabStopsFollowTheOrderOfCreation) {
  auto window = Open(std::vector<FormRow>{
      FormRow(ControlKind::TextField, "Height").At(10, 10, 60, 22).TabStop(),
      FormRow(ControlKind::TextField, "Quality").At(10, 40, 60, 22),
      FormRow(ControlKind::CheckBox, "Switch").At(10, 70, 60, 22).Caption("On"),
      FormRow(ControlKind::TextField, "Width").At(100, 10, 60, 22).TabStop(),
      FormRow(ControlKind::PushButton, "Save").At(100, 40, 60, 20).Caption("Save").TabStop(),
  });
  QWidget* height = window->Control("Height")->Widget();
  // Quality and Switch were created between Height and Width but are no tab stops, so the chain
  // goes straight from Height to Width and on to Save.
  EXPECT_EQ(height->nextInFocusChain(), window->Control("Width")->Widget());
  EXPECT_EQ(window->Control("Width")->Widget()->nextInFocusChain(), window->Control("Save")->Widget());
  EXPECT_EQ(window->Control("Quality")->Widget()->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(window->Control("Switch")->Widget()->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(window->Control("Save")->TabStop());
}

// A digit mask takes digits only, as many as it has places, typed or pasted; code may set any text.
TEST(FormBuilder, DigitMasksTakeDigitsUpToTheirLength) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Size").At(10, 10, 80, 22).Mask("###")});
  auto* field = window->Get<TextField>("Size");
  // Traced: 1 goes in, a is dropped, 2 goes in, b is dropped, 3 fills the last of the three
  // places, and 4 finds none left, giving "123".
  Type(field->Widget(), "1a2b34");
  EXPECT_EQ(field->Text(), "123");
  field->SetText("");
  // A paste that breaks the mask is refused whole: the field stays empty and does not keep the
  // "7". The same holds for the four digits below, which are not cut to three.
  QApplication::clipboard()->setText("7x");
  qobject_cast<QLineEdit*>(field->Widget())->paste();
  EXPECT_EQ(field->Text(), "");
  QApplication::clipboard()->setText("4567");  // one digit too many
  qobject_cast<QLineEdit*>(field->Widget())->paste();
  EXPECT_EQ(field->Text(), "");
  QApplication::clipboard()->setText("456");
  qobject_cast<QLineEdit*>(field->Widget())->paste();
  EXPECT_EQ(field->Text(), "456");
  // SetText goes past the mask, so letters and more than three characters stay as set.
  field->SetText("Text 1234");
  EXPECT_EQ(field->Text(), "Text 1234");
}

// Refused characters and control characters stay out of typed and pasted text (the rest goes in,
// the insertion point after it); code may set any text. With a mask, the digits are held to it too.
TEST(FormBuilder, RefusedCharactersStayOutOfTypedAndPastedText) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Name").At(10, 10, 80, 22).Refuse(":/"),
                                          FormRow(ControlKind::TextField, "Digits").At(10, 40, 80, 22).Mask("###").Refuse("-")});
  auto* field = window->Get<TextField>("Name");
  auto* edit = qobject_cast<QLineEdit*>(field->Widget());
  Type(field->Widget(), "a:b/c");
  EXPECT_EQ(field->Text(), "abc");
  struct Case {
    const char* pasted;
    const char* expected;
  };
  // Unlike the mask, refused characters do not stop a paste; they are taken out and the rest goes
  // in. Tabs, line ends and the delete character \x7f go the same way, and a paste of nothing but
  // refused characters leaves the field empty.
  for (const Case& c : {Case{"x/y:z", "xyz"}, Case{"one\ttwo\r\nthree", "onetwothree"}, Case{"::", ""},
                        Case{"del\x7f!", "del!"}}) {
    SCOPED_TRACE(c.pasted);
    field->SetText("");
    QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    edit->paste();
    EXPECT_EQ(field->Text(), c.expected);
  }
  // Traced: the insertion point is between a and b, "/1:2" loses its two refused characters and
  // "12" goes in, giving "a12b". The point moves from 1 by the two characters that went in, not
  // the four pasted, and ends at 3.
  field->SetText("ab");
  edit->setCursorPosition(1);
  QApplication::clipboard()->setText("/1:2");
  edit->paste();
  EXPECT_EQ(field->Text(), "a12b");
  EXPECT_EQ(edit->cursorPosition(), 3);
  field->SetText("set: by/code");
  EXPECT_EQ(field->Text(), "set: by/code");

  auto* digits = window->Get<TextField>("Digits");
  // The refused "-" is taken out before the mask is applied: "1-2-3" becomes "123", which fits
  // three places. Held to the mask first, the paste would be refused whole.
  QApplication::clipboard()->setText("1-2-3");
  qobject_cast<QLineEdit*>(digits->Widget())->paste();
  EXPECT_EQ(digits->Text(), "123");
  Type(digits->Widget(), "4");  // one digit too many
  EXPECT_EQ(digits->Text(), "123");
}

TEST(FormBuilder, SlidersStepsPicturesAndLineColours) {
  PicturePtr sample = NewPicture(4, 4, 32);
  // The image wells get a function that supplies the picture, not the picture itself; one that
  // supplies a null picture leaves its well empty.
  auto window = Open(std::vector<FormRow>{
      FormRow(ControlKind::Slider, "Level").At(10, 10, 100, 16).Range(1, 100).Value(75).Steps(1, 10),
      FormRow(ControlKind::ImageWell, "Well").At(10, 40, 78, 78).Picture([sample] { return sample; }),
      FormRow(ControlKind::ImageWell, "Empty").At(100, 40, 78, 78).Picture([] { return PicturePtr(); }),
      FormRow(ControlKind::Line, "Rule").From(10, 130, 40, 130).LineColor(RGB(140, 140, 140)).LineWidth(3),
  });
  auto* slider = window->Get<Slider>("Level");
  EXPECT_EQ(slider->Value(), 75);
  EXPECT_EQ(slider->Minimum(), 1);
  EXPECT_EQ(slider->LineStep(), 1);
  EXPECT_EQ(slider->PageStep(), 10);
  // Compares pointers: the well holds the very picture supplied, not a copy of it.
  EXPECT_EQ(window->Get<ImageWell>("Well")->Image(), sample);
  EXPECT_EQ(window->Get<ImageWell>("Empty")->Image(), nullptr);
  auto* line = window->Get<Line>("Rule");
  EXPECT_EQ(line->LineColor(), RGB(140, 140, 140));
  // From takes both end points, so the third number, 40, is the x of the second end.
  EXPECT_EQ(line->X2(), 40);
}
