/*
 * Writes and reads the flat key/value XML that settings are stored in. Writing builds the whole
 * document in memory before the file is replaced; reading parses the bytes, picks the container
 * node and walks its children in twos. Both sides rely on strict alternation of key and value
 * nodes, so nothing else may be put into the dict.
 */
#include "settings/PropertyList.h"

#include "platform/files/TextFile.h"
#include "platform/text/Text.h"

namespace {

const QString kLineEnd = QStringLiteral("\n");

// An element's text is a child node of its own, so an element without one reads as the empty
// string.
QString NodeText(const XmlNode& node) {
  const XmlNode first = node.FirstChild();
  return first.IsNil() ? QString() : first.Value();
}

}  // namespace

QString PropertyListText(std::span<const PlistPair> pairs) {
  XmlDocument doc;
  doc.AppendChild(doc.CreateTextNode(kLineEnd));
  doc.AppendChild(doc.CreateDocumentType(QStringLiteral("plist"),
                                         QStringLiteral("-//Apple Computer//DTD PLIST 1.0//EN"),
                                         QStringLiteral("http://www.apple.com/DTDs/PropertyList-1.0.dtd")));
  doc.AppendChild(doc.CreateTextNode(kLineEnd));
  const XmlNode plist = doc.AppendChild(doc.CreateElement(QStringLiteral("plist")));
  plist.SetAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  // Parsing drops this line end again, which is why PairContainer finds the dict as the first
  // child.
  plist.AppendChild(doc.CreateTextNode(kLineEnd));
  const XmlNode dict = plist.AppendChild(doc.CreateElement(QStringLiteral("dict")));
  for (const PlistPair& pair : pairs) {
    dict.AppendChild(doc.CreateElement(QStringLiteral("key")))
        .AppendChild(doc.CreateTextNode(pair.key.toString()));
    dict.AppendChild(doc.CreateElement(QStringLiteral("string")))
        .AppendChild(doc.CreateTextNode(pair.value));
  }
  return doc.ToString();
}

namespace {

void WritePlist(const FolderItem& file, std::span<const PlistPair> pairs, AtomicFileOptions options) {
  const QString text = PropertyListText(pairs);
  if (file.IsNil()) return;
  WriteFileAtomic(file.AbsolutePath(), text.toUtf8(), options);
  // Type and creator are set after the write, because the atomic write puts a new file in place of
  // the old one.
  file.SetMacType(QStringLiteral("TEXT"));
  file.SetMacCreator(QStringLiteral("pEDT"));
}

}  // namespace

void WritePropertyListFile(const FolderItem& file, std::span<const PlistPair> pairs) {
  WritePlist(file, pairs, AtomicFileOptions{});
}

void WritePresetFile(const FolderItem& file, std::span<const PlistPair> pairs) {
  WritePlist(file, pairs, AtomicFileOptions{.followLinks = false});
}

QByteArray ReadSettingsFileBytes(const FolderItem& file) { return ReadFileBytes(file, kSettingsFileMaxBytes); }

XmlDocument ParsePropertyListFile(const FolderItem& file) {
  if (file.IsNil()) throw NilObjectException("no file to read");
  // The parser takes the bytes, so a file declared in another encoding than UTF-8 reads right.
  const QByteArray bytes = file.Exists() ? ReadSettingsFileBytes(file) : QByteArray();
  XmlDocument doc;
  doc.LoadXmlBytes(bytes);
  return doc;
}

XmlNode PairContainer(const XmlDocument& doc) {
  const XmlNode root = doc.DocumentElement();
  if (root.IsNil()) throw NilObjectException("the document has no root element");
  const XmlNode container = root.FirstChild();
  if (container.IsNil()) throw NilObjectException("the root element is empty");
  return container;
}

XmlNode RequirePropertyListDict(const XmlDocument& doc) {
  const XmlNode container = PairContainer(doc);
  if (doc.DocumentElement().Name() != QStringLiteral("plist") ||
      container.Type() != XmlNode::Kind::Element || container.Name() != QStringLiteral("dict"))
    throw PresetFormatException("not a property list");
  return container;
}

void ReadPairs(const XmlNode& container, const PairWalk& walk, std::span<QString> values,
               std::span<bool> found) {
  const int32_t count = container.ChildCount();
  // With 61 passes the last position is 120. With -1 and 121 children it is also 120, so a
  // trailing key is still visited; an empty container gives -1 and no pass at all. The 64-bit
  // arithmetic keeps the doubling from overflowing.
  const int64_t lastPosition = walk.passes >= 0 ? 2LL * walk.passes - 2 : int64_t(count) - 1;
  QString keyName;
  for (int64_t i = 0; i <= lastPosition; i += 2) {
    const XmlNode keyNode = container.Child(static_cast<int32_t>(i));  // OutOfBounds past the end
    // keyName lives outside the loop so that a key node without text can fall back on the name of
    // an earlier pass.
    if (!keyNode.FirstChild().IsNil()) keyName = keyNode.FirstChild().Value();
    else if (!walk.emptyKeyReusesPreviousName) continue;
    for (size_t k = 0; k < walk.keys.size(); ++k) {
      if (walk.keys[k].compare(keyName, Qt::CaseInsensitive) != 0) continue;
      // Only a key that matched needs a value node; an unknown key at the very end is passed over
      // without an exception.
      const XmlNode valueNode = keyNode.NextSibling();
      if (valueNode.IsNil())
        throw NilObjectException("key \"" + keyName.toStdString() + "\" has no value");
      values[k] = NodeText(valueNode);
      found[k] = true;
      break;
    }
  }
}

