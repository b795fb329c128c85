#pragma once
// One control of a window's form, as data: its kind, name, container, bounds in window
// coordinates and the stored values it starts with. Rows are written with chained setters:
//
//   FormRow(ControlKind::Label, "StaticText1").In("QuellBox").At(25, 35, 60, 18)
//       .Caption("File Name:").Font("Lucida Grande", 10).Bold()
//
// Every setter records which attribute it gave, so the builder can refuse an attribute the
// control's kind has no use for instead of dropping it in silence.
#include "platform/gui/TextControls.h"
#include "platform/picture/Color.h"
#include "platform/picture/Picture.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <optional>

enum class ControlKind {
  Label, PushButton, BevelButton, TextField, CheckBox, Slider, PopupMenu, ListBox, TabPanel,
  GroupBox, Rectangle, RoundRectangle, Line, Separator, Placard, Canvas, ImageWell, DisclosureTriangle
};

// The attributes a row can give; each kind uses some of them.
enum class FormAttr {
  Parent, Bounds, Points, Caption, Font, Bold, Italic, Underline, TextColor, Align, Enabled,
  Visible, HelpTag, Value, Range, Vertical, Steps, Rows, Columns, Headings, Fill, Border, Bevel,
  Oval, Multiline, Default, Cancel, Mask, AcceptFileDrop, TabStop, Picture, LineColor, LineWidth, Refuse,
  NoFocusRing, Count
};
using FormAttrs = std::bitset<size_t(FormAttr::Count)>;

// The set of the given attributes.
template <class... A>
FormAttrs Attrs(A... attrs) {
  FormAttrs set;
  (set.set(size_t(attrs)), ...);
  return set;
}

// The name of an attribute as its setter is called ("Range"), for messages.
const char* FormAttrName(FormAttr attr);

struct FormRow {
  FormRow(ControlKind kind, QString name) : kind(kind), name(std::move(name)) {}

  ControlKind kind;
  QString name;
  QString parent;  // "" : the window
  int page = -1;   // the page of a tab panel parent
  int left = 0, top = 0, width = 0, height = 0;
  int x2 = 0, y2 = 0;  // a line's second point (the first is left, top)
  QString caption;     // caption or text
  QString font = QStringLiteral("System");
  int size = 0;
  bool bold = false, italic = false, underline = false;
  std::optional<Color> textColor;
  TextAlign align = TextAlign::Default;
  bool enabled = true, visible = true;
  QString helpTag;
  int value = 0;  // slider value, check box / triangle state (0/1), popup row, tab page
  bool hasValue = false;
  int minimum = 0, maximum = 100;
  bool vertical = false;
  int lineStep = 1, pageStep = 1;
  QStringList rows;  // popup rows, tab captions, list headings
  int columnCount = 1;
  QString columnWidths;
  bool hasHeading = false;
  std::optional<Color> fill, border, topLeftBorder, bottomRightBorder;
  int borderWidth = 1;
  int ovalWidth = 16, ovalHeight = 16;
  bool multiline = false;
  bool isDefault = false, isCancel = false;
  QString mask;  // "#" digit places: typing and pasting take at most that many digits
  QString refused;  // characters typing and pasting leave out (control characters with them)
  bool acceptFileDrop = false;
  bool tabStop = false;
  bool focusRing = true;  // a text field's frame shows when it has the focus
  std::function<PicturePtr()> picture;  // an image well's first picture; may give none
  Color lineColor{0, 0, 0};
  int lineWidth = 1;
  FormAttrs given;  // the attributes the row sets

