// The button row, the tab panel and the keys: "Save as Default Set", "Factory Reset", "Close
// Preferences", Command-W and Command-Q. Every road out runs the close step (PrefWinClose.cpp).
#include "ui/prefs/PrefWin.h"

#include "platform/files/FileFailure.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Keyboard.h"
#include "platform/text/Text.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"

namespace {

QString SizeRefusal() {
  return EndOfLine() + QStringLiteral("There is a problem with the value of the width or height.") + EndOfLine() +
         EndOfLine() + QStringLiteral("Please set the width and the height of the image again!") + EndOfLine() +
         QStringLiteral("The value of the width and the height must be greater than \"0\".");
}

// Writes the Default Set; a failure is shown naming the file, the old file stays, and the answer
// is false.
bool WriteDefaultSet(const QString& failureHeadline, const std::function<void(const FolderItem&)>& write) {
  FolderItem file;
  try {
    file = DefaultSetFile();
    write(file);
    return true;
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(failureHeadline, file, e));
    return false;
  }
}

}  // namespace

bool PrefWinClass::ReadyToSave() {
  if (ValInt(FotoBreiteFeld->Text()) == 0 || ValInt(FotoHoeheFeld->Text()) == 0) {
    MsgBox(SizeRefusal());
    PrefMenuTab->SetValue(0);
    Refresh(true);
    return false;
  }
  if (ValInt(ResolutionFeld->Text()) < 16) ResolutionFeld->SetText(QStringLiteral("16"));
  return true;
}

void PrefWinClass::SaveButton_Action() {
  if (!ReadyToSave()) return;
  SetPref();
  MainWinClass& main = MainWin();
  if (!WriteDefaultSet(QStringLiteral("The Default Set could not be saved:"),
                       [&main](const FolderItem& file) { SavePref(main.Settings(), file); }))
    return;
  Close();
  main.SelectDefaultSet();  // loads the file just written
}

void PrefWinClass::ResetButton_Action() {
  // The window's edits are dropped: nothing is read from the controls.
  if (!WriteDefaultSet(QStringLiteral("The Default Set could not be reset to the factory settings:"),
                       [](const FolderItem&) { FirstSet(); }))
    return;
  MainWinClass& main = MainWin();
  Close();
  main.SelectDefaultSet();
}

void PrefWinClass::CancelButton_Action() { Close(); }

void PrefWinClass::PrefMenuTab_Close() {}

void PrefWinClass::PrefMenuTab_Open() {}

void PrefWinClass::PrefMenuTab_Change() {
  DrawWatermarkThumbnailIfSeen();
  Refresh(true);
}

bool PrefWinClass::Event_KeyDown(const QString& key) {
  if (!Keyboard::CommandKey()) return false;
  if (key.compare(u"w", Qt::CaseInsensitive) == 0) Close();
  if (key.compare(u"q", Qt::CaseInsensitive) == 0) {
    Close();
    if (Application* app = Application::Instance()) {
      app->AutoQuit = true;
      app->Quit();
    }
  }
  return false;
}
