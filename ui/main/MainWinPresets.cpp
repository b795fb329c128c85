// The main window's presets: the popup, loading a preset, the option summary and the rewriters.
#include "ui/main/MainWin.h"

#include "engine/OutputNaming.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Thread.h"
#include "platform/text/Text.h"
#include "settings/PresetKeys.h"
#include "settings/PresetRewrite.h"
#include "settings/SettingsFiles.h"
#include "ui/main/JobTexts.h"
#include "ui/main/MainWinForm.h"
#include "ui/main/OptionSummary.h"
#include "ui/main/StatusRestore.h"
#include "ui/prefs/PrefWin.h"

namespace {

// The callbacks keep a reference to the window, so they must not be called once it is gone.
PresetRewriteCallbacks WindowAnswers(MainWinClass& window) {
  return PresetRewriteCallbacks{
      .rebuildPresetList = [&window] { window.GetPresetList(); },
      .showPreferences = [] { PrefWin().Show(); },
      .showMessage = [](const QString& text) { MsgBox(text); },
  };
}

}  // namespace

void MainWinClass::PresetMenu_Open() {
  try {
    GetPresetList();
  } catch (const std::exception&) {
    // No preset folder to be had: the popup stays empty and the window still opens.
  }
}

// Folder items count from 1 and popup rows from 0, and an item without a listed preset name gets
// no row, so a row number can't be turned into a folder index. The file is found again by name.
void MainWinClass::GetPresetList() {
  PresetMenu->DeleteAllRows();
  const FolderItem folder = PresetFolder();
  for (int i = 1; i <= folder.Count(); ++i) {
    // The row is the name the item has in the folder (a link is listed under its own name).
    if (const auto name = ListedPresetName(folder.TrueItem(i))) PresetMenu->AddRow(*name);
    Thread::Yield();
  }
}

// The new row and name are recorded before the load and taken back if it fails. The order matters
// because the old values are needed for the way back.
void MainWinClass::PresetMenu_Change() {
  const int row = PresetMenu->ListIndex();
  // The remembered name is kept here, so ChosenRow can still find the preset by name when the list
  // is filled again.
  if (row < 0) {  // no row chosen: nothing to load
    PreS = 0;
    return;
  }
  const FolderItem child = PresetFolder().Child(PresetMenu->Text() + kPresetFileExtension);
  const int32_t previous = PreS;
  const QString previousName = chosenPreset_;
  PreS = row;
  chosenPreset_ = PresetMenu->Text();
  if (LoadPreset(child.IsNil() ? FolderItem() : GetFolderItem(child.AbsolutePath()))) return;
  // The settings are still those of the preset chosen before: so is the popup, unless the
  // failure rebuilt it.
  chosenPreset_ = previousName;
  // Going from row 2 to a row 5 that fails to load ends on row 2 again. A popup that no longer
  // stands on row 5, or has no row 2, is left as it is.
  if (PresetMenu->ListIndex() == row && previous >= 0 && previous < PresetMenu->ListCount()) {
    SelectRowWithoutLoading(previous);
    PreS = previous;
  }
}

// The remembered name wins over the row number: with PreS 3 and the name now listed in row 4, the
// result is 4. A negative PreS counts as 0. The result may lie beyond the last row, so callers
// compare it with ListCount.
int32_t MainWinClass::ChosenRow() const {
  QStringList rows;
  for (int row = 0; row < PresetMenu->ListCount(); ++row) rows << PresetMenu->List(row);
  return statusrestore::RowOfRememberedPreset(rows, chosenPreset_, PreS < 0 ? 0 : PreS);
}

// Without this, ChosenRow would miss the old name and fall back on the row number, which may by
// then belong to another preset.
void MainWinClass::PresetRenamed(const QString& from, const QString& to) {
  if (chosenPreset_ == from) chosenPreset_ = to;
}

// The Change handler is taken out while the row is set, because running it would load that row's
// preset. It must be put back afterwards, or later choices in the popup would load nothing.
void MainWinClass::SelectRowWithoutLoading(int row) {
  std::function<void()> change = std::move(PresetMenu->Change);
  PresetMenu->Change = nullptr;
  PresetMenu->SetListIndex(row);
  PresetMenu->Change = std::move(change);
}

// An empty FolderItem is the answer when the popup has no such row, as with an empty list.
FolderItem MainWinClass::CurrentPresetFile() const {
  const int32_t row = ChosenRow();
  if (row >= PresetMenu->ListCount()) return FolderItem();
  return PresetFolder().Child(PresetMenu->List(row) + kPresetFileExtension);
}

bool MainWinClass::GetPrefFile(const FolderItem& f) { return LoadPreset(f); }

bool MainWinClass::SelectDefaultSet() {
  for (int row = 0; row < PresetMenu->ListCount(); ++row) {
    if (PresetMenu->List(row) != kDefaultSetName) continue;
    PresetMenu->SetListIndex(row);
    return true;
  }
  return false;
}

