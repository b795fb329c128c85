#include "platform/gui/KeyboardlessMenuBar.h"

#include "platform/gui/SharedProxyStyle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

namespace {

// Without Alt-key navigation: with it, Qt's bar takes the focus once a menu is closed with Esc or Alt
// is pressed alone, and keeps it where no control had it.
class NoAltKeyNavigationStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Qt's bar also takes the focus whenever one open menu gives way to another (Left or Right, the
// pointer or a click on another title) and hands it back only to a control that had it; where none
// had, the bar kept it and took every later Esc as its own. So whenever a menu of the bar closes,
// a bar holding its window's focus gives it back to where it was when the menu opened.
class FocusReturn : public QObject {
public:
  explicit FocusReturn(QMenuBar* bar) : QObject(bar), bar_(bar) {
    for (QAction* action : bar->actions())
      if (auto* menu = action->menu<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &FocusReturn::MenuOpens);
        connect(menu, &QMenu::aboutToHide, this, &FocusReturn::MenuCloses);
      }
  }

private:
  void MenuOpens() {
    QWidget* focus = bar_->window()->focusWidget();
    if (focus != bar_) before_ = focus;
  }

  void MenuCloses() {
    if (bar_->window()->focusWidget() != bar_) return;
    if (before_ && before_->isVisible() && before_->isEnabled())
      before_->setFocus(Qt::MenuBarFocusReason);
    else
      bar_->clearFocus();
  }

  QMenuBar* bar_;
  QPointer<QWidget> before_;
};

}  // namespace

void KeepKeyboardOff(QMenuBar* bar) {
  bar->setStyle(SharedProxyStyle<NoAltKeyNavigationStyle>());
  new FocusReturn(bar);
}
