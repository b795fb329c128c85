#pragma once
// The resize job: the main window's job thread. Pressing Resize runs it; the job walks the job
// list, resizes every image and shows its progress in the main window.
#include "platform/gui/Thread.h"

class ResizeButtonClass : public Thread {
public:
  // Set by the window (Esc, Command-period, the Resize button while running) to ask the job to
  // stop; the job asks the user at its next image and clears it again.
  bool StopResizing = false;

protected:
  void Event_Run() override;
};