// An empty list gives false, since the chosen row is at least 0.
bool MainWinClass::SelectRememberedPreset() {
  PreS = ChosenRow();
  if (PreS >= PresetMenu->ListCount()) return false;
  PresetMenu->SetListIndex(PreS);
  return true;
}

// The fields and lamps are written after a successful load only; a failure goes to the messages
// and repairs instead.
bool MainWinClass::LoadPreset(const FolderItem& f) {
  const PresetLoadResult result = LoadPresetFile(f, Settings());
  if (result.ok())
    ApplyLoadedPreset(result, f);
  else
    ReportLoadFailure(result);
  return result.ok();
}

void MainWinClass::ApplyLoadedPreset(const PresetLoadResult& result, const FolderItem& f) {
  // A scratch record takes the file's use-target value, so it can be remembered without writing to
  // the live settings.
  CurrentSetting stored;
  SetSettingFromText(stored, PresetKeys()[PresetSlot::UseTarget], result.values[PresetSlot::UseTarget]);
  storedUseTarget_ = stored.UseTarget;
  // These four show the stored texts as they stand in the file.
  ZielFotoBreiteFeld->SetText(result.values[PresetSlot::Width]);
  ZielFotoHoeheFeld->SetText(result.values[PresetSlot::Height]);
  ZielFotoQualityFeld->SetText(result.values[PresetSlot::Quality]);
  ZielFotoResFeld->SetText(result.values[PresetSlot::Resolution]);
  // This must follow the four texts above: a crop preset of 640 x 480 ends as "640 cropped" and
  // "480 cropped", while a free-size one keeps the stored figures.
  ShowOptionSummary();
  if (result.convertedOldPreset) MsgBox(OldPresetMessage(f));
}

void MainWinClass::ReportLoadFailure(const PresetLoadResult& result) {
  // The settings are as they were before the load; the user learns which file failed.
  if (!result.reason.isEmpty()) MsgBox(result.reason);
  // A restored default set needs the rebuilt popup and nothing more, so the steps for the kinds of
  // failure are skipped.
  if (result.defaultSetRestored) {
    GetPresetList();
    return;
  }
  if (result.failure == PresetLoadResult::Failure::NilObject) PrefWin().Show();
  if (result.failure == PresetLoadResult::Failure::OutOfBounds) GetPresetList();
}

void MainWinClass::ShowOptionSummary() {
  using namespace mainwinform;
  const OptionSummary summary = SummarizeOptions(Settings());
  if (summary.namePreview) ZielFotoNameFeld->SetText(*summary.namePreview);
  // The text size follows what the label now holds, which may be the older text when the summary
  // gave no preview.
  ZielFotoNameFeld->SetTextSize(int(jobtexts::NameLabelTextSize(ZielFotoNameFeld->Text())));
  QuellFotoNameFeld->SetText(QStringLiteral("Source Picture Name"));
  if (summary.widthText) ZielFotoBreiteFeld->SetText(*summary.widthText);
  if (summary.heightText) ZielFotoHoeheFeld->SetText(*summary.heightText);
  txtCMdate->SetText(summary.fileOrderText);
  // The summary names the controls as pointers to members; here they are resolved on this window.
  for (const OptionLamp& lamp : summary.lamps) {
    (this->*lamp.box)->SetFillColor(lamp.on ? kLampOnFill : kLampOffFill);
    (this->*lamp.text)->SetTextColor(lamp.on ? kLampOnText : kLampOffText);
  }
}

void MainWinClass::ShowAppliedSettings(const std::optional<QString>& widthText,
                                       const std::optional<QString>& heightText) {
  // The summary comes first so that the texts handed in replace its width and height; where none
  // is given, the summary's stays.
  ShowOptionSummary();
  if (widthText) ZielFotoBreiteFeld->SetText(*widthText);
  if (heightText) ZielFotoHoeheFeld->SetText(*heightText);
  ZielFotoQualityFeld->SetText(Str(BildQualitaet));
  ZielFotoResFeld->SetText(Str(ZielFotoRes));
}

QString MainWinClass::SelectedPresetName() const { return PresetMenu->Text(); }

// The leading :: is needed because the member of the same name hides the free function.
void MainWinClass::ConvertOldPreset(const FolderItem& f) { ::ConvertOldPreset(f, WindowAnswers(*this)); }

void MainWinClass::SavePreSetForLastIDX(const FolderItem& f) {
  PresetRewriteCallbacks answers = WindowAnswers(*this);
  bool failed = false;
  // A repeated failure with the same text is shown once, so a run of stores doesn't raise the same
  // box again and again. It still counts as failed, even when not shown.
  answers.showMessage = [this, &failed](const QString& text) {
    failed = true;
    if (text != lastStoreFailure_) MsgBox(text);
    lastStoreFailure_ = text;
  };
  ::SavePreSetForLastIDX(f, NameNrLast, answers);
  // A store without a message forgets the last failure, so the same text is shown again if the
  // trouble returns.
  if (!failed) lastStoreFailure_.clear();
}
