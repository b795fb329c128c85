#include "settings/PresetRewrite.h"

#include "platform/files/FileFailure.h"
#include "platform/text/Text.h"
#include "settings/PresetKeys.h"
#include "settings/PropertyList.h"

#include <vector>

namespace {

using Found = std::array<bool, kPresetKeyCount>;

// What converting an old preset writes for the key when its slot is empty. Slot 9 comes before
// slot 17, so slot 17 sees the value written for "NameNummer".
QString FillValue(const PresetKey& key, const PresetSlots& values) {
  switch (key.fill) {
    case PresetFill::Factory: return key.factory.toString();
    case PresetFill::Text: return key.fillText.toString();
    case PresetFill::NameNummer: return values[PresetSlot::NameNummer];
    case PresetFill::None: return QString();
  }
  return QString();
}

// What the file held for one key, as a rewriter's policy sees it.
struct ReadSlot {
  bool found;      // the file has the key
  bool oldPreset;  // the whole file has fewer nodes than a complete preset
};

// The frame both rewriters share: read the whole file by key name, let the policy settle each
// slot in slot order (it may change the slot, so later fills see earlier ones), write it back.
template <typename Policy>
void RewritePreset(const FolderItem& file, Policy valueFor) {
  if (file.IsNil()) throw NilObjectException("no preset file");
  if (!file.Exists()) return;  // deleted or renamed meanwhile: nothing to rewrite
  const XmlDocument doc = ParsePropertyListFile(file);
  const XmlNode dict = RequirePropertyListDict(doc);
  PresetSlots values;
  Found found{};
  ReadPairs(dict, PairWalk{PresetKeyNames(), -1, false}, values, found);
  const bool oldPreset = dict.ChildCount() < kFullPresetNodes;

  std::vector<PlistPair> pairs;
  for (const PresetKey& key : PresetKeys()) {
    QString& slot = values[static_cast<size_t>(key.Slot())];
    slot = valueFor(key, values, ReadSlot{found[static_cast<size_t>(key.Slot())], oldPreset});
    pairs.push_back({key.key, slot});
  }
  WritePresetFile(file, pairs);
}

template <typename Body>
void WithRewriteHandler(const FolderItem& file, const PresetRewriteCallbacks& callbacks, Body body) {
  std::function<void()> action;
  try {
    body();
    return;
  } catch (const OutOfBoundsException&) {
    action = callbacks.rebuildPresetList;
  } catch (const NilObjectException&) {
    action = callbacks.showPreferences;
  } catch (const std::exception& e) {
    if (callbacks.showMessage) {
      const QString text = DescribeFileFailure(QStringLiteral("The Preset could not be updated:"), file, e);
      action = [&callbacks, text] { callbacks.showMessage(text); };
    }
  }
  if (action) action();  // outside the handler: its own failure goes to the caller
}

}  // namespace

void ConvertOldPresetFile(const FolderItem& file) {
  RewritePreset(file, [](const PresetKey& key, const PresetSlots& values, ReadSlot) {
    const QString& read = values[static_cast<size_t>(key.Slot())];
    return read.isEmpty() ? FillValue(key, values) : read;
  });
}

void StoreLastIndexInPresetFile(const FolderItem& file, int32_t nameNrLast) {
  RewritePreset(file, [nameNrLast](const PresetKey& key, const PresetSlots& values, ReadSlot read) {
    if (key.Slot() == PresetSlot::NameLastIndexValue) return Str(nameNrLast);
    const QString& text = values[static_cast<size_t>(key.Slot())];
    // The stored file counts as complete from now on: an old preset's gaps are filled as the
    // conversion would have filled them.
    const bool gap = !read.found || (read.oldPreset && text.isEmpty());
    return gap ? FillValue(key, values) : text;
  });
}

void ConvertOldPreset(const FolderItem& file, const PresetRewriteCallbacks& callbacks) {
  WithRewriteHandler(file, callbacks, [&] { ConvertOldPresetFile(file); });
}

void SavePreSetForLastIDX(const FolderItem& file, int32_t nameNrLast,
                          const PresetRewriteCallbacks& callbacks) {
  WithRewriteHandler(file, callbacks, [&] { StoreLastIndexInPresetFile(file, nameNrLast); });
}
