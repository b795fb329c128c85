/*
 * Checks the XML tree in both directions: a tree built with the Create methods and AppendChild
 * must serialise to exact text, and text given to LoadXml must either yield the expected tree or
 * throw without leaving a partial one. PlistDocument and AddPair build the key and string layout,
 * and Pairs flattens a loaded one into a single string, so one comparison covers a whole load. The
 * later tests turn to navigation, moving nodes, node lifetime and attributes.
 */
#include "platform/text/XmlDocument.h"

#include <gtest/gtest.h>

#include <QString>
#include <optional>

namespace {

// The property-list shape the preset files use: declaration, DOCTYPE and plist start tag on lines
// of their own, then the dict directly followed by the end tag.
XmlDocument PlistDocument(XmlNode* dictOut) {
  XmlDocument doc;
  // The serialiser puts no line end after the XML declaration, so this text node supplies it. It
  // also makes the DOCTYPE the document's second child, which the length check on Child(1) depends
  // on.
  doc.AppendChild(doc.CreateTextNode("\n"));
  doc.AppendChild(doc.CreateDocumentType("plist", "-//Apple Computer//DTD PLIST 1.0//EN",
                                         "http://www.apple.com/DTDs/PropertyList-1.0.dtd"));
  doc.AppendChild(doc.CreateTextNode("\n"));
  XmlNode plist = doc.AppendChild(doc.CreateElement("plist"));
  plist.SetAttribute("version", "1.0");
  plist.AppendChild(doc.CreateTextNode("\n"));
  *dictOut = plist.AppendChild(doc.CreateElement("dict"));
  // The node handed out through dictOut must still belong to the returned document, because
  // callers go on filling the dict through it and then serialise the document.
  return doc;
}

// AppendChild returns the node it added, which lets the text be attached in the same statement.
// The node is a handle, so a const reference is enough to change the tree. An empty value still
// gets a text node.
void AddPair(const XmlDocument& doc, const XmlNode& dict, const QString& key, const QString& value) {
  dict.AppendChild(doc.CreateElement("key")).AppendChild(doc.CreateTextNode(key));
  dict.AppendChild(doc.CreateElement("string")).AppendChild(doc.CreateTextNode(value));
}

// The texts of a parsed dict's pairs, "key=value;" each; a value element without text gives "".
QString Pairs(const XmlDocument& doc) {
  QString out;
  // Takes the root's first child as the dict, so it works only if the loader leaves out
  // indentation and comments between elements; the "indented" and "comment before dict" cases rely
  // on that.
  XmlNode dict = doc.DocumentElement().FirstChild();
  // Children are read two at a time as key and value; the i + 1 bound leaves out a last key
  // without a value.
  for (int32_t i = 0; i + 1 < dict.ChildCount(); i += 2) {
    XmlNode key = dict.Child(i), value = key.NextSibling();
    // Only the first text node of each element is read, so text broken up by a comment must have
    // been joined by the loader. A key without text would throw, as Value() on a nil node does; a
    // value is allowed to have none.
    out += key.FirstChild().Value() + "=" +
           (value.FirstChild().IsNil() ? QString() : value.FirstChild().Value()) + ";";
  }
  return out;
}

// Must match what PlistDocument serialises to, character for character; it is also the start of
// the compact text in the parsing test.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

}  // namespace

// The expected text fixes choices that XML leaves open: quotes stay unescaped in text, an empty
// value is written as a start and an end tag rather than <string/>, and no line ends are added
// between elements.
TEST(XmlDocument, SerialisesThePropertyListByteForByte) {
  XmlNode dict;
  XmlDocument doc = PlistDocument(&dict);
  AddPair(doc, dict, "PresetStatus", "0");
  AddPair(doc, dict, "WinPosLeft", "");
  AddPair(doc, dict, "Escaped", "a&b<c>d \"q\" 'a'");
  AddPair(doc, dict, "Suffix", " ");

  const QString expected = QString(kHeader) +
      "<dict><key>PresetStatus</key><string>0</string>"
      "<key>WinPosLeft</key><string></string>"
      "<key>Escaped</key><string>a&amp;b&lt;c&gt;d \"q\" 'a'</string>"
      "<key>Suffix</key><string> </string></dict></plist>";
  EXPECT_EQ(doc.ToString(), expected);
  // The DOCTYPE line is the standard one of 111 characters.
  EXPECT_EQ(doc.Child(1).ToString().size(), 111);
}

