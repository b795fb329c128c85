/*
 * Keeps an XML document in memory as a tree of nodes that can be built by hand or parsed, changed
 * and written out again. Handles pair a shared pointer to the Tree with a plain pointer to one
 * NodeData, so a handle keeps the whole tree alive and copies of it see the same node. Parent and
 * child links own nothing; detach and attach keep them consistent. Parsing builds new nodes under
 * a temporary top and moves them into the document once the whole input has been read, so
 * malformed input leaves the old content in place. Output is a recursive walk that escapes text
 * and attribute values as it goes.
 */
#include "platform/text/XmlDocument.h"

#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace xmldetail {

// One struct serves the four kinds, and the fields that do not fit a kind stay empty. While parent
// is set, parent->children[indexInParent] is this node; sibling steps rely on that.
struct NodeData {
  XmlNode::Kind kind = XmlNode::Kind::Text;
  QString name;      // element name, DOCTYPE root name
  QString value;     // text of a text node
  QString publicId;  // DOCTYPE only
  QString systemId;  // DOCTYPE only
  std::vector<std::pair<QString, QString>> attributes;
  NodeData* parent = nullptr;
  // Has meaning only while parent is set: detach leaves the old number behind.
  size_t indexInParent = 0;
  std::vector<NodeData*> children;
};

// Every node a document ever creates lives here until the last handle to the document goes.
struct Tree {
  // Held through unique_ptr so that a node's address survives growth of the vector; handles and
  // tree links are plain pointers to it.
  std::vector<std::unique_ptr<NodeData>> nodes;

  NodeData* make(XmlNode::Kind kind) {
    nodes.push_back(std::make_unique<NodeData>());
    nodes.back()->kind = kind;
    return nodes.back().get();
  }
};

}  // namespace xmldetail

using xmldetail::NodeData;

namespace {

// Deepest element level accepted when parsing. It also bounds how deep serialise recurses on a
// tree just loaded.
constexpr int kMaxDepth = 256;

// Takes the node out of its parent's list and renumbers the siblings behind it: removing index 1
// of 4 turns 2 and 3 into 1 and 2. A node without a parent is left as it is. The node itself stays
// in the arena, so it can be attached again.
void detach(NodeData* node) {
  NodeData* parent = node->parent;
  if (!parent) return;
  auto& siblings = parent->children;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(node->indexInParent));
  for (size_t i = node->indexInParent; i < siblings.size(); ++i) siblings[i]->indexInParent = i;
  node->parent = nullptr;
}

// The child must have no parent at this point, or the old parent would go on listing it. The size
// before push_back is the child's new index.
void attach(NodeData* parent, NodeData* child) {
  child->parent = parent;
  child->indexInParent = parent->children.size();
  parent->children.push_back(child);
}

// Decides by single UTF-16 units, so a letter outside the Basic Multilingual Plane is refused: its
// surrogates are neither letters nor digits. Digits, "-" and "." may not come first: "a-1" passes,
// "1a" does not.
bool isValidName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    const bool letter = c.isLetter() || c == u'_' || c == u':';
    const bool other = c.isDigit() || c == u'-' || c == u'.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

// Characters XML 1.0 allows: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character at i (a surrogate pair as one) and whether XML allows it; `length` is its length.
bool xmlCharAt(QStringView text, qsizetype i, qsizetype& length) {
  const QChar c = text.at(i);
  if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
    length = 2;
    // A surrogate pair stands for #x10000 to #x10FFFF, all of which XML allows, so no further test
    // is needed.
    return true;
  }
  length = 1;
  return !c.isSurrogate() && isXmlChar(c.unicode());
}

// Character data with "&", "<" and ">" escaped. A carriage return is written as a reference, since
// a parser turns a literal one into a line feed; in attributes also the quote, tab and line feed.
// Characters that XML 1.0 forbids (most control characters, unpaired surrogates, U+FFFE/U+FFFF)
// are dropped, so that the text always reads back.
QString escape(const QString& text, bool attribute) {
  QString out;
  out.reserve(text.size());
  // xmlCharAt sets length before the step is taken, so a dropped character, too, is passed by its
  // own length.
  for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
    if (!xmlCharAt(text, i, length)) continue;
    if (length == 2) {
      out += text.mid(i, 2);
      continue;
    }
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\r': out += u"&#13;"; break;
      case u'"': out += attribute ? u"&quot;" : u"\""; break;
      case u'\t': out += attribute ? u"&#9;" : u"\t"; break;
      case u'\n': out += attribute ? u"&#10;" : u"\n"; break;
      default: out += c;
    }
  }
  return out;
}

