#pragma once
// A list of rows with one or more columns, an optional heading, one selectable row, row tags and
// cell painting. Rows and columns count from 0.
#include "platform/gui/Control.h"

#include <QVariant>

class QPainter;
class QTreeWidget;
class Graphics;

class ListBox : public RectControl {
public:
  ListBox(Window& window, QString name);

  int ColumnCount() const;
  void SetColumnCount(int count);
  // Widths separated by commas or blanks: pixels, a percentage or "*" (takes the rest); columns not
  // named share the rest ("280": the first 280 pixels, the second the rest).
  void SetColumnWidths(const QString& widths);
  void SetHasHeading(bool on);
  void SetHeading(int column, const QString& text);

  // Adds a row at the end with the text of column 0 (or of several columns).
  void AddRow(const QString& text);
  void AddRow(const QStringList& cells);
  void InsertRow(int row, const QString& text);
  void RemoveRow(int row);
  void DeleteAllRows();
  int ListCount() const;
  // The row added last, -1 when none was.
  int LastIndex() const { return lastIndex_; }

  // Selected row, -1 when none. Setting it runs Change when the selection really changes; a row
  // outside the list raises OutOfBoundsException.
  int ListIndex() const;
  void SetListIndex(int row);
  // Text of column 0 of row `row`; of the selected row for Text ("" when none).
  QString List(int row) const;
  QString Text() const;
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  // 0 default, 1 left, 2 centre, 3 right
  void SetCellAlignment(int row, int column, int alignment);
  QVariant RowTag(int row) const;
  void SetRowTag(int row, const QVariant& tag);
  // The row the list's own keys would select from the selected row: an arrow the row above or
  // below, Home the first, End the last, Page Up and Page Down the row a page of the rows in view
  // away (the first or the last at most); with none selected, the first (End: the last). -1 for
  // any other key (KeyText.h) and in an empty list.
  int RowForKey(const QString& key) const;
  // The first row shown at the top (set beyond the rows laid out so far: the row it will be).
  int ScrollPosition() const;
  void SetScrollPosition(int row);

  std::function<void()> Change;
  std::function<void()> DoubleClick;
  // A press on a cell; x and y inside the cell. True: the list does not select the row.
  std::function<bool(int row, int column, int x, int y)> CellClick;
  // Paints a cell's background on a surface of the cell's size. True: nothing else is drawn. It
  // paints the empty rows below the last one too (rows ListCount() and on), as rows of the same
  // height. No row is current (framed) until one is selected: the arrow keys start from the
  // selected row, and with none from the first.
  std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;

  QTreeWidget* Tree() const { return tree_; }

protected:
  Qt::FocusPolicy UntabbedFocus() const override { return Qt::ClickFocus; }
  void PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) override;

private:
  friend class ListCellDelegate;
  friend class ListClickFilter;
  friend class ListTree;
  // The height of a row; with no rows, that of a row of text.
  int RowHeight() const;
  void PaintRowsBelow(QPainter& painter);
  void CheckRow(int row, const char* what) const;
  void ApplyColumnWidths();

  QTreeWidget* tree_;
  QString columnWidths_;
  int lastIndex_ = -1;
  // A scroll position set beyond the view's range, until the range changes (-1: none).
  int wantedScroll_ = -1;
};
