#pragma once
// Helpers of the settings tests: raw file bytes, preset texts written by hand (not by the code
// under test), and a record whose every field differs from the factory values.
#include "platform/QStringPrint.h"
#include "platform/files/FolderItem.h"
#include "settings/CurrentSetting.h"
#include "settings/PresetKeys.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace presettest {

using Pairs = std::vector<std::pair<QString, QString>>;

inline QByteArray FileBytes(const FolderItem& file) {
  QFile f(file.AbsolutePath());
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

inline void WriteBytes(const FolderItem& file, const QByteArray& bytes) {
  QFile f(file.AbsolutePath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
  f.write(bytes);
}

inline QString Escaped(QString text) {
  return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
}

// A compact property list with these pairs, as another program might write it.
inline QByteArray PlistBytes(const Pairs& pairs) {
  QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>";
  for (const auto& [key, value] : pairs)
    text += "<key>" + Escaped(key) + "</key><string>" + Escaped(value) + "</string>";
  return (text + "</dict></plist>").toUtf8();
}

// A whole property list as the program writes it, with these pairs in this order (the values
// already escaped).
inline QByteArray WrittenFile(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QByteArray bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>";
  for (const auto& [key, value] : pairs) bytes += QByteArray("<key>") + key + "</key><string>" + value + "</string>";
  return bytes + "</dict></plist>";
}

// The 61 keys in slot order with the factory texts.
inline Pairs FactoryPairs() {
  Pairs pairs;
  for (const PresetKey& key : PresetKeys()) pairs.emplace_back(key.key.toString(), key.factory.toString());
  return pairs;
}

inline Pairs Without(Pairs pairs, const QString& key) {
  std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
  return pairs;
}

inline Pairs With(Pairs pairs, const QString& key, const QString& value) {
  for (auto& p : pairs)
    if (p.first == key) p.second = value;
  return pairs;
}

// The value of a key in a property-list file, read by hand; "<absent>" when the key is missing.
QString ValueInFile(const FolderItem& file, const QString& key);
// The key names of a property-list file in file order.
QStringList KeysInFile(const FolderItem& file);

// A record in which every field differs from the factory value; the two paths name items that
// exist (folder and picture are created under base).
CurrentSetting DistinctRecord(const QString& base);

}  // namespace presettest
