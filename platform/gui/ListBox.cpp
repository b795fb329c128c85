#include "platform/gui/ListBox.h"

#include "platform/Exceptions.h"
#include "platform/files/NativePath.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/ShownText.h"
#include "platform/gui/Window.h"
#include "platform/picture/Graphics.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

// The list's own view: taking the focus chooses no row, and the rows below the last one are
// painted by the list's paint handler as well.
class ListTree : public QTreeWidget {
public:
  explicit ListTree(ListBox& list) : list_(list) {}

  // The row the view moves to on this key: the arrows, Home, End, Page Up and Page Down; -1 for
  // any other key.
  int RowForKey(const QString& key) {
    if (key.size() != 1) return -1;
    switch (key[0].unicode()) {
      case 30: return moveCursor(MoveUp, Qt::NoModifier).row();
      case 31: return moveCursor(MoveDown, Qt::NoModifier).row();
      case 1: return moveCursor(MoveHome, Qt::NoModifier).row();
      case 4: return moveCursor(MoveEnd, Qt::NoModifier).row();
      case 11: return moveCursor(MovePageUp, Qt::NoModifier).row();
      case 12: return moveCursor(MovePageDown, Qt::NoModifier).row();
      default: return -1;
    }
  }

protected:
  // With no row current the view starts every move at the first row, End too: End goes to the last.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action == MoveEnd && !currentIndex().isValid() && topLevelItemCount() > 0)
      return indexFromItem(topLevelItem(topLevelItemCount() - 1));
    return QTreeWidget::moveCursor(action, modifiers);
  }

  void focusInEvent(QFocusEvent* event) override {
    const bool hadCurrent = currentIndex().isValid();
    QTreeWidget::focusInEvent(event);
    // The view would make its first row the current one (framed): the arrow keys would then move
    // on from a row that is not selected.
    if (!hadCurrent) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }

  // A typed character goes on to the window's keys (Esc and "." ask a job to stop) instead of
  // searching the rows; the list keeps the arrows, Home, End, the page keys and the space bar.
  void keyPressEvent(QKeyEvent* event) override {
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text[0].isPrint() && text[0] != u' ' &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
      event->ignore();
      return;
    }
    QTreeWidget::keyPressEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QTreeWidget::paintEvent(event);
    if (list_.CellBackgroundPaint && !list_.Owner().IsBeingDestroyed()) {
      QPainter painter(viewport());
      list_.PaintRowsBelow(painter);
    }
  }

private:
  ListBox& list_;
};

// Lets the list's paint handler lay each cell's background before the text and selection.
class ListCellDelegate : public QStyledItemDelegate {
public:
  ListCellDelegate(ListBox& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (list_.CellBackgroundPaint && !list_.Owner().IsBeingDestroyed()) {
      painter->save();
      painter->translate(option.rect.topLeft());
      painter->setClipRect(QRect(0, 0, option.rect.width(), option.rect.height()));
      Graphics g(*painter, option.rect.width(), option.rect.height());
      const bool done = DeliverPaintEvent([&] { return list_.CellBackgroundPaint(g, index.row(), index.column()); });
      painter->restore();
      if (done) return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }

protected:
  // A cell holds its whole text; the view lays out only what can be seen of it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = ShownText(option->text);
  }

private:
  ListBox& list_;
};

// Turns presses on the list's rows into CellClick before the list selects the row.
class ListClickFilter : public QObject {
public:
  ListClickFilter(ListBox& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !list_.CellClick || list_.Owner().IsBeingDestroyed()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = list_.tree_->indexAt(at);
    if (!index.isValid()) return false;
    const QRect cell = list_.tree_->visualRect(index);
    EventModifiersScope modifiers(mouse->modifiers());
    return DeliverEvent([&] {
      return list_.CellClick(index.row(), index.column(), at.x() - cell.left(), at.y() - cell.top());
    });
  }

private:
  ListBox& list_;
};

