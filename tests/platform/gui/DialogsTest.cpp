/*
 * Runs message boxes, file, folder and colour choosers, desktop requests and a menu bar with
 * nobody at the screen. The dialog tests queue answers on a ScriptedDialogs, make the call under
 * test and then read from its log what the dialog offered. Answers are used up in the order they
 * were queued, so the queue has to follow the order of the calls. The desktop test works the same
 * way with a recorder that stands behind Desktop::Current(). The menu test builds a bar from rows,
 * gives it to a window and chooses items by name, so enabling and handlers are checked together.
 */
#include "GuiTestSupport.h"
#include "doubles/DesktopRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Menu.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

TEST(Dialogs, MsgBoxCodesGiveTheirButtonsAndAnswers) {
  using namespace msgbox;
  // The codes keep the framework's numbers: the stop question is 36, a caution 48.
  static_assert((YesNo | QuestionIcon) == 36 && CautionIcon == 48 && StopIcon == 16 && Yes == 6 && No == 7);
  struct Case {
    int code;
    QStringList buttons;
    const char* press;
    int answer;
  } cases[] = {
      {OKOnly, {"OK"}, "OK", OK},
      {StopIcon, {"OK"}, "OK", OK},
      {CautionIcon, {"OK"}, "OK", OK},
      {YesNo | QuestionIcon, {"Yes", "No"}, "Yes", Yes},
      {YesNo | QuestionIcon, {"Yes", "No"}, "No", No},
      {OKCancel | CautionIcon, {"OK", "Cancel"}, "OK", OK},
      {OKCancel | CautionIcon, {"OK", "Cancel"}, "Cancel", Cancel},
      {YesNoCancel, {"Yes", "No", "Cancel"}, "Cancel", Cancel},
      {AbortRetryIgnore, {"Abort", "Retry", "Ignore"}, "Ignore", Ignore},
      {RetryCancel, {"Retry", "Cancel"}, "Retry", Retry},
  };
  // Each row gets its own ScriptedDialogs, so its log holds that one box and entry 0 is the right
  // one to look at.
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    dialogs.Press(c.press);
    EXPECT_EQ(MsgBox("Text", c.code, ""), c.answer) << c.code << " " << c.press;
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].buttons, c.buttons) << c.code;
  }
  // These two look at the request itself, with no box shown. The default button is counted from 0,
  // so SecondDefault gives 1, which is Cancel on an OK/Cancel box.
  EXPECT_EQ(MsgBoxRequest("t", CautionIcon, "").icon, MessageIcon::Caution);
  EXPECT_EQ(MsgBoxRequest("t", OKCancel | CautionIcon | SecondDefault, "").defaultButton, 1);
}

TEST(Dialogs, MessageDialogReturnsThePressedButtonObject) {
  ScriptedDialogs dialogs;
  MessageDialog dialog;
  dialog.Icon = 1;
  dialog.ActionButton()->Caption = "Yes";
  dialog.CancelButton()->Visible = true;
  dialog.AlternateActionButton()->Visible = true;
  dialog.AlternateActionButton()->Caption = "Replace all";
  dialog.Message = "The file ''a.jpg'' still exists in the folder.";
  dialog.Explanation = "Click ''Yes'' to replace the file.";
  dialogs.Press("Replace all", "a.jpg").Press("Cancel").Press("Yes");
  // ShowModal answers with a pointer to one of the dialog's own buttons, so a caller compares
  // objects and a changed caption such as "Replace all" does not matter. The same dialog can be
  // shown again.
  EXPECT_EQ(dialog.ShowModal(), dialog.AlternateActionButton());
  EXPECT_EQ(dialog.ShowModal(), dialog.CancelButton());
  EXPECT_EQ(dialog.ShowModal(), dialog.ActionButton());
  // The buttons are logged as action, alternate, cancel, although the cancel button was made
  // visible before the alternate one.
  EXPECT_EQ(dialogs.Log()[0].buttons, (QStringList{"Yes", "Replace all", "Cancel"}));
  EXPECT_TRUE(dialogs.Log()[0].text.contains("Click ''Yes''"));
}

TEST(Dialogs, FolderFileAndColourAnswersAndCancelKeepsTheColour) {
  ScriptedDialogs dialogs;
  dialogs.ChooseFolder("/tmp/out").ChooseFolder("").ChooseFile("/tmp/w.png").ChooseColour(QColor(1, 2, 3)).ChooseColour(std::nullopt);
  EXPECT_EQ(SelectFolder(), "/tmp/out");
  EXPECT_EQ(SelectFolder(), "");
  EXPECT_EQ(GetOpenFolderItem("image/jpeg;image/png;image/psd"), "/tmp/w.png");
  // Entry 2 is the file dialog, after the two folder dialogs at 0 and 1. The list of types given
  // to the call has to arrive as file name patterns.
  const QString filter = dialogs.Log()[2].buttons.join(" ");
  EXPECT_TRUE(filter.contains("*.jpg") && filter.contains("*.png") && filter.contains("*.psd")) << filter.toStdString();
  QColor colour(9, 9, 9);
  EXPECT_TRUE(SelectColor(colour, "Select a Color"));
  EXPECT_EQ(colour, QColor(1, 2, 3));
  // The colour is passed by reference and written only when one is chosen. After a cancel it still
  // holds the earlier answer, so a caller can pass in its current colour and ignore the result.
  EXPECT_FALSE(SelectColor(colour, "Select a Color"));
  EXPECT_EQ(colour, QColor(1, 2, 3));
  Beep();
  EXPECT_EQ(dialogs.Beeps(), 1);
}

