// Preset files as the program reads and rewrites them: any bytes as a property list, as a
// preset to load, and under the two rewriters. What was read is written and read back the same.
#include "FuzzSupport.h"
#include "settings/PresetLoader.h"
#include "settings/PresetRewrite.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"

#include <QFile>
#include <vector>

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Pair {
  QString key;
  QString value;
};

QString nodeText(const XmlNode& node) {
  const XmlNode first = node.IsNil() ? XmlNode() : node.FirstChild();
  return first.IsNil() ? QString() : first.Value();
}

// Every key and value of a property list's dict, in order; nothing for other documents.
std::optional<std::vector<Pair>> pairsOf(const QString& text) {
  XmlDocument doc;
  try {
    doc.LoadXml(text);
    const XmlNode dict = RequirePropertyListDict(doc);
    std::vector<Pair> pairs;
    for (XmlNode key = dict.FirstChild(); !key.IsNil(); key = key.NextSibling().IsNil() ? XmlNode() : key.NextSibling().NextSibling())
      pairs.push_back({nodeText(key), nodeText(key.NextSibling())});
    return pairs;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The pairs written as a property list read back as the same pairs.
void roundTrip(const QByteArray& bytes) {
  const std::optional<std::vector<Pair>> pairs = pairsOf(QString::fromUtf8(bytes));
  if (!pairs) return;
  std::vector<PlistPair> written;
  for (const Pair& p : *pairs) written.push_back({p.key, p.value});
  const std::optional<std::vector<Pair>> back = pairsOf(PropertyListText(written));
  if (!back || back->size() != pairs->size()) fuzzsupport::Broken("a written property list reads back");
  for (size_t i = 0; i < pairs->size(); ++i)
    if ((*back)[i].key != (*pairs)[i].key || (*back)[i].value != (*pairs)[i].value)
      fuzzsupport::Broken("every pair reads back as written");
}

// A loaded preset saved and loaded again is the same record, and saving that writes the same
// bytes.
void loadAndSave(const uint8_t* data, size_t size) {
  const FolderItem file = GetFolderItem(fuzzsupport::AsFile(data, size, "Loaded.plist"));
  CurrentSetting record;
  if (!LoadPresetFile(file, record).ok()) return;
  const FolderItem saved = GetFolderItem(fuzzsupport::ScratchFolder() + "/Saved.plist");
  SavePref(record, saved);
  CurrentSetting again;
  if (!LoadPresetFile(saved, again).ok()) fuzzsupport::Broken("a saved preset loads");
  const FolderItem resaved = GetFolderItem(fuzzsupport::ScratchFolder() + "/Resaved.plist");
  SavePref(again, resaved);
  if (fileBytes(saved.AbsolutePath()) != fileBytes(resaved.AbsolutePath()))
    fuzzsupport::Broken("saving a loaded preset is a fixed point");
}

// After the last number is stored, the file loads with that number.
void storeLastIndex(const uint8_t* data, size_t size) {
  const FolderItem file = GetFolderItem(fuzzsupport::AsFile(data, size, "Rewritten.plist"));
  try {
    StoreLastIndexInPresetFile(file, 4711);
  } catch (const std::exception&) {
    if (fileBytes(file.AbsolutePath()) != fuzzsupport::Bytes(data, size))
      fuzzsupport::Broken("a failed rewrite leaves the file as it was");
    return;
  }
  CurrentSetting record;
  const PresetLoadResult result = LoadPresetFile(file, record);
  if (!result.ok()) fuzzsupport::Broken("a rewritten preset loads");
  if (result.values[PresetSlot::NameLastIndexValue] != QStringLiteral("4711"))
    fuzzsupport::Broken("the stored number is read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder();  // the preferences folder, before any preset is looked for
  roundTrip(fuzzsupport::Bytes(data, size));
  loadAndSave(data, size);
  storeLastIndex(data, size);
  return 0;
}
