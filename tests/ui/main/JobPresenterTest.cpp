// What a person reads of the job: the texts the states become, and the questions as message
// boxes (through the headless host, which presents as the main window does).
#include "doubles/HeadlessJobHost.h"
#include "doubles/ScriptedDialogs.h"
#include "ui/main/JobTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using engine::OverwriteAnswer;
using engine::SizeNote;
using engine::SkipCause;
using engine::SkipReason;
using jobtexts::SkipTexts;

// The percentage is passed beside the label because the label holds only a number and a note: 310
// with the note Percent and the argument 31 gives "310 (31%)". The other rows pass 0, and no
// percentage appears in their texts. Cropped is the one note written without brackets, and None
// leaves the bare number.
TEST(JobTexts, SizeLabels) {
  const struct {
    engine::SizeLabel label;
    int percent;
    const char* text;
  } cases[] = {
      {{310, SizeNote::Percent}, 31, "310 (31%)"},   {{640, SizeNote::Fixed}, 0, "640 (Fixed)"},
      {{360, SizeNote::Calculated}, 0, "360 (calculated)"},
      {{800, SizeNote::LongestSide}, 0, "800 (longest side)"},
      {{480, SizeNote::Cropped}, 0, "480 cropped"},  {{800, SizeNote::Landscape}, 0, "800 (Landscape)"},
      {{600, SizeNote::Portrait}, 0, "600 (Portrait)"}, {{640, SizeNote::None}, 0, "640"},
  };
  for (const auto& c : cases) EXPECT_EQ(jobtexts::SizeLabelText(c.label, c.percent), c.text);
}

