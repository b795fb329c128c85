#pragma once
// The program's one menu bar, File and Edit, shared by the application and the main window.
#include "platform/gui/Menu.h"

#include <vector>

// The bar's menus and items in the order they are built.
const std::vector<MenuRow>& PelbrixMenuRows();

// The one menu bar, built on first use and kept until the program ends.
MenuBar& Menu();
