#pragma once
// The roads by which a person quits the program: each closes the main window, whose close step
// quits. Taken from the event loop, as a person's quit comes.
#include "app/PelbrixMenu.h"
#include "ui/main/MainWin.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <vector>

namespace testsupport {

struct QuitRoad {
  const char* what;
  std::function<void()> take;
};

inline const std::vector<QuitRoad>& QuitRoads() {
  static const std::vector<QuitRoad> roads = {
      {"Quit in the menu, or its key Ctrl-Q", [] { Menu().Choose(QStringLiteral("FileQuit")); }},
      {"Close, Ctrl-W",
       [] {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
         QApplication::sendEvent(MainWin().TopLevel(), &press);
       }},
      {"the window manager's close (its close box, Alt-F4, a close request)", [] { MainWin().TopLevel()->close(); }},
  };
  return roads;
}

}  // namespace testsupport
