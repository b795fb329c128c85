#pragma once
// A small XML document model: a tree of a document node, elements, text nodes and one optional
// document type declaration, built by code or parsed from text, and written back as text.
//
// Nodes are handles into their document's tree: copies share the node, and a handle keeps the
// whole tree alive. A default-constructed handle is nil; every method of a nil handle throws
// NilObjectException, so chains like doc.DocumentElement().FirstChild() fail cleanly.
#include "platform/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// Text that cannot be parsed: not well-formed, truncated, empty, nested too deeply, or declaring
// or relying on an entity beyond XML's own. Carries the parser's line and column.
class XmlException : public RuntimeException {
public:
  XmlException(const QString& reason, int64_t line, int64_t column);
  const QString& reason() const { return reason_; }
  int64_t line() const { return line_; }
  int64_t column() const { return column_; }

private:
  QString reason_;
  int64_t line_;
  int64_t column_;
};

class QXmlStreamReader;

namespace xmldetail {
struct NodeData;
struct Tree;
}  // namespace xmldetail

class XmlNode {
public:
  enum class Kind { Document, Element, Text, DocumentType };

  XmlNode() = default;  // nil

  bool IsNil() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  Kind Type() const;
  // Element name; "#text" for a text node, "#document" for the document, the root name for a
  // document type declaration.
  QString Name() const;
  // The text of a text node; "" for any other node.
  QString Value() const;

  // Navigation: nil where there is no such node.
  XmlNode Parent() const;
  XmlNode FirstChild() const;
  XmlNode NextSibling() const;
  XmlNode PreviousSibling() const;
  int32_t ChildCount() const;
  // Child at index (from 0); OutOfBoundsException outside 0..ChildCount-1.
  XmlNode Child(int32_t index) const;

  // Elements only: attributes in the order first set. Other nodes throw RuntimeException.
  void SetAttribute(const QString& name, const QString& value) const;
  QString GetAttribute(const QString& name) const;  // "" when absent

  // Makes child the last child of this node (moving it from its old place) and returns it.
  // The child must come from the same document and must not contain this node; text nodes and
  // document type declarations take no children. Violations throw RuntimeException.
  XmlNode AppendChild(const XmlNode& child) const;

  // The node as XML text: a document starts with the XML declaration, then its children; an
  // element is its start tag (with attributes), content and end tag (never the short empty form);
  // a text node is its escaped text. See XmlDocument.cpp for the escaping rules.
  QString ToString() const;

  friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_; }
  friend bool operator!=(const XmlNode& a, const XmlNode& b) { return a.node_ != b.node_; }

protected:
  XmlNode(std::shared_ptr<xmldetail::Tree> tree, xmldetail::NodeData* node)
      : tree_(std::move(tree)), node_(node) {}
  xmldetail::NodeData& data() const;

  std::shared_ptr<xmldetail::Tree> tree_;
  xmldetail::NodeData* node_ = nullptr;

  friend class XmlDocument;
};

// Whether the text is written whole: it holds only characters XML 1.0 allows (no lone surrogate,
// which a path keeps for a byte that is not UTF-8, and no control character but tab, line feed and
// carriage return). The writer drops the others, so that the text always reads back.
bool XmlHoldsWhole(QStringView text);

// The document node. Copies refer to the same document.
class XmlDocument : public XmlNode {
public:
  XmlDocument();  // empty: no children

  // New nodes of this document, not yet in the tree.
  XmlNode CreateElement(const QString& name) const;
  XmlNode CreateTextNode(const QString& text) const;
  XmlNode CreateDocumentType(const QString& rootName, const QString& publicId,
                             const QString& systemId) const;

  // The first element child of the document node; nil when there is none.
  XmlNode DocumentElement() const;

  // Replaces the document's children by the tree parsed from text. Whitespace-only text between
  // elements is dropped; an element whose whole content is text keeps it, blanks included.
  // Comments and processing instructions are skipped, a DOCTYPE is read but never followed: no
  // DTD is fetched. Only XML's five predefined entities and character references are read: a
  // document that declares an entity of its own (internal or external) or refers to one is
  // refused, and so is text that would expand beyond the source's length. Malformed, truncated
  // or empty text throws XmlException and leaves the document as it was.
  void LoadXml(const QString& text) const;
  // The same for the bytes of a file: they are decoded as its byte-order mark or else its XML
  // declaration says (UTF-8 when neither does); an encoding the parser does not know throws
  // XmlException.
  void LoadXmlBytes(const QByteArray& bytes) const;

private:
  void Load(QXmlStreamReader& reader) const;
};