// Builds, serialises and loads again, so that an escaping mistake on either side shows. The
// read-back text differs from the written one only where characters are not allowed in XML; these
// are dropped on writing, since LoadXml would refuse them.
TEST(XmlDocument, TextRoundTripsThroughSaveAndLoad) {
  struct Case {
    const char* label;
    QString written;
    QString readBack;
  };
  // The "\r" row is the delicate one: XML parsers turn a literal carriage return, alone or before
  // "\n", into a line feed, so it survives only when written as a character reference. The "&amp;"
  // inside the first row is ordinary text and must come back as those five characters.
  const Case cases[] = {
      {"markup characters", "&<>\"'&amp;", "&<>\"'&amp;"},
      {"blank only", "   ", "   "},
      {"line ends and tab", "a\nb\r\nc\td\re", "a\nb\r\nc\td\re"},
      {"non-ASCII and astral", QString::fromUtf8("Grüße \xF0\x9F\x93\xB7 日本"),
       QString::fromUtf8("Grüße \xF0\x9F\x93\xB7 日本")},
      {"forbidden controls dropped", QString("a") + QChar(1) + "b" + QChar(0x1F) + "c", "abc"},
      {"lone surrogate dropped", QString("x") + QChar(0xD800) + "y" + QChar(0xFFFE), "xy"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    XmlNode dict;
    XmlDocument doc = PlistDocument(&dict);
    AddPair(doc, dict, "k", c.written);
    XmlDocument back;
    back.LoadXml(doc.ToString());
    EXPECT_EQ(Pairs(back), "k=" + c.readBack + ";") << c.label;
  }
}

TEST(XmlDocument, ParsesOrRejects) {
  struct Case {
    const char* label;
    QString text;
    std::optional<QString> pairs;  // nullopt: must throw XmlException
  };
  // Cutting 20 characters from this text, for the "truncated" case, removes both closing tags (15
  // characters) and ends inside "</string>".
  const QString compact = QString(kHeader) +
      "<dict><key>A</key><string>1</string><key>B</key><string></string></dict></plist>";
  // Blanks between elements are dropped, yet a value of blanks alone is kept. "A=12;" needs the
  // text on both sides of the comment joined into one node. Any entity declaration is refused,
  // even an unused one, while an element declaration and the five predefined entities pass.
  // Expanded, the "bomb" would be large: each level is ten times the one before, from 10
  // characters in a to 1,000,000 in f, and the root uses f ten times.
  const Case cases[] = {
      {"compact", compact, "A=1;B=;"},
      {"indented",
       "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n  <dict>\n    <key>A</key>\n"
       "    <string>1</string>\n    <key>B</key>\n    <string/>\n  </dict>\n</plist>\n",
       "A=1;B=;"},
      {"comment before dict", "<plist><!-- made by hand --><dict><key>A</key><string>1</string></dict></plist>",
       "A=1;"},
      {"comments and PIs inside dict",
       "<plist><dict><!--x--><key>A</key><?pi data?><string>1<!-- c -->2</string></dict></plist>",
       "A=12;"},
      {"blank-only value kept", "<plist><dict><key>S</key><string> </string></dict></plist>", "S= ;"},
      {"CDATA", "<plist><dict><key>A</key><string><![CDATA[<&>]]></string></dict></plist>", "A=<&>;"},
      {"character references", "<plist><dict><key>A</key><string>&#233;&#x41;&#13;</string></dict></plist>",
       QString::fromUtf8("A=éA\r;")},
      {"empty text", "", std::nullopt},
      {"only blanks", "  \n ", std::nullopt},
      {"truncated", compact.left(compact.size() - 20), std::nullopt},
      {"unclosed root", "<plist><dict></dict>", std::nullopt},
      {"malformed tag", "<plist><dict><key>A</key><string>1</strin></dict></plist>", std::nullopt},
      {"not XML", "Width=640\nHeight=480\n", std::nullopt},
      {"two roots", "<a/><b/>", std::nullopt},
      {"control character", QString("<plist><dict><key>A</key><string>") + QChar(1) +
                                "</string></dict></plist>",
       std::nullopt},
      {"control character reference", "<plist><dict><key>A</key><string>&#1;</string></dict></plist>",
       std::nullopt},
      {"external entity not resolved",
       "<!DOCTYPE plist [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>"
       "<plist><dict><key>A</key><string>&ext;</string></dict></plist>",
       std::nullopt},
      {"internal entity refused",
       "<!DOCTYPE plist [<!ENTITY in \"inner\">]><plist><dict><key>A</key><string>&in;</string></dict></plist>",
       std::nullopt},
      {"entity declared and never used",
       "<!DOCTYPE plist [<!ENTITY in \"inner\">]><plist><dict><key>A</key><string>1</string></dict></plist>",
       std::nullopt},
      {"parameter entity", "<!DOCTYPE plist [<!ENTITY % p \"x\">]><plist><dict></dict></plist>", std::nullopt},
      {"DOCTYPE without entities", "<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><dict><key>A</key>"
                                   "<string>&lt;&amp;&gt;&quot;&apos;</string></dict></plist>",
       "A=<&>\"';"},
      {"entity expansion bomb",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
       "<r>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</r>",
       std::nullopt},
      {"undeclared entity", "<plist><dict><key>A</key><string>&nope;</string></dict></plist>", std::nullopt},
      {"nested too deeply", QString("<a>").repeated(300) + QString("</a>").repeated(300), std::nullopt},
  };
  for (const Case& c : cases) {
    // A new document for each case, so that a nil root after a refused text means nothing was
    // built, not that something older was cleared.
    XmlDocument doc;
    if (c.pairs) {
      // An ASSERT, because Pairs on a document that failed to load would start from a nil root; a
      // failure here also skips the remaining cases.
      ASSERT_NO_THROW(doc.LoadXml(c.text)) << c.label;
      EXPECT_EQ(Pairs(doc), *c.pairs) << c.label;
    } else {
      EXPECT_THROW(doc.LoadXml(c.text), XmlException) << c.label;
      EXPECT_TRUE(doc.DocumentElement().IsNil()) << c.label << ": no partial tree";
    }
  }
}

// A load has to be complete before it replaces the tree. The last load also shows that a
// successful one replaces the old content instead of adding to it.
TEST(XmlDocument, FailedLoadKeepsThePreviousTree) {
  XmlDocument doc;
  doc.LoadXml("<plist><dict><key>A</key><string>1</string></dict></plist>");
  EXPECT_THROW(doc.LoadXml("<plist><dict>"), XmlException);
  EXPECT_EQ(Pairs(doc), "A=1;");
  doc.LoadXml("<plist><dict><key>B</key><string>2</string></dict></plist>");
  EXPECT_EQ(Pairs(doc), "B=2;");
}

// Walking off the tree gives a nil node that can be tested with IsNil, whereas a wrong index or
// the use of a nil node throws. Loops over siblings can therefore end on nil, but indexes must be
// kept below ChildCount.
TEST(XmlDocument, NavigationEndsInNilAndIndexesAreChecked) {
  XmlDocument doc;
  doc.LoadXml("<r><a>x</a><b/></r>");
  XmlNode root = doc.DocumentElement();
  EXPECT_EQ(root.Name(), "r");
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.Child(0).Name(), "a");
  EXPECT_EQ(root.Child(0).FirstChild().Name(), "#text");
  EXPECT_EQ(root.Child(0).FirstChild().Value(), "x");
  // An element has no value of its own; its text is in the "#text" child.
  EXPECT_EQ(root.Child(0).Value(), "");
  // The two sides come from separate calls, so equality has to compare the node referred to, not
  // the handle object.
  EXPECT_EQ(root.Child(0).NextSibling(), root.Child(1));
  EXPECT_EQ(root.Child(1).PreviousSibling(), root.Child(0));
  EXPECT_TRUE(root.Child(1).NextSibling().IsNil());
  EXPECT_TRUE(root.Child(1).FirstChild().IsNil());
  EXPECT_TRUE(root.Child(0).PreviousSibling().IsNil());
  EXPECT_TRUE(doc.Parent().IsNil());
  EXPECT_EQ(root.Parent(), doc);
  EXPECT_THROW(root.Child(2), OutOfBoundsException);
  EXPECT_THROW(root.Child(-1), OutOfBoundsException);
  // Using a nil node is a nil-object failure.
  EXPECT_THROW(root.Child(1).FirstChild().Value(), NilObjectException);
  EXPECT_THROW(XmlNode().ChildCount(), NilObjectException);
  EXPECT_TRUE(XmlDocument().DocumentElement().IsNil());
}

