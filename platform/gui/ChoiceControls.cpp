/*
 * Wraps Qt's slider, combo box and tab bar as controls that report choices. User changes arrive as
 * Qt signals and go through DeliverUserEvent, which drops those sent inside a ProgrammaticChange.
 * Setters therefore change the widget under that mark, let the mark end, and then call the handler
 * themselves. Slider and popup menu keep their state in the Qt widget, while the tab panel holds
 * its own value_ and shows one page frame at a time.
 */
#include "platform/gui/ChoiceControls.h"

#include "platform/Exceptions.h"
#include "platform/files/NativePath.h"
#include "platform/gui/ShownText.h"

#include <QComboBox>
#include <QFrame>
#include <QSlider>
#include <QTabBar>

Slider::Slider(Window& window, QString name, bool vertical) : RectControl(window, std::move(name)) {
  slider_ = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal);
  if (vertical) {  // minimum at the top, as the framework drew it
    slider_->setInvertedAppearance(true);
    // Keys and wheel are reversed too, so that they move the handle in the direction the flipped
    // scale suggests.
    slider_->setInvertedControls(true);
  }
  slider_->setFocusPolicy(Qt::NoFocus);
  slider_->setRange(0, 100);
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  Attach(slider_);
  QObject::connect(slider_, &QSlider::valueChanged, [this] {
    if (ValueChanged) DeliverUserEvent([this] { ValueChanged(); });
  });
}

int Slider::Value() const { return slider_->value(); }

void Slider::SetValue(int value) {
  const int old = slider_->value();
  {
    ProgrammaticChange change(*this);
    slider_->setValue(value);
  }
  // Compares what the slider holds after clamping, not the requested value: at 100 in a range of 0
  // to 100, setting 150 leaves 100 and runs nothing.
  if (slider_->value() != old && ValueChanged) ValueChanged();
}

int Slider::Minimum() const { return slider_->minimum(); }
int Slider::Maximum() const { return slider_->maximum(); }
// A minimum above the maximum takes the maximum along: 120 on a range of 0 to 100 gives 120 to
// 120. SetMaximum does the same downwards.
void Slider::SetMinimum(int minimum) { SetRange(minimum, std::max(minimum, Maximum())); }
void Slider::SetMaximum(int maximum) { SetRange(std::min(Minimum(), maximum), maximum); }

void Slider::SetRange(int minimum, int maximum) {
  const int old = slider_->value();
  {
    ProgrammaticChange change(*this);
    slider_->setRange(minimum, maximum);
  }
  // Narrowing the range can move the value, which counts as a change: a value of 80 with a new
  // maximum of 50 becomes 50 and runs ValueChanged once.
  if (slider_->value() != old && ValueChanged) ValueChanged();
}

int Slider::LineStep() const { return slider_->singleStep(); }
int Slider::PageStep() const { return slider_->pageStep(); }
void Slider::SetLineStep(int step) { slider_->setSingleStep(step); }
void Slider::SetPageStep(int step) { slider_->setPageStep(step); }
// With tracking off, Qt reports a drag only when the handle is released.
void Slider::SetLiveScroll(bool on) { slider_->setTracking(on); }

PopupMenu::PopupMenu(Window& window, QString name) : RectControl(window, std::move(name)) {
  combo_ = new QComboBox();
  combo_->setFocusPolicy(Qt::NoFocus);
  Attach(combo_);
  // Qt sends activated only for a choice made by the user, also when the same row is chosen again;
  // it stays silent for setCurrentIndex, so SetListIndex has to run Change itself.
  QObject::connect(combo_, &QComboBox::activated, [this] {
    if (Change) DeliverUserEvent([this] { Change(); });
  });
}

void PopupMenu::AddRow(const QString& text) {
  ProgrammaticChange change(*this);
  const int selected = combo_->currentIndex();
  combo_->addItem(nativepath::Shown(text));
  KeepText(combo_->count() - 1, text);
  combo_->setCurrentIndex(selected);  // adding the first row must not select it
}

void PopupMenu::KeepText(int row, const QString& text) {
  // The row shows a display form of the text. When KeptText gives a valid value, it is stored with
  // the row, and List passes it to GivenText together with the shown text.
  if (const QVariant kept = KeptText(text); kept.isValid()) combo_->setItemData(row, kept, kKeptTextRole);
}

void PopupMenu::AddRows(const QStringList& texts) {
  for (const QString& text : texts) AddRow(text);
}

void PopupMenu::InsertRow(int row, const QString& text) {
  // A row equal to ListCount is allowed and appends.
  if (row < 0 || row > ListCount()) throw OutOfBoundsException("PopupMenu.InsertRow " + std::to_string(row));
  ProgrammaticChange change(*this);
  const int selected = combo_->currentIndex();
  combo_->insertItem(row, nativepath::Shown(text));
  KeepText(row, text);
  // Keeps the same entry selected. With row 1 selected, inserting at 1 moves the selection to 2,
  // and inserting at 2 leaves it at 1; with no selection it stays -1, even when the first row is
  // added.
  combo_->setCurrentIndex(selected >= row && selected >= 0 ? selected + 1 : selected);
}