  FormRow& In(QString parentName, int pageIndex = -1) { parent = std::move(parentName); page = pageIndex; return Give(FormAttr::Parent); }
  FormRow& At(int l, int t, int w, int h) { left = l; top = t; width = w; height = h; return Give(FormAttr::Bounds); }
  FormRow& From(int xa, int ya, int xb, int yb) { left = xa; top = ya; x2 = xb; y2 = yb; return Give(FormAttr::Points); }
  FormRow& Caption(QString text) { caption = std::move(text); return Give(FormAttr::Caption); }
  FormRow& Font(QString name, int points) { font = std::move(name); size = points; return Give(FormAttr::Font); }
  FormRow& Bold(bool on = true) { bold = on; return Give(FormAttr::Bold); }
  FormRow& Italic(bool on = true) { italic = on; return Give(FormAttr::Italic); }
  FormRow& Underline(bool on = true) { underline = on; return Give(FormAttr::Underline); }
  FormRow& TextColor(Color colour) { textColor = colour; return Give(FormAttr::TextColor); }
  FormRow& Align(TextAlign a) { align = a; return Give(FormAttr::Align); }
  FormRow& Enabled(bool on) { enabled = on; return Give(FormAttr::Enabled); }
  FormRow& Visible(bool on) { visible = on; return Give(FormAttr::Visible); }
  FormRow& HelpTag(QString text) { helpTag = std::move(text); return Give(FormAttr::HelpTag); }
  FormRow& Value(int v) { value = v; hasValue = true; return Give(FormAttr::Value); }
  FormRow& Range(int lo, int hi) { minimum = lo; maximum = hi; return Give(FormAttr::Range); }
  FormRow& Vertical(bool on = true) { vertical = on; return Give(FormAttr::Vertical); }
  FormRow& Steps(int line, int page) { lineStep = line; pageStep = page; return Give(FormAttr::Steps); }
  FormRow& Rows(QStringList texts) { rows = std::move(texts); return Give(FormAttr::Rows); }
  FormRow& Columns(int count, QString widths = QString()) { columnCount = count; columnWidths = std::move(widths); return Give(FormAttr::Columns); }
  FormRow& Headings(QStringList texts) { hasHeading = true; rows = std::move(texts); return Give(FormAttr::Headings); }
  FormRow& Fill(Color colour) { fill = colour; return Give(FormAttr::Fill); }
  FormRow& Border(Color colour, int width = 1) { border = colour; borderWidth = width; return Give(FormAttr::Border); }
  FormRow& NoBorder() { borderWidth = 0; return Give(FormAttr::Border); }
  FormRow& Bevel(Color topLeft, Color bottomRight) { topLeftBorder = topLeft; bottomRightBorder = bottomRight; return Give(FormAttr::Bevel); }
  FormRow& Oval(int w, int h) { ovalWidth = w; ovalHeight = h; return Give(FormAttr::Oval); }
  FormRow& Multiline(bool on = true) { multiline = on; return Give(FormAttr::Multiline); }
  FormRow& Default(bool on = true) { isDefault = on; return Give(FormAttr::Default); }
  FormRow& Cancel(bool on = true) { isCancel = on; return Give(FormAttr::Cancel); }
  FormRow& Mask(QString m) { mask = std::move(m); return Give(FormAttr::Mask); }
  FormRow& Refuse(QString characters) { refused = std::move(characters); return Give(FormAttr::Refuse); }
  FormRow& AcceptFileDrop(bool on = true) { acceptFileDrop = on; return Give(FormAttr::AcceptFileDrop); }
  FormRow& TabStop(bool on = true) { tabStop = on; return Give(FormAttr::TabStop); }
  FormRow& NoFocusRing() { focusRing = false; return Give(FormAttr::NoFocusRing); }
  FormRow& Picture(std::function<PicturePtr()> source) { picture = std::move(source); return Give(FormAttr::Picture); }
  FormRow& LineColor(Color colour) { lineColor = colour; return Give(FormAttr::LineColor); }
  FormRow& LineWidth(int pixels) { lineWidth = pixels; return Give(FormAttr::LineWidth); }

private:
  FormRow& Give(FormAttr attr) { given.set(size_t(attr)); return *this; }
};