TEST(Dialogs, AnUnexpectedDialogIsAFailureAndDoesNotBlock) {
  std::vector<QString> reported;
  // The failures are wanted here, so they are collected instead of failing this test. The reporter
  // outlives each ScriptedDialogs, which is why the previous one is kept and put back at the end.
  auto previous = ScriptedDialogs::SetFailureReporter([&](const QString& what) { reported.push_back(what); });
  {
    ScriptedDialogs dialogs;
    EXPECT_EQ(MsgBox("Surprise", msgbox::OKCancel | msgbox::CautionIcon, ""), msgbox::Cancel);  // answered with its cancel button
    dialogs.ChooseFolder("/tmp");
    EXPECT_EQ(MsgBox("Wrong kind"), msgbox::OK);
    dialogs.Press("Maybe");
    MsgBox("No such button", msgbox::YesNo | msgbox::QuestionIcon);
    dialogs.Press("OK");  // never asked
    // Three so far: a box with no answer queued, a folder answer for a message box, and a button
    // the box does not have. The unused "OK" is only known to be unused when dialogs goes out of
    // scope, which brings the reported count to 4.
    EXPECT_EQ(dialogs.Failures().size(), 3);
  }
  ScriptedDialogs::SetFailureReporter(previous);
  EXPECT_EQ(reported.size(), 4u);  // the unused answer too
}

TEST(Desktop, TheRecorderTakesTheRequests) {
  RecordingDesktop desktop;
  EXPECT_TRUE(Desktop::Current().OpenItem("/tmp/out"));
  EXPECT_TRUE(Desktop::Current().UpdateItem("/tmp/out/a.jpg"));
  EXPECT_TRUE(ShowURL("mailto:someone@example.org"));
  desktop.Refuse(true);
  EXPECT_FALSE(Desktop::Current().OpenItem("/tmp/out/a.jpg"));
  // A refused request is still recorded, so both opened paths are listed although the second call
  // returned false.
  EXPECT_EQ(desktop.Targets("open"), (QStringList{"/tmp/out", "/tmp/out/a.jpg"}));
  EXPECT_EQ(desktop.Targets("update"), QStringList{"/tmp/out/a.jpg"});
  EXPECT_EQ(desktop.Targets("url"), QStringList{"mailto:someone@example.org"});
}

namespace {

class MenuWindow : public guitest::FormWindow {
public:
  MenuWindow() : FormWindow({FormRow(ControlKind::PushButton, "PrefButton").At(0, 0, 90, 20)}, true) {}
  int resizes = 0;
  // The item follows the button's state each time this runs. It uses bar without a check, so bar
  // has to be set before the window is asked to enable its menu items.
  void Event_EnableMenuItems() override {
    bar->Find("PreferencesMenu")->SetEnabled(Get<PushButton>("PrefButton")->Enabled());
  }
  MenuBar* bar = nullptr;
};

}  // namespace

TEST(Menu, ItemsFromRowsRunTheWindowsHandlersAndFollowEnabling) {
  std::unique_ptr<MenuBar> bar = BuildMenuBar({
      {"", "FileMenu", "&File", "", false},
      {"FileMenu", "AboutPelbrixMenu", "About Pelbrix ...", "Cmd+I", true, MenuItem::Role::About},
      {"FileMenu", "Sep", "-", "", false},
      {"FileMenu", "PreferencesMenu", "Preferences ...", "Cmd+,", true, MenuItem::Role::Preferences},
      {"FileMenu", "ResizeMenu", "Resize", "Cmd+R", true},
      {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", true, MenuItem::Role::Quit},
  });
  ASSERT_NE(bar->Child("FileMenu"), nullptr);
  // The separator counts as an item: four named entries and "Sep" make 5.
  EXPECT_EQ(bar->Child("FileMenu")->Count(), 5);
  // Qt's "Ctrl" in a shortcut means the Command key on macOS, hence the translation.
  EXPECT_EQ(MenuItem::QtShortcut("Cmd+R"), "Ctrl+R");
  auto window = guitest::Open<MenuWindow>();
  window->bar = bar.get();
  window->SetMenuBar(bar.get());
  int prefs = 0;
  window->AddMenuHandler("PreferencesMenu", [&] {
    ++prefs;
    return true;
  });
  EXPECT_TRUE(bar->Choose("PreferencesMenu"));
  window->Get<PushButton>("PrefButton")->SetEnabled(false);
  // Only the button was disabled, not the menu item. The choice is refused because the item's
  // state is taken from the button in Event_EnableMenuItems, and the handler's count stays at 1.
  EXPECT_FALSE(bar->Choose("PreferencesMenu"));
  EXPECT_EQ(prefs, 1);
  EXPECT_FALSE(bar->Choose("ResizeMenu"));  // nobody handles it
  auto* qtBar = window->TopLevel()->findChild<QMenuBar*>();
  ASSERT_NE(qtBar, nullptr);
  // The Qt bar holds one action, the File menu; its five items sit inside that menu and are not
  // counted here.
  EXPECT_EQ(qtBar->actions().size(), 1);
}
