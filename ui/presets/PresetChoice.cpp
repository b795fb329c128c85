// Choosing and deleting presets in the preset window: a click on a row or a key that moves in the
// list (an arrow, Home, End, Page Up, Page Down) loads that preset; "Delete Preset" and "Delete all
// Presets" ask first, then delete files and list the folder anew. Deleting changes neither the
// settings nor the preferences window.
#include "ui/presets/PresetWin.h"

#include "platform/Exceptions.h"
#include "platform/files/FileFailure.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Keyboard.h"
#include "platform/text/Text.h"
#include "settings/PresetFolderEdits.h"
#include "settings/SettingsFiles.h"

namespace {

constexpr int kQuestion = msgbox::OKCancel | msgbox::CautionIcon;

QString DeleteQuestion(const QString& name) {
  return QStringLiteral("Do yau want to delete the Preset ''") + name + QStringLiteral("'' ?") + EndOfLine() +
         EndOfLine() + QStringLiteral("Click on button ''Cancel'' to hold this Preset or click on button ''Ok'' ") +
         QStringLiteral("to delete the Preset.");
}

QString DeleteAllQuestion() {
  return QStringLiteral("Do yau want to delete all Presets ?") + EndOfLine() + EndOfLine() +
         QStringLiteral("Click on button ''Cancel'' to hold the Presets or click on button ''Ok'' ") +
         QStringLiteral("to delete all Presets.");
}

// A printable character typed, with which a list selects the row it begins.
bool IsTypedCharacter(const QString& key) { return key.size() == 1 && !Keyboard::CommandKey() && key[0].isPrint(); }

// A row whose file went away after the list was made.
QString GoneMessage(const FolderItem& file) {
  const IOException gone(file.AbsolutePath().toStdString(),
                         "The file is no longer there: the list now shows the folder as it is.");
  return DescribeFileFailure(QStringLiteral("The Preset could not be loaded:"), file, gone);
}

QString StayedMessage(const QStringList& stayed) {
  return QStringLiteral("These Presets could not be deleted:") + EndOfLine() + EndOfLine() + stayed.join(EndOfLine());
}

}  // namespace

bool PresetWinClass::LoadSequence(int row) {
  // Painted at once: the load runs no event loop of its own, so no click or key comes in between.
  LoadPresetLabel->SetVisible(true);
  LoadPresetLabel->RefreshNow();
  const bool known = row >= 0 && row < PresetList->ListCount();
  const FolderItem file = known ? PresetFile(PresetList->Cell(row, 0)) : FolderItem();
  const bool loaded = LoadPreset(row);
  LoadPresetLabel->SetVisible(false);
  if (!loaded) MsgBox(GoneMessage(file));
  PresetList->SetFocus();
  Refresh(true);
  return loaded;
}

bool PresetWinClass::PresetList_CellClick(int row, int column, int x, int y) {
  // Also a row that is selected and loaded already loads again. A list refilled meanwhile has other
  // rows under the pointer: it selects none of them.
  return !LoadSequence(row);
}

bool PresetWinClass::PresetList_KeyDown(const QString& key) {
  // The preset loads before the selection moves onto its row, as the list would move it, so the
  // selected row is always the preset loaded last: keys that would select a row without loading it
  // (a letter, Up with no row selected) are dropped. At an end the list stays.
  const int row = PresetList->RowForKey(key);
  if (row < 0) return IsTypedCharacter(key);
  const int selected = PresetList->ListIndex();
  if (row == selected || (key == Chr(30) && selected < 0)) return true;
  if (LoadSequence(row)) PresetList->SetListIndex(row);  // else the list was refilled: nothing selected
  return true;
}

void PresetWinClass::PresetList_DoubleClick() {}  // its first click has loaded the row

void PresetWinClass::ButtDelete_Action() {
  if (PresetList->ListIndex() < 0) return;
  const QString name = PresetList->Text();
  if (MsgBox(DeleteQuestion(name), kQuestion) == msgbox::OK) {
    try {
      DeletePresetFile(name);
    } catch (const std::exception& e) {
      MsgBox(DescribeFileFailure(QStringLiteral("The Preset could not be deleted:"), PresetFile(name), e));
    }
    RefillPresetList();
    if (PresetList->ListCount() > 0) {
      ButtDeleteAll->SetEnabled(true);
      PresetList->SetListIndex(0);  // selected, not loaded
    } else {
      ButtDeleteAll->SetEnabled(false);
    }
  }
  Refresh(true);
}

void PresetWinClass::ButtDeleteAll_Action() {
  if (MsgBox(DeleteAllQuestion(), kQuestion) == msgbox::OK) {
    // What the list shows, and nothing else: a file added since, or one that is no preset, stays.
    QStringList names;
    for (int row = 0; row < PresetList->ListCount(); ++row) names << PresetList->List(row);
    const QStringList stayed = DeletePresetFiles(names);
    RefillPresetList();
    ButtDeleteAll->SetEnabled(false);
    if (!stayed.isEmpty()) MsgBox(StayedMessage(stayed));
  }
  Refresh(true);
}