void PopupMenu::RemoveRow(int row) {
  if (row < 0 || row >= ListCount()) throw OutOfBoundsException("PopupMenu.RemoveRow " + std::to_string(row));
  ProgrammaticChange change(*this);
  // When the selected row goes, Qt picks the new current row, and Change does not run for it.
  combo_->removeItem(row);
}

void PopupMenu::DeleteAllRows() {
  ProgrammaticChange change(*this);
  combo_->clear();
  combo_->setCurrentIndex(-1);
}

int PopupMenu::ListCount() const { return combo_->count(); }

int PopupMenu::ListIndex() const { return combo_->currentIndex(); }

void PopupMenu::SetListIndex(int row) {
  if (row < -1 || row >= ListCount()) throw OutOfBoundsException("PopupMenu.ListIndex " + std::to_string(row));
  {
    ProgrammaticChange change(*this);
    combo_->setCurrentIndex(row);
  }
  if (Change) Change();
}

QString PopupMenu::List(int row) const {
  if (row < 0 || row >= ListCount()) throw OutOfBoundsException("PopupMenu.List " + std::to_string(row));
  return GivenText(combo_->itemData(row, kKeptTextRole), combo_->itemText(row));
}

QString PopupMenu::Text() const { return combo_->currentIndex() >= 0 ? List(combo_->currentIndex()) : QString(); }

namespace {
constexpr int kPageBorder = 1;
}

TabPanel::TabPanel(Window& window, QString name, const QStringList& captions)
    : RectControl(window, std::move(name)) {
  auto* panel = new QFrame();
  bar_ = new QTabBar(panel);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  for (const QString& caption : captions) {
    bar_->addTab(caption);
    auto* page = new QFrame(panel);
    page->setFrameShape(QFrame::StyledPanel);
    pages_.push_back(page);
  }
  // The bar and pages must exist by now, because Attach applies the font and ApplyFont lays them
  // out. The signal is connected only afterwards, since adding the first tab already makes it
  // current.
  Attach(panel);
  ShowPage(0);
  QObject::connect(bar_, &QTabBar::currentChanged, [this](int page) {
    if (IsProgrammatic() || page == value_ || page < 0) return;
    value_ = page;
    ShowPage(page);
    if (Change) DeliverUserEvent([this] { Change(); });
  });
}

int TabPanel::Value() const { return value_; }

void TabPanel::SetValue(int page) {
  if (page < 0 || page >= PanelCount()) throw OutOfBoundsException("TabPanel.Value " + std::to_string(page));
  if (page == value_) return;
  value_ = page;
  {
    ProgrammaticChange change(*this);
    bar_->setCurrentIndex(page);
  }
  // Needed here because the currentChanged handler returns early for a change made by code.
  ShowPage(page);
  if (Change) Change();
}

int TabPanel::PanelCount() const { return int(pages_.size()); }

QString TabPanel::Caption(int page) const { return bar_->tabText(page); }

QWidget* TabPanel::ChildHost(int page) {
  // A page outside the panel, such as the default -1, gives nullptr, and the child then goes to a
  // container further out.
  return page >= 0 && page < PanelCount() ? pages_[page] : nullptr;
}

QPoint TabPanel::ChildOrigin(int page) const {
  // Must match the page position set in LayOutPages, or children would be shifted. For a panel at
  // 10,20 with a bar 24 high, the page starts at 11,44.
  return Bounds().topLeft() + QPoint(kPageBorder, bar_->sizeHint().height());
}

void TabPanel::PlaceWidget(const QRect& windowBounds, const QPoint& hostOrigin) {
  RectControl::PlaceWidget(windowBounds, hostOrigin);
  LayOutPages();
}

void TabPanel::ApplyFont(const QFont& font) {
  RectControl::ApplyFont(font);
  // The font decides the height of the tab bar, and with it the top of the pages.
  LayOutPages();
}

void TabPanel::LayOutPages() {
  // Width and Height come from the stored bounds, which SetBounds updates before placing the
  // widget. At 300 x 200 with a bar 24 high, each page is 298 x 175; a panel too small for its bar
  // gets empty pages rather than negative sizes.
  const int barHeight = bar_->sizeHint().height();
  bar_->setGeometry(0, 0, Width(), barHeight);
  for (QWidget* page : pages_)
    page->setGeometry(kPageBorder, barHeight, std::max(0, Width() - 2 * kPageBorder),
                      std::max(0, Height() - barHeight - kPageBorder));
}

void TabPanel::ShowPage(int page) {
  for (int i = 0; i < PanelCount(); ++i) pages_[i]->setVisible(i == page);
}