// Appends the node and everything below it to out, adding no line breaks or indentation, since
// those would read back as text. An element without children still gets separate start and end
// tags.
void serialise(const NodeData& node, QString& out) {
  switch (node.kind) {
    case XmlNode::Kind::Text:
      out += escape(node.value, false);
      return;
    case XmlNode::Kind::DocumentType:
      out += QStringLiteral("<!DOCTYPE ");
      out += node.name;
      // XML's PUBLIC form takes two literals, so the system id is written after the public one
      // even when it is empty.
      if (!node.publicId.isEmpty()) {
        out += QStringLiteral(" PUBLIC \"");
        out += node.publicId;
        out += QStringLiteral("\" \"");
        out += node.systemId;
        out += u'"';
      } else if (!node.systemId.isEmpty()) {
        out += QStringLiteral(" SYSTEM \"");
        out += node.systemId;
        out += u'"';
      }
      out += u'>';
      return;
    case XmlNode::Kind::Document:
      // The result is a QString, yet the declaration names UTF-8: whoever stores the text as bytes
      // has to encode it that way.
      out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
      for (const NodeData* child : node.children) serialise(*child, out);
      return;
    case XmlNode::Kind::Element:
      out += u'<';
      out += node.name;
      for (const auto& [name, value] : node.attributes) {
        out += u' ';
        out += name;
        out += QStringLiteral("=\"");
        out += escape(value, true);
        out += u'"';
      }
      out += u'>';
      for (const NodeData* child : node.children) serialise(*child, out);
      out += QStringLiteral("</");
      out += node.name;
      out += u'>';
      return;
  }
}

// Tests for XML's four white space characters only, so a no-break space counts as content. An
// empty text is blank.
bool isBlank(const QString& text) {
  for (QChar c : text)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
  return true;
}

// Once an element is complete: if it holds elements, text that is only white space stands
// between elements and goes; an element whose content is text alone keeps it, blanks included.
void dropBlankTextBetweenElements(NodeData* element) {
  bool hasElement = false;
  for (const NodeData* child : element->children)
    if (child->kind == XmlNode::Kind::Element) hasElement = true;
  if (!hasElement) return;
  // One pass rebuilds the list and its numbering; calling detach for each blank would renumber the
  // rest every time. Dropped nodes lose their parent but remain owned by the tree.
  std::vector<NodeData*> kept;
  for (NodeData* child : element->children) {
    if (child->kind == XmlNode::Kind::Text && isBlank(child->value)) {
      child->parent = nullptr;
      continue;
    }
    child->indexInParent = kept.size();
    kept.push_back(child);
  }
  element->children = std::move(kept);
}

}  // namespace

// True when escape would drop nothing, as both use the same test. An empty text passes.
bool XmlHoldsWhole(QStringView text) {
  for (qsizetype i = 0, length = 1; i < text.size(); i += length)
    if (!xmlCharAt(text, i, length)) return false;
  return true;
}

