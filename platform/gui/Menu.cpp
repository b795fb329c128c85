/*
 * Builds a tree of menu items from rows, makes Qt menu bars from it and carries out the chosen
 * item. Items own their children and keep plain pointers to the Qt actions that show them, so
 * enabling an item reaches its entries. Opening a menu refreshes the tree's state; a click or
 * shortcut goes by item name to Choose, which refreshes it again and looks for a taker. The tree
 * must outlive the bars made from it, since their connections point into it.
 */
#include "platform/gui/Menu.h"

#include "platform/gui/Application.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/Window.h"

#include "platform/gui/EditCommands.h"
#include "platform/gui/KeyboardlessMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MenuItem::MenuItem(QString name, QString text, QString shortcut, bool autoEnable, Role role)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut)),
      autoEnable_(autoEnable), role_(role) {}

MenuItem::~MenuItem() = default;

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  for (QAction* action : actions_) action->setEnabled(enabled);
}

void MenuItem::Append(std::unique_ptr<MenuItem> item) { children_.push_back(std::move(item)); }

// Looks at direct children only; Find searches the whole subtree.
MenuItem* MenuItem::Child(const QString& name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

// Depth first, starting with the item itself; of several items with one name, the first in menu
// order is found.
MenuItem* MenuItem::Find(const QString& name) {
  if (name_ == name) return this;
  for (const auto& child : children_)
    if (MenuItem* found = child->Find(name)) return found;
  return nullptr;
}

QString MenuItem::QtShortcut(const QString& shortcut) {
  QString qt = shortcut;
  // "Cmd+Option+S" becomes "Ctrl+Alt+S".
  qt.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"), Qt::CaseInsensitive);
  qt.replace(QStringLiteral("Option+"), QStringLiteral("Alt+"), Qt::CaseInsensitive);
  return qt;
}

MenuBar::MenuBar() : MenuItem(QStringLiteral("MenuBar"), QString(), QString(), false) {}

MenuBar::~MenuBar() = default;

QMenuBar* MenuBar::CreateQMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  bar->setNativeMenuBar(false);
  for (const auto& menuItem : children_) {
    QMenu* menu = bar->addMenu(menuItem->Text());
    QObject::connect(menu, &QMenu::aboutToShow, [this] {
      DeliverEvent([this] {
        UpdateEnabling();
        SyncActions(true);
      });
    });
    QObject::connect(menu, &QMenu::aboutToHide, [this] { SyncActions(false); });
    AddActions(menu, *menuItem);
  }
  // Must follow the loop: it watches only the menus the bar already has.
  KeepKeyboardOff(bar);
  return bar;
}

void MenuBar::AddActions(QMenu* menu, MenuItem& item) {
  for (const auto& child : item.children_) {
    MenuItem* entry = child.get();
    if (entry->Text() == "-") {
      menu->addSeparator();
      continue;
    }
    // Only leaf entries are recorded in actions_; separators and submenu titles are not.
    if (!entry->children_.empty()) {
      AddActions(menu->addMenu(entry->Text()), *entry);
      continue;
    }
    QAction* action = menu->addAction(entry->Text());
    if (!entry->KeyboardShortcut().isEmpty()) {
      action->setShortcut(QKeySequence(QtShortcut(entry->KeyboardShortcut())));
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    action->setEnabled(entry->Enabled());
    entry->actions_.push_back(action);
    // Qt deletes the action with its menu; without this, SetEnabled would use a dangling pointer.
    QObject::connect(action, &QObject::destroyed, [entry, action] { std::erase(entry->actions_, action); });
    const QString name = entry->Name();
    QObject::connect(action, &QAction::triggered, [this, name] { DeliverEvent([this, name] { Choose(name); }); });
  }
}

void MenuBar::SyncActions(bool menusOpen) {
  // While the menus are closed an item's state may go stale (a drop enables Resize); shortcuts
  // stay live then, and Choose checks the state when one is used.
  std::function<void(MenuItem&)> sync = [&](MenuItem& item) {
    // Sets the actions directly, leaving Enabled() as the real state. A disabled item with a
    // shortcut is greyed while a menu is open (false || false) and live once it closes (false ||
    // true), as Qt ignores a disabled action's shortcut.
    const bool live = !menusOpen && !item.KeyboardShortcut().isEmpty();
    for (QAction* action : item.actions_) action->setEnabled(item.Enabled() || live);
    for (const auto& child : item.children_) sync(*child);
  };
  sync(*this);
}

void MenuBar::AddHandler(const QString& itemName, std::function<bool()> handler) {
  handlers_.emplace_back(itemName, std::move(handler));
}

void MenuBar::UpdateEnabling() {
  std::function<void(MenuItem&)> enable = [&](MenuItem& item) {
    for (const auto& child : item.children_) {
      // Items without auto-enable keep their last state. This reset comes first so that the front
      // window, asked last, can still disable items.
      if (child->AutoEnable()) child->SetEnabled(true);
      enable(*child);
    }
  };
  enable(*this);
  EnableEditCommands(*this);
  if (Window* front = Window::Frontmost()) front->Event_EnableMenuItems();
}

// Offers the item to the front window, open windows with a handler for it, the added handlers, the
// edit commands and finally Quit. A handler returning false passes it on; the first true ends the
// search.
bool MenuBar::Choose(const QString& itemName) {
  MenuItem* item = Find(itemName);
  if (!item) return false;
  UpdateEnabling();
  if (!item->Enabled()) return false;
  if (Window* front = Window::Frontmost(); front && front->HandleMenu(itemName)) return true;
  for (Window* window : Window::OpenWindows())
    if (window->HasMenuHandler(itemName) && window->HandleMenu(itemName)) return true;
  for (const auto& [name, handler] : handlers_)
    if (name == itemName && handler()) return true;
  if (RunEditCommand(item->ItemRole())) return true;
  if (item->ItemRole() == Role::Quit && Application::Instance()) {
    Application::Instance()->Quit();
    return true;
  }
  return false;
}

std::unique_ptr<MenuBar> BuildMenuBar(const std::vector<MenuRow>& rows) {
  auto bar = std::make_unique<MenuBar>();
  for (const MenuRow& row : rows) {
    auto item = std::make_unique<MenuItem>(row.name, row.text, row.shortcut, row.autoEnable, row.role);
    // A row's menu must come in an earlier row, or the lookup fails and this throws; an empty menu
    // name puts the item on the bar itself.
    MenuItem* parent = row.menu.isEmpty() ? bar.get() : bar->Find(row.menu);
    if (!parent) throw OutOfBoundsException("no menu " + row.menu.toStdString());
    parent->Append(std::move(item));
  }
  return bar;
}
