#pragma once
// The property-list text of preset files and the status file: one writer for every file we write
// and one walk over the key/value pairs for every reader.
//
// Written text: the XML declaration, a line end, the property-list DOCTYPE, a line end,
// <plist version="1.0">, a line end, then <dict> holding <key>name</key><string>value</string>
// for each pair with nothing between, and </plist> right after </dict>. Nothing follows.
#include "platform/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/text/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <span>

// A parsed file that is not a property list (its root is not "plist" or its first child is not a
// "dict"): it must not be rewritten.
class PresetFormatException : public RuntimeException {
public:
  explicit PresetFormatException(const std::string& what) : RuntimeException(what) {}
};

struct PlistPair {
  QStringView key;
  QString value;
};

// The whole text for these pairs, in the order given. Values are stored exactly as given (only
// XML's escaping and the dropping of characters XML cannot hold apply).
QString PropertyListText(std::span<const PlistPair> pairs);

// Replaces file with that text in one atomic write (a temporary file renamed into place). A nil
// file writes nothing and raises nothing. IOException (naming the file) when the write fails; the
// old file is then unchanged.
void WritePropertyListFile(const FolderItem& file, std::span<const PlistPair> pairs);

// The one writer of preset files (saving, the Default Set, its factory values, converting an old
// preset, storing the last number): as WritePropertyListFile, but the file is written in the place
// its path names and nowhere else. A link there is replaced by the file, so what it leads to, in
// the preset folder or outside it, is never written.
void WritePresetFile(const FolderItem& file, std::span<const PlistPair> pairs);

// The longest preset or status file read. The program's own presets are about 5 KB; one whose
// every text is as long as the preferences window takes (32767 characters, escaped) stays under
// 2 MB. Beyond the bound a file is refused before it costs: a link to /dev/zero or a file of
// gigabytes is "larger than 4 MB", not a growing heap.
inline constexpr qint64 kSettingsFileMaxBytes = qint64(4) << 20;

// The bytes of a preset or status file: a regular file of at most kSettingsFileMaxBytes, else
// IOException with the reason (see ReadFileBytes); nothing waits on a named pipe.
QByteArray ReadSettingsFileBytes(const FolderItem& file);

// The file parsed with whitespace-only text between elements dropped, in the encoding its
// byte-order mark or XML declaration names (UTF-8 when none). A file that does not exist reads as
// the empty text, which does not parse. NilObjectException for a nil file,
// IOException when it cannot be read or is refused (ReadSettingsFileBytes), XmlException when it
// does not parse.
XmlDocument ParsePropertyListFile(const FolderItem& file);

// The node holding the pairs: the first child of the root element, whatever its name.
// NilObjectException when the document has no root element or the root has no child.
XmlNode PairContainer(const XmlDocument& doc);

// PairContainer, and PresetFormatException unless the root is "plist" and the container "dict".
// Used before a file is rewritten, so that no other kind of XML file is ever overwritten.
XmlNode RequirePropertyListDict(const XmlDocument& doc);

// How a reader walks the pairs: child 2k is a key node, its next sibling the value node.
struct PairWalk {
  // Names to look for; a match stores into values[index of the name].
  std::span<const QStringView> keys;
  // Fixed number of passes over positions 0, 2, 4, ...; a position past the end of the container
  // throws OutOfBoundsException. -1: every pair the container has (an odd last child is taken as
  // a key without a value).
  int passes = -1;
  // A key node without text reuses the key name of the pass before (the preset and status file
  // readers); otherwise such a pair is passed over.
  bool emptyKeyReusesPreviousName = true;
};

// Walks container by walk. values and found have one entry per name in walk.keys; a value node
// without text stores "". Names compare whole, ignoring case; the later of two pairs with one name
// wins; unknown names are passed over. A matched key node without a next sibling throws
// NilObjectException.
void ReadPairs(const XmlNode& container, const PairWalk& walk, std::span<QString> values,
               std::span<bool> found);