// The base class gets one complete message, while reason and position are also kept apart for
// callers that present them in their own way.
XmlException::XmlException(const QString& reason, int64_t line, int64_t column)
    : RuntimeException("XML error at line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": " + reason.toStdString()),
      reason_(reason),
      line_(line),
      column_(column) {}

// ---- XmlNode ----

NodeData& XmlNode::data() const {
  // Access to a node goes through here, so using a nil handle throws instead of following a null
  // pointer. The reference is mutable although the method is const: const protects the handle, not
  // the node.
  if (!node_) throw NilObjectException("XmlNode is nil");
  return *node_;
}

XmlNode::Kind XmlNode::Type() const { return data().kind; }

QString XmlNode::Name() const {
  const NodeData& d = data();
  switch (d.kind) {
    case Kind::Text: return QStringLiteral("#text");
    case Kind::Document: return QStringLiteral("#document");
    default: return d.name;
  }
}

// An element gives a null string here, since its text sits in Text children.
QString XmlNode::Value() const {
  const NodeData& d = data();
  return d.kind == Kind::Text ? d.value : QString();
}

// Nil for the document node and for a node that is not attached.
XmlNode XmlNode::Parent() const { return XmlNode(tree_, data().parent); }

XmlNode XmlNode::FirstChild() const {
  const NodeData& d = data();
  return XmlNode(tree_, d.children.empty() ? nullptr : d.children.front());
}

XmlNode XmlNode::NextSibling() const {
  const NodeData& d = data();
  // The parent is tested first because the index of a detached node is stale.
  if (!d.parent || d.indexInParent + 1 >= d.parent->children.size()) return XmlNode();
  return XmlNode(tree_, d.parent->children[d.indexInParent + 1]);
}

XmlNode XmlNode::PreviousSibling() const {
  const NodeData& d = data();
  if (!d.parent || d.indexInParent == 0) return XmlNode();
  return XmlNode(tree_, d.parent->children[d.indexInParent - 1]);
}

int32_t XmlNode::ChildCount() const { return static_cast<int32_t>(data().children.size()); }

XmlNode XmlNode::Child(int32_t index) const {
  const NodeData& d = data();
  // The index counts from 0. A bad one throws, unlike a step past the first or last sibling, which
  // gives a nil handle.
  if (index < 0 || static_cast<size_t>(index) >= d.children.size())
    throw OutOfBoundsException("XmlNode.Child(" + std::to_string(index) + ") of " +
                               std::to_string(d.children.size()) + " children");
  return XmlNode(tree_, d.children[static_cast<size_t>(index)]);
}

void XmlNode::SetAttribute(const QString& name, const QString& value) const {
  NodeData& d = data();
  if (d.kind != Kind::Element) throw RuntimeException("only elements have attributes");
  if (!isValidName(name)) throw RuntimeException("invalid attribute name: " + name.toStdString());
  // A known name, compared with case, is overwritten in place and so keeps its position in the
  // output. The value is stored raw; escaping happens in serialise.
  for (auto& attribute : d.attributes)
    if (attribute.first == name) {
      attribute.second = value;
      return;
    }
  d.attributes.emplace_back(name, value);
}

QString XmlNode::GetAttribute(const QString& name) const {
  for (const auto& attribute : data().attributes)
    if (attribute.first == name) return attribute.second;
  return QString();
}

XmlNode XmlNode::AppendChild(const XmlNode& child) const {
  NodeData& parent = data();
  NodeData& node = child.data();
  // The plain links are valid only while the owning tree lives, so a node may not hang below one
  // from another tree.
  if (child.tree_ != tree_) throw RuntimeException("node belongs to another document");
  if (parent.kind == Kind::Text || parent.kind == Kind::DocumentType)
    throw RuntimeException("this node takes no children");
  if (node.kind == Kind::Document) throw RuntimeException("a document cannot be a child");
  // The walk starts at the parent itself, which also catches appending a node to itself. A cycle
  // would make serialise recurse without end.
  for (const NodeData* up = &parent; up; up = up->parent)
    if (up == &node) throw RuntimeException("a node cannot contain itself");
  // All checks are done by now, so a refused call changes nothing. A child that already has a
  // parent is moved: appending A to A, B, C gives B, C, A.
  detach(&node);
  attach(&parent, &node);
  return child;
}

// The XML declaration appears only when called on the document; any other node gives just its own
// fragment.
QString XmlNode::ToString() const {
  QString out;
  serialise(data(), out);
  return out;
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() {
  // The document is itself a handle, to the first node of its own tree.
  tree_ = std::make_shared<xmldetail::Tree>();
  node_ = tree_->make(Kind::Document);
}

XmlNode XmlDocument::CreateElement(const QString& name) const {
  if (!isValidName(name)) throw RuntimeException("invalid element name: " + name.toStdString());
  // The new node has no parent and shows up in the output only after AppendChild. It stays in the
  // arena even if it is never attached.
  NodeData* node = tree_->make(Kind::Element);
  node->name = name;
  return XmlNode(tree_, node);
}

XmlNode XmlDocument::CreateTextNode(const QString& text) const {
  NodeData* node = tree_->make(Kind::Text);
  // Stored unchanged; characters XML forbids are lost only on output, which XmlHoldsWhole can tell
  // beforehand.
  node->value = text;
  return XmlNode(tree_, node);
}

XmlNode XmlDocument::CreateDocumentType(const QString& rootName, const QString& publicId,
                                        const QString& systemId) const {
  if (!isValidName(rootName)) throw RuntimeException("invalid DOCTYPE name");
  // Children are written in their order, so this node has to be appended before the root element
  // for the output to be well-formed.
  NodeData* node = tree_->make(Kind::DocumentType);
  node->name = rootName;
  node->publicId = publicId;
  node->systemId = systemId;
  return XmlNode(tree_, node);
}

// Skips a DOCTYPE in front of the root; nil while the document has no element.
XmlNode XmlDocument::DocumentElement() const {
  for (NodeData* child : data().children)
    if (child->kind == Kind::Element) return XmlNode(tree_, child);
  return XmlNode();
}

void XmlDocument::LoadXml(const QString& text) const {
  QXmlStreamReader reader(text);
  Load(reader);
}

void XmlDocument::LoadXmlBytes(const QByteArray& bytes) const {
  // Given bytes, the reader works out the encoding itself from a byte order mark or the XML
  // declaration.
  QXmlStreamReader reader(bytes);
  Load(reader);
}

void XmlDocument::Load(QXmlStreamReader& reader) const {
  xmldetail::Tree& tree = *tree_;
  // Nodes are only ever added at the end, so cutting back to this size removes exactly what this
  // load created.
  const size_t arenaBefore = tree.nodes.size();
  NodeData* top = tree.make(Kind::Document);  // collects the new children
  // The stack of open elements: top at the bottom, the innermost open element at the back.
  std::vector<NodeData*> open{top};

  // Always throws, so the code after a call can count on the tested condition being false.
  auto fail = [&](const QString& reason) {
    const int64_t line = reader.lineNumber(), column = reader.columnNumber();
    tree.nodes.resize(arenaBefore);  // the half-built tree was never reachable
    throw XmlException(reason, line, column);
  };
  // Without entities of its own a document's text can only shrink as it is read (references are
  // longer than the characters they stand for), so text beyond what has been read is refused.
  qsizetype expanded = 0;
  auto expand = [&](qsizetype characters) {
    expanded += characters;
    if (expanded > reader.characterOffset())
      fail(QStringLiteral("the text expands beyond the document's length"));
  };

  // atEnd is also true after a parse error; the check behind the loop tells the two apart.
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD: {
        // Entities of a document's own are refused before any content is read: an external one
        // would read as empty, and an internal one can expand a small file into gigabytes. XML's
        // five predefined entities and character references need no declaration.
        for (const QXmlStreamEntityDeclaration& e : reader.entityDeclarations())
          fail(QStringLiteral("entity \"%1\" is declared; only XML's own entities are read").arg(e.name()));
        // Reached only when the reader listed no entities. It searches the raw text, so a DOCTYPE
        // that merely mentions such a declaration in a comment is refused as well.
        if (reader.text().contains(QStringLiteral("<!ENTITY")))
          fail(QStringLiteral("an entity is declared; only XML's own entities are read"));
        NodeData* node = tree.make(Kind::DocumentType);
        node->name = reader.dtdName().toString();
        node->publicId = reader.dtdPublicId().toString();
        node->systemId = reader.dtdSystemId().toString();
        attach(top, node);
        break;
      }
      case QXmlStreamReader::StartElement: {
        // The stack includes top: the root is checked at size 1, level 256 at size 256 passes, and
        // level 257 is refused.
        if (static_cast<int>(open.size()) > kMaxDepth) fail(QStringLiteral("elements nested too deeply"));
        NodeData* node = tree.make(Kind::Element);
        node->name = reader.qualifiedName().toString();
        for (const QXmlStreamAttribute& a : reader.attributes()) {
          node->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
          // Qt also reports attribute defaults declared in the DOCTYPE. A default of 1000
          // characters is added anew by each four-character empty element, so values must count
          // toward the limit.
          expand(a.value().size());
        }
        attach(open.back(), node);
        open.push_back(node);
        break;
      }
      case QXmlStreamReader::EndElement:
        // Only at the end tag are all children known, so blanks cannot be judged earlier.
        dropBlankTextBetweenElements(open.back());
        open.pop_back();
        break;
      case QXmlStreamReader::Characters: {
        NodeData* parent = open.back();
        if (parent == top) break;  // white space around the root element
        expand(reader.text().size());
        // Joining the pieces also means that blankness is judged on the whole run: "a", a comment
        // and a space become the single text "a ", which is kept.
        if (!parent->children.empty() && parent->children.back()->kind == Kind::Text) {
          parent->children.back()->value += reader.text();  // text split by a comment
        } else {
          NodeData* node = tree.make(Kind::Text);
          node->value = reader.text().toString();
          attach(parent, node);
        }
        break;
      }
      case QXmlStreamReader::EntityReference:
        // Refused rather than skipped, since skipping would silently lose part of the text.
        fail(QStringLiteral("entity \"%1\" is not resolved").arg(reader.name()));
        break;
      default:  // document start and end, comments, processing instructions
        break;
    }
  }
  if (reader.hasError()) fail(reader.errorString());
  if (open.size() != 1) fail(QStringLiteral("premature end of document"));

  NodeData& document = data();
  // Handles to the old top-level nodes stay usable. With the parent cleared, they no longer look
  // up siblings in a list that is about to hold other nodes.
  for (NodeData* old : document.children) old->parent = nullptr;
  document.children.clear();
  // attach overwrites the link to top without a detach, so top's own list must be cleared
  // afterwards. The emptied top remains in the arena.
  for (NodeData* child : top->children) attach(&document, child);
  top->children.clear();
}