TEST(XmlDocument, AppendChildMovesNodesAndRefusesBadTrees) {
  XmlDocument doc;
  XmlNode a = doc.AppendChild(doc.CreateElement("a"));
  XmlNode b = a.AppendChild(doc.CreateElement("b"));
  XmlNode c = a.AppendChild(doc.CreateElement("c"));
  // A node has one parent at a time: appending it elsewhere takes it out of its old place, so a is
  // left with one child and b has no next sibling.
  b.AppendChild(c);  // moves c under b
  EXPECT_EQ(a.ChildCount(), 1);
  EXPECT_EQ(b.FirstChild(), c);
  EXPECT_TRUE(b.NextSibling().IsNil());
  EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b><c></c></b></a>");

  EXPECT_THROW(c.AppendChild(a), RuntimeException);  // a would contain itself
  XmlNode text = doc.CreateTextNode("t");
  EXPECT_THROW(text.AppendChild(doc.CreateElement("x")), RuntimeException);
  XmlDocument other;
  // Nodes belong to the document that created them and cannot be appended to another one's tree.
  EXPECT_THROW(a.AppendChild(other.CreateElement("x")), RuntimeException);
  // Names are checked on creation, so a bad one cannot reach the serialiser.
  EXPECT_THROW(doc.CreateElement("bad name"), RuntimeException);
  EXPECT_THROW(doc.CreateElement(""), RuntimeException);
}

TEST(XmlDocument, NodesKeepTheirDocumentAlive) {
  XmlNode value;
  {
    XmlDocument doc;
    doc.LoadXml("<r><v>kept</v></r>");
    // Only this text node outlives the block. It must keep the whole document's storage valid
    // after the XmlDocument object is gone.
    value = doc.DocumentElement().FirstChild().FirstChild();
  }
  EXPECT_EQ(value.Value(), "kept");
}

TEST(XmlDocument, AttributesAreEscapedAndReadBack) {
  XmlDocument doc;
  XmlNode e = doc.AppendChild(doc.CreateElement("e"));
  // Besides markup characters this holds a line feed and a tab, which a parser turns into spaces
  // when they stand literally in an attribute; they come back only if written as character
  // references.
  e.SetAttribute("v", "a\"b<c&\n\td");
  XmlDocument back;
  back.LoadXml(doc.ToString());
  EXPECT_EQ(back.DocumentElement().GetAttribute("v"), "a\"b<c&\n\td");
  // A missing attribute reads as an empty string, so GetAttribute alone cannot tell it from one
  // set to "".
  EXPECT_EQ(back.DocumentElement().GetAttribute("missing"), "");
}
