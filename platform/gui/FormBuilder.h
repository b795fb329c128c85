#pragma once
// Windows' forms as data: one FormRow per control, in the order of creation. FormBuilder makes
// the controls, puts each into its container (group box, box, tab page), places it by its bounds
// in window coordinates and applies its stored values, all before any handler is bound, so building
// runs no handler. The window then binds its named members and handlers:
//
//   const std::vector<FormRow> kForm = {
//     FormRow(ControlKind::GroupBox, "QuellBox").At(13, 9, 280, 140).Caption("Source Picture ")
//         .Font("Lucida Grande", 14).Bold().Italic(),
//     FormRow(ControlKind::Label, "StaticText1").In("QuellBox").At(25, 35, 60, 18)
//         .Caption("File Name:").Font("Lucida Grande", 10).Bold(),
//     FormRow(ControlKind::PushButton, "ResizeButton").At(399, 184, 90, 20).Caption("Resize")
//         .Enabled(false).Default(),
//   };
//   void MainWinClass::CreateControls() {
//     FormBuilder::Build(*this, kForm);
//     ResizeButton = Get<PushButton>("ResizeButton");
//     ResizeButton->Action = [this] { ResizeButton_Action(); };
//   }
#include "platform/Color.h"
#include "platform/gui/Boxes.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ChoiceControls.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextControls.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class ControlKind {
  Label, PushButton, BevelButton, TextField, CheckBox, Slider, PopupMenu, ListBox, TabPanel,
  GroupBox, Rectangle, RoundRectangle, Line, Separator, Placard, Canvas, ImageWell, DisclosureTriangle
};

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
  QStringList rows;  // popup rows, tab captions, list headings
  int columnCount = 1;
  QString columnWidths;
  bool hasHeading = false;
  std::optional<Color> fill, border, topLeftBorder, bottomRightBorder;
  int borderWidth = 1;
  int ovalWidth = 16, ovalHeight = 16;
  bool multiline = false;
  bool isDefault = false, isCancel = false;
  int limitText = 0;
  QString mask;
  bool acceptFileDrop = false;

  FormRow& In(QString parentName, int pageIndex = -1) { parent = std::move(parentName); page = pageIndex; return *this; }
  FormRow& At(int l, int t, int w, int h) { left = l; top = t; width = w; height = h; return *this; }
  FormRow& From(int xa, int ya, int xb, int yb) { left = xa; top = ya; x2 = xb; y2 = yb; return *this; }
  FormRow& Caption(QString text) { caption = std::move(text); return *this; }
  FormRow& Font(QString name, int points) { font = std::move(name); size = points; return *this; }
  FormRow& Bold(bool on = true) { bold = on; return *this; }
  FormRow& Italic(bool on = true) { italic = on; return *this; }
  FormRow& Underline(bool on = true) { underline = on; return *this; }
  FormRow& TextColor(Color colour) { textColor = colour; return *this; }
  FormRow& Align(TextAlign a) { align = a; return *this; }
  FormRow& Enabled(bool on) { enabled = on; return *this; }
  FormRow& Visible(bool on) { visible = on; return *this; }
  FormRow& HelpTag(QString text) { helpTag = std::move(text); return *this; }
  FormRow& Value(int v) { value = v; hasValue = true; return *this; }
  FormRow& Range(int lo, int hi) { minimum = lo; maximum = hi; return *this; }
  FormRow& Vertical(bool on = true) { vertical = on; return *this; }
  FormRow& Rows(QStringList texts) { rows = std::move(texts); return *this; }
  FormRow& Columns(int count, QString widths = QString()) { columnCount = count; columnWidths = std::move(widths); return *this; }
  FormRow& Headings(QStringList texts) { hasHeading = true; rows = std::move(texts); return *this; }
  FormRow& Fill(Color colour) { fill = colour; return *this; }
  FormRow& Border(Color colour, int width = 1) { border = colour; borderWidth = width; return *this; }
  FormRow& NoBorder() { borderWidth = 0; return *this; }
  FormRow& Bevel(Color topLeft, Color bottomRight) { topLeftBorder = topLeft; bottomRightBorder = bottomRight; return *this; }
  FormRow& Oval(int w, int h) { ovalWidth = w; ovalHeight = h; return *this; }
  FormRow& Multiline(bool on = true) { multiline = on; return *this; }
  FormRow& Default(bool on = true) { isDefault = on; return *this; }
  FormRow& Cancel(bool on = true) { isCancel = on; return *this; }
  FormRow& LimitText(int characters) { limitText = characters; return *this; }
  FormRow& Mask(QString m) { mask = std::move(m); return *this; }
  FormRow& AcceptFileDrop(bool on = true) { acceptFileDrop = on; return *this; }
};

class FormBuilder {
public:
  // Builds every row into `window`, in order. A row naming an unknown parent raises
  // NilObjectException; a duplicate name raises OutOfBoundsException.
  static void Build(Window& window, const std::vector<FormRow>& rows);
  // Builds one row.
  static RectControl& BuildRow(Window& window, const FormRow& row);
};
