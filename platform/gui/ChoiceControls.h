#pragma once
// Slider, popup menu and tab panel.
#include "platform/gui/Control.h"

class QSlider;
class QComboBox;
class QTabBar;

// A vertical slider has its minimum at the top. Setting Value from code to the value it holds runs
// nothing; to another value runs ValueChanged before it returns. Values outside the range are
// clamped to it.
class Slider : public RectControl {
public:
  Slider(Window& window, QString name, bool vertical = false);
  int Value() const;
  void SetValue(int value);
  int Minimum() const;
  int Maximum() const;
  void SetMinimum(int minimum);
  void SetMaximum(int maximum);
  int LineStep() const;
  int PageStep() const;
  void SetLineStep(int step);
  void SetPageStep(int step);
  void SetLiveScroll(bool on);
  std::function<void()> ValueChanged;

private:
  void SetRange(int minimum, int maximum);
  QSlider* slider_;
};

// Rows by text. Setting ListIndex from code runs Change before it returns, even for the row that is
// already selected; -1 selects nothing; another row outside the list raises OutOfBoundsException.
// AddRow, RemoveRow and DeleteAllRows run nothing; DeleteAllRows leaves no row selected.
class PopupMenu : public RectControl {
public:
  PopupMenu(Window& window, QString name);
  void AddRow(const QString& text);
  void AddRows(const QStringList& texts);
  void InsertRow(int row, const QString& text);
  void RemoveRow(int row);
  void DeleteAllRows();
  int ListCount() const;
  int ListIndex() const;
  void SetListIndex(int row);
  // The text of row `row`; raises OutOfBoundsException outside the list.
  QString List(int row) const;
  // The text of the selected row, "" when none.
  QString Text() const;
  std::function<void()> Change;

private:
  void KeepText(int row, const QString& text);
  QComboBox* combo_;
};

// Pages by caption; the controls of page i are placed on it through their page index. Setting
// Value from code runs Change only when the page really changes.
class TabPanel : public RectControl {
public:
  TabPanel(Window& window, QString name, const QStringList& captions);
  int Value() const;
  void SetValue(int page);
  int PanelCount() const;
  QString Caption(int page) const;
  std::function<void()> Change;

  QWidget* ChildHost(int page) override;
  QPoint ChildOrigin(int page) const override;

protected:
  void PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) override;
  void ApplyFont(const QFont& font) override;

private:
  void LayOutPages();
  void ShowPage(int page);
  QTabBar* bar_;
  std::vector<QWidget*> pages_;
  int value_ = 0;
};
