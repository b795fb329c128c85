// The default target folder on the "Options/ Saving" page: the box takes a dropped folder, the
// button asks for one, and the check box tests the folder shown. A chosen folder goes into the
// settings at once (closing without saving reloads the preset, which undoes it).
#include "ui/prefs/PrefWin.h"

#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace {

// A folder whose name no preset can keep is refused here, where it is chosen, rather than at Save.
void SetTargetFolder(PrefWinClass& w, const FolderItem& folder) {
  if (!PresetCanKeepPath(folder.AbsolutePath())) {
    const QString eol = EndOfLine();
    MsgBox("The folder ''" + folder.AbsolutePath() + "'' cannot be the default target folder:" + eol + eol +
           UnkeptPathReason() + eol + eol + "Please choose another folder!");
    return;
  }
  MainWinClass& main = MainWin();
  main.DefaultTargetFolder = folder.AbsolutePath();
  w.TargetFolderMonitorFeld->SetText(main.DefaultTargetFolder);
  w.TargetFolderMonitorFeld->SetTextColor(prefform::kBlack);
  w.UseTargetBox->SetEnabled(true);  // its value stays: a set folder does not check it
}

}  // namespace

void PrefWinClass::GroupBoxTargetFolder_Open() { GroupBoxTargetFolder->AcceptFileDrop(QStringLiteral("fold")); }

void PrefWinClass::GroupBoxTargetFolder_DropObject(const QStringList& paths) {
  BringToFront();
  // Only the first item counts, and only a folder.
  if (!paths.isEmpty()) {
    const FolderItem item = GetFolderItem(paths.first());
    if (!item.IsNil() && item.Directory()) SetTargetFolder(*this, item);
  }
  Refresh(true);
}

void PrefWinClass::UseTargetBox_Action() {
  const QString shown = TargetFolderMonitorFeld->Text();
  const FolderItem item = GetFolderItem(shown);
  if (!item.IsNil() && !shown.isEmpty() && item.Exists()) {
    TargetFolderMonitorFeld->SetTextColor(prefform::kBlack);
    UseTargetBox->SetEnabled(true);
    return;
  }
  TargetFolderMonitorFeld->SetTextColor(prefform::kWarningRed);
  UseTargetBox->SetEnabled(false);
  if (UseTargetBox->Value()) UseTargetBox->SetValue(false);
}

void PrefWinClass::SetTargetFolderButton_Action() {
  const QString chosen = SelectFolder();
  if (!chosen.isEmpty()) SetTargetFolder(*this, GetFolderItem(chosen));
}