ListBox::ListBox(Window& window, QString name) : RectControl(window, std::move(name)) {
  tree_ = new ListTree(*this);
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // the scroll position counts rows
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setItemDelegate(new ListCellDelegate(*this, tree_));
  tree_->viewport()->installEventFilter(new ListClickFilter(*this, tree_));
  Attach(tree_);
  QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, [this] {
    // With no row selected there is no current row either: the keys start from the selection.
    if (tree_->selectedItems().isEmpty())
      tree_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (Change) DeliverUserEvent([this] { Change(); });
  });
  QObject::connect(tree_->verticalScrollBar(), &QScrollBar::rangeChanged, [this](int, int last) {
    if (wantedScroll_ < 0) return;
    tree_->verticalScrollBar()->setValue(std::min(std::exchange(wantedScroll_, -1), last));
  });
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, [this] {
    if (DoubleClick) DeliverUserEvent([this] { DoubleClick(); });
  });
}

int ListBox::ColumnCount() const { return tree_->columnCount(); }

void ListBox::SetColumnCount(int count) {
  tree_->setColumnCount(count < 1 ? 1 : count);
  ApplyColumnWidths();
}

void ListBox::SetColumnWidths(const QString& widths) {
  columnWidths_ = widths;
  ApplyColumnWidths();
}

void ListBox::ApplyColumnWidths() {
  const QStringList parts = columnWidths_.split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts);
  const int total = std::max(0, Width() - 4);
  int used = 0;
  std::vector<int> widths(ColumnCount(), -1);
  for (int i = 0; i < ColumnCount() && i < parts.size(); ++i) {
    QString part = parts[i].trimmed();
    if (part == "*") continue;
    widths[i] = part.endsWith('%') ? total * part.chopped(1).toInt() / 100 : part.toInt();
    used += widths[i];
  }
  const int open = int(std::count(widths.begin(), widths.end(), -1));
  for (int i = 0; i < ColumnCount(); ++i) {
    const int width = widths[i] >= 0 ? widths[i] : std::max(20, (total - used) / std::max(open, 1));
    tree_->setColumnWidth(i, width);
  }
}

void ListBox::SetHasHeading(bool on) { tree_->setHeaderHidden(!on); }

void ListBox::SetHeading(int column, const QString& text) {
  QTreeWidgetItem* header = tree_->headerItem();
  header->setText(column, text);
}

void ListBox::AddRow(const QString& text) { AddRow(QStringList{text}); }

namespace {

void SetCellText(QTreeWidgetItem& item, int column, const QString& text) {
  item.setText(column, nativepath::Shown(text));
  const QVariant kept = KeptText(text);
  if (kept.isValid() || item.data(column, kKeptTextRole).isValid()) item.setData(column, kKeptTextRole, kept);
}

QTreeWidgetItem* NewRow(const QStringList& cells) {
  auto* item = new QTreeWidgetItem();
  for (int column = 0; column < cells.size(); ++column) SetCellText(*item, column, cells[column]);
  return item;
}

}  // namespace

void ListBox::AddRow(const QStringList& cells) {
  ProgrammaticChange change(*this);
  tree_->addTopLevelItem(NewRow(cells));
  lastIndex_ = ListCount() - 1;
}

void ListBox::InsertRow(int row, const QString& text) {
  if (row < 0 || row > ListCount()) throw OutOfBoundsException("ListBox.InsertRow " + std::to_string(row));
  ProgrammaticChange change(*this);
  tree_->insertTopLevelItem(row, NewRow({text}));
  lastIndex_ = row;
}

void ListBox::RemoveRow(int row) {
  CheckRow(row, "RemoveRow");
  const int selected = ListIndex();
  {
    ProgrammaticChange change(*this);
    delete tree_->takeTopLevelItem(row);
  }
  if (selected == row && Change) Change();
}

void ListBox::DeleteAllRows() {
  const bool hadSelection = ListIndex() >= 0;
  {
    ProgrammaticChange change(*this);
    tree_->clear();
  }
  lastIndex_ = -1;
  // The view takes in the empty list at its next layout; until then its range is the old one.
  wantedScroll_ = -1;
  tree_->verticalScrollBar()->setRange(0, 0);
  if (hadSelection && Change) Change();
}

int ListBox::ListCount() const { return tree_->topLevelItemCount(); }

int ListBox::ListIndex() const {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  return selected.isEmpty() ? -1 : tree_->indexOfTopLevelItem(selected.first());
}

