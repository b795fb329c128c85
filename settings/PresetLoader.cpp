/*
 * Loads a preset in two stages: all value texts are read from the file first, and only then
 * applied to the record, so a failed read leaves the record as it was. An old preset is converted
 * on disk and parsed again on the way. Failures are sorted by exception type into the result
 * instead of being passed on, and a Default Set with unusable content is copied aside before the
 * factory values replace it.
 */
#include "settings/PresetLoader.h"

#include "platform/files/FileFailure.h"
#include "platform/files/TextFile.h"
#include "platform/text/Text.h"
#include "settings/ApplyPreset.h"
#include "settings/PresetRewrite.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"

namespace {

// A path that cannot be determined counts as not being the Default Set, so doubt never leads to a
// file being replaced.
bool IsDefaultSet(const FolderItem& file) {
  try {
    return file.AbsolutePath() == DefaultSetFile().AbsolutePath();
  } catch (const std::exception&) {
    return false;
  }
}

PresetSlots ReadPresetSlots(const FolderItem& file, bool& converted) {
  XmlDocument doc = ParsePropertyListFile(file);
  // The limit is 2 * 61 - 1 = 121 nodes: a dict with 120 is converted, one with 121 is read as it
  // stands.
  if (PairContainer(doc).ChildCount() < kFullPresetNodes) {
    converted = true;
    ConvertOldPresetFile(file);
    // The conversion rewrote the file, not doc, which still holds the old nodes.
    doc = ParsePropertyListFile(file);
  }
  PresetSlots values;
  std::array<bool, kPresetKeyCount> found{};
  ReadPairs(PairContainer(doc), PairWalk{PresetKeyNames(), kPresetKeyCount, true}, values, found);
  return values;
}

}  // namespace

PresetLoadResult LoadPresetFile(const FolderItem& file, CurrentSetting& record) {
  PresetLoadResult result;
  bool readFailed = false;  // the file exists but could not be read or written: leave it alone
  try {
    result.values = ReadPresetSlots(file, result.convertedOldPreset);
    result.missingPaths = ApplyPresetSlots(result.values, record);
    return result;
  } catch (const NilObjectException& e) {
    result.failure = PresetLoadResult::Failure::NilObject;
    result.reason = DescribeFileFailure(QStringLiteral("The Preset could not be loaded:"), file, e);
  } catch (const OutOfBoundsException& e) {
    result.failure = PresetLoadResult::Failure::OutOfBounds;
    result.reason = DescribeFileFailure(QStringLiteral("The Preset could not be loaded:"), file, e);
  } catch (const IOException& e) {
    // This also covers a failed write during conversion; the flag keeps the Default Set from being
    // replaced below.
    readFailed = true;
    result.failure = PresetLoadResult::Failure::Other;
    result.reason = DescribeFileFailure(QStringLiteral("The Preset could not be loaded:"), file, e);
  } catch (const std::exception& e) {
    result.failure = PresetLoadResult::Failure::Other;
    result.reason = DescribeFileFailure(QStringLiteral("The Preset could not be loaded:"), file, e);
  }
  // The failure may have come after the conversion or after the values were read, so both are
  // cleared again.
  result.convertedOldPreset = false;
  result.values = PresetSlots();

  // Only the Default Set is ever put back to the factory values, and only when its own content is
  // what failed. The user's file is kept first: without a copy it is not replaced.
  if (!file.IsNil() && !readFailed && IsDefaultSet(file)) {
    try {
      // The order matters: if the copy throws, FirstSet is not reached and the user's file stays.
      // For a missing file kept is nil, and the factory values are written without a copy.
      const FolderItem kept = KeepUnreadableDefaultSet(file);
      FirstSet();
      result.defaultSetRestored = true;
      result.reason += EndOfLine() + EndOfLine() + DefaultSetRestoredMessage(kept);
    } catch (const std::exception& e) {
      result.reason += EndOfLine() + QString::fromStdString(e.what());
    }
  }
  return result;
}

FolderItem KeepUnreadableDefaultSet(const FolderItem& defaultSet) {
  if (!defaultSet.Exists()) return FolderItem();
  const FolderItem kept = defaultSet.Parent().Child(QStringLiteral(".Default Set.unreadable.plist"));
  WriteFileAtomic(kept.AbsolutePath(), ReadSettingsFileBytes(defaultSet));
  return kept;
}

QString DefaultSetRestoredMessage(const FolderItem& kept) {
  const QString restored = QStringLiteral("The Default Set was restored with the factory values.");
  if (kept.IsNil()) return restored;
  return restored + EndOfLine() + QStringLiteral("The unreadable file was kept as:") + EndOfLine() +
         kept.AbsolutePath();
}

QString OldPresetMessage(const FolderItem& file) {
  const QString name = file.Name();
  // Cuts six characters, the length of ".plist": "Summer.plist" has 12 and leaves "Summer".
  return QStringLiteral("''") + Left(name, Len(name) - 6) + QStringLiteral("'' is an old Preset.") +
         EndOfLine() + EndOfLine() + QStringLiteral("It is now converted to the new format.") +
         EndOfLine() +
         QStringLiteral("Please check this Preset if it is still up-to-date and save it again.");
}
