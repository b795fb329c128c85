#pragma once
// Menus as the framework had them: a menu bar of menus of items, each item with a name (its command
// is found by it), a caption ("-" is a separator, "&" marks the access key), a shortcut in the
// framework's notation ("Cmd+R"; Command is Ctrl) and AutoEnable. An item runs the handler of the
// frontmost window that registered its name, else any open window's, else the application's; the
// Quit item quits by default. The bar is described as data (MenuRow) and built by BuildMenuBar.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuItem {
public:
  // Where the item belongs on the desktop (on Linux all stay in the menu they were appended to),
  // and the standard commands the platform runs itself when no window handles them: the edit
  // commands act on the focused text field.
  enum class Role { Normal, About, Preferences, Quit, Cut, Copy, Paste, Clear };

  MenuItem(QString name, QString text, QString shortcut = QString(), bool autoEnable = true,
           Role role = Role::Normal);
  virtual ~MenuItem();

  const QString& Name() const { return name_; }
  const QString& Text() const { return text_; }
  const QString& KeyboardShortcut() const { return shortcut_; }
  bool AutoEnable() const { return autoEnable_; }
  Role ItemRole() const { return role_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  void Append(std::unique_ptr<MenuItem> item);
  // The direct child of that name, or nullptr.
  MenuItem* Child(const QString& name) const;
  // Any item below this one of that name, or nullptr.
  MenuItem* Find(const QString& name);
  int Count() const { return int(children_.size()); }
  MenuItem* Item(int index) const { return children_.at(index).get(); }

  // The shortcut in Qt's notation ("Cmd+R" -> "Ctrl+R").
  static QString QtShortcut(const QString& shortcut);

private:
  friend class MenuBar;
  QString name_;
  QString text_;
  QString shortcut_;
  bool autoEnable_;
  Role role_;
  bool enabled_ = true;
  std::vector<std::unique_ptr<MenuItem>> children_;
  std::vector<QAction*> actions_;  // the item's actions in every Qt menu bar made from it
};

// One row of a menu bar description: the menu it goes into ("" for the bar itself, making a menu).
struct MenuRow {
  QString menu;
  QString name;
  QString text;
  QString shortcut;
  bool autoEnable = true;
  MenuItem::Role role = MenuItem::Role::Normal;
};

class MenuBar : public MenuItem {
public:
  MenuBar();
  ~MenuBar() override;
  // A Qt menu bar for a window, its shortcuts active in every window of the application.
  QMenuBar* CreateQMenuBar(QWidget* parent);
  // Application-wide handlers, used when no window handles an item.
  void AddHandler(const QString& itemName, std::function<bool()> handler);
  // Brings the enabled state up to date (AutoEnable items on, then the frontmost window's
  // Event_EnableMenuItems) and runs the item's command as a choice of the user would.
  bool Choose(const QString& itemName);
  void UpdateEnabling();

private:
  void AddActions(QMenu* menu, MenuItem& item);
  // Shows every item's own enabled state, keeping shortcuts live while the menus are closed.
  void SyncActions(bool menusOpen);
  std::vector<std::pair<QString, std::function<bool()>>> handlers_;
};

std::unique_ptr<MenuBar> BuildMenuBar(const std::vector<MenuRow>& rows);