// Under a limit, the two optional numbers land crosswise: the reason's first number fills the
// second text and its second number the first, so 800 and 600 give "Under limit ( 600 )" and then
// "Under limit ( 800 )". A number that is absent leaves its text empty. The other causes put the
// same words in both texts, and the row text repeats them after "Not resized."
TEST(JobTexts, SkipReasons) {
  const QString row = "Not resized. (Under Limit)";
  const struct {
    SkipReason reason;
    SkipTexts texts;
  } cases[] = {
      {{SkipCause::UnderLimit, 800, std::nullopt}, {"", "Under limit ( 800 )", row}},
      {{SkipCause::UnderLimit, std::nullopt, 600}, {"Under limit ( 600 )", "", row}},
      {{SkipCause::UnderLimit, 800, 600}, {"Under limit ( 600 )", "Under limit ( 800 )", row}},
      {{SkipCause::NotLandscape, {}, {}}, {"Not Landscape", "Not Landscape", "Not resized. (Not Landscape)"}},
      {{SkipCause::NotPortrait, {}, {}}, {"Not Portrait", "Not Portrait", "Not resized. (Not Portrait)"}},
      {{SkipCause::NotSquare, {}, {}}, {"Not Square", "Not Square", "Not resized. (Not Square)"}},
      {{SkipCause::DateLimit, {}, {}}, {"Date limit", "Date limit", "Not resized. (Date limit)"}},
      {{SkipCause::CreationDateRange, {}, {}}, {"Date c. Range", "Date c. Range", "Not resized. (Date c. Range)"}},
      {{SkipCause::ModificationRange, {}, {}}, {"Date m. Range", "Date m. Range", "Not resized. (Date m. Range)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(jobtexts::SkipTextsOf(c.reason), c.texts) << c.texts.rowText.toStdString();
}

// The step lies between 30 and 31 characters: a name of 30 still gets size 10, one of 31 gets 9.
// An empty name counts as short.
TEST(JobTexts, NameLabelTextSize) {
  EXPECT_EQ(jobtexts::NameLabelTextSize(QString(30, 'a')), 10);
  EXPECT_EQ(jobtexts::NameLabelTextSize(QString(31, 'a')), 9);
  EXPECT_EQ(jobtexts::NameLabelTextSize(""), 10);
}

TEST(JobPresenter, OverwriteQuestionTextsAndAnswers) {
  ScriptedDialogs dialogs;
  // The answers are queued before the first question and used in the order asked. The second
  // argument needs to be only a part of the question, as "''b.jpg''" shows. The apostrophe in the
  // first name must come through unchanged between the doubled quotes.
  dialogs.Press("Yes", "The file ''it's a.jpg'' still exists in the folder. Do you want to replace this file?")
      .Press("Replace all", "''b.jpg''")
      .Press("Cancel", "''c.jpg''");
  engine::HeadlessJobHost host;
  EXPECT_EQ(host.AskOverwrite("it's a.jpg"), OverwriteAnswer::Yes);
  EXPECT_EQ(host.AskOverwrite("b.jpg"), OverwriteAnswer::ReplaceAll);
  EXPECT_EQ(host.AskOverwrite("c.jpg"), OverwriteAnswer::Cancel);
  EXPECT_TRUE(dialogs.Failures().isEmpty()) << dialogs.Failures().join("; ").toStdString();
  // Stops the test here if a question is missing, since the lines below index into the log.
  ASSERT_EQ(dialogs.Log().size(), 3u);
  EXPECT_EQ(dialogs.Log()[0].buttons, QStringList({"Yes", "Replace all", "Cancel"}));
  EXPECT_TRUE(dialogs.Log()[0].text.contains(
      "Click ''Yes'' to replace the file. If you want to replace the next files too, press the "
      "button ''Replace all''."));
}

// The real message box: Esc, and closing the box, answer like its Cancel button.
TEST(JobPresenter, EscOrClosingTheRealOverwriteBoxCancels) {
  // The replaced dialogs are kept so that they can be put back at the end; the installation is
  // global and would otherwise reach later tests.
  Dialogs* previous = Dialogs::Install(nullptr);  // the Qt dialogs
  engine::HeadlessJobHost host;
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "Esc");
    bool shown = false;
    // AskOverwrite does not return while its box is open, so the action is queued first and runs
    // in the box's own event loop.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_TRUE(box);
      shown = true;
      if (close) {
        box->close();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
      }
    });
    EXPECT_EQ(host.AskOverwrite("a.jpg"), OverwriteAnswer::Cancel);
    // Proves that a box really was open, so a Cancel returned without asking would not pass.
    EXPECT_TRUE(shown);
  }
  // Reached even after a failed check: the body uses only EXPECT, and the ASSERT in the timer's
  // lambda leaves just that lambda.
  Dialogs::Install(previous);
}

TEST(JobPresenter, StatesBecomeTheWindowsTextsAndColours) {
  engine::HeadlessJobHost host;
  host.ShowStatus(engine::JobStatus::Ready);
  EXPECT_EQ(host.statusText, "R e a d y");
  EXPECT_EQ(host.statusTextColor, RGB(80, 80, 80));
  host.ShowStatus(engine::JobStatus::DropImages);
  EXPECT_EQ(host.statusText, "Drop images here.");
  host.ShowProgress(3, 12);
  EXPECT_EQ(host.statusText, "Image 3 of 12");
  // A lamp is read back as a colour, so both the lit and the unlit state are checked on the same
  // indicator.
  host.SetIndicator(engine::Indicator::Resizing, true);
  EXPECT_EQ(host.Lamp(engine::Indicator::Resizing), RGB(220, 80, 0));
  host.SetIndicator(engine::Indicator::Resizing, false);
  EXPECT_EQ(host.Lamp(engine::Indicator::Resizing), RGB(214, 219, 191));
  host.ShowSkipped("b.jpg", {SkipCause::NotSquare, {}, {}});
  // Skipped and written images go into the same list as pairs of name and text, so the newest
  // entry is the one to check.
  EXPECT_EQ(host.rows.back(), (QPair<QString, QString>("b.jpg", "Not resized. (Not Square)")));
  host.ShowWritten("01.jpg", 123456);
  EXPECT_EQ(host.rows.back(), (QPair<QString, QString>("01.jpg", " 123.456 KB")));
}
