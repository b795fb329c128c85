#include "ui/main/ResizeButtonClass.h"

void ResizeButtonClass::Event_Run() {
  // The job loop is connected here once the main window adapter exists.
}