void ListBox::SetListIndex(int row) {
  if (row < -1 || row >= ListCount()) throw OutOfBoundsException("ListBox.ListIndex " + std::to_string(row));
  const int old = ListIndex();
  {
    ProgrammaticChange change(*this);
    tree_->clearSelection();
    if (row >= 0) {
      tree_->topLevelItem(row)->setSelected(true);
      tree_->setCurrentItem(tree_->topLevelItem(row));
    }
  }
  if (row != old && Change) Change();
}

void ListBox::CheckRow(int row, const char* what) const {
  if (row < 0 || row >= ListCount())
    throw OutOfBoundsException(std::string("ListBox.") + what + " " + std::to_string(row));
}

QString ListBox::List(int row) const { return Cell(row, 0); }

QString ListBox::Text() const { return ListIndex() >= 0 ? List(ListIndex()) : QString(); }

QString ListBox::Cell(int row, int column) const {
  CheckRow(row, "Cell");
  const QTreeWidgetItem* item = tree_->topLevelItem(row);
  return GivenText(item->data(column, kKeptTextRole), item->text(column));
}

void ListBox::SetCell(int row, int column, const QString& text) {
  CheckRow(row, "Cell");
  SetCellText(*tree_->topLevelItem(row), column, text);
}

void ListBox::SetCellAlignment(int row, int column, int alignment) {
  CheckRow(row, "CellAlignment");
  const Qt::Alignment flags = alignment == 2   ? Qt::AlignHCenter
                              : alignment == 3 ? Qt::AlignRight
                                               : Qt::AlignLeft;
  tree_->topLevelItem(row)->setTextAlignment(column, flags | Qt::AlignVCenter);
}

QVariant ListBox::RowTag(int row) const {
  CheckRow(row, "RowTag");
  return tree_->topLevelItem(row)->data(0, Qt::UserRole);
}

void ListBox::SetRowTag(int row, const QVariant& tag) {
  CheckRow(row, "RowTag");
  tree_->topLevelItem(row)->setData(0, Qt::UserRole, tag);
}

int ListBox::RowForKey(const QString& key) const { return static_cast<ListTree*>(tree_)->RowForKey(key); }

int ListBox::ScrollPosition() const { return wantedScroll_ >= 0 ? wantedScroll_ : tree_->verticalScrollBar()->value(); }

// The view lays out the rows added since the last turn of the event loop only at the next one, so
// its scroll range lags behind them: a position beyond the range is taken, as far as it goes, once
// the range next changes (a row added and scrolled to at once shows whole).
void ListBox::SetScrollPosition(int row) {
  QScrollBar* bar = tree_->verticalScrollBar();
  row = std::max(row, 0);
  bar->setValue(row);
  wantedScroll_ = row > bar->maximum() ? row : -1;
}

int ListBox::RowHeight() const {
  if (ListCount() > 0) return tree_->visualItemRect(tree_->topLevelItem(ListCount() - 1)).height();
  // As the view measures a row of text.
  QStyleOptionViewItem option;
  option.initFrom(tree_);
  option.font = tree_->font();
  option.fontMetrics = QFontMetrics(option.font);
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Xg");
  return tree_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), tree_).height();
}

void ListBox::PaintRowsBelow(QPainter& painter) {
  const int height = RowHeight();
  if (height <= 0) return;
  int top = ListCount() > 0 ? tree_->visualItemRect(tree_->topLevelItem(ListCount() - 1)).bottom() + 1 : 0;
  const QHeaderView* header = tree_->header();
  for (int row = ListCount(); top < tree_->viewport()->height(); ++row, top += height) {
    for (int column = 0; column < ColumnCount(); ++column) {
      const QRect cell(header->sectionViewportPosition(column), top, header->sectionSize(column), height);
      painter.save();
      painter.translate(cell.topLeft());
      painter.setClipRect(QRect(0, 0, cell.width(), cell.height()));
      Graphics g(painter, cell.width(), cell.height());
      DeliverPaintEvent([&] { return CellBackgroundPaint(g, row, column); });
      painter.restore();
    }
  }
}

void ListBox::PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) {
  RectControl::PlaceWidget(windowBounds, hostOrigin);
  ApplyColumnWidths();
}
