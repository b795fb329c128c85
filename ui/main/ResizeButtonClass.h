#pragma once
// The resize job: the main window's job thread. Pressing Resize runs it; the job walks the job
// list, resizes every image and shows its progress in the main window.
#include "platform/gui/Thread.h"
#include "platform/picture/Picture.h"

class ResizeButtonClass : public Thread {
public:
  // Set by the window (Esc, "." in the main window or the results window) to ask the job to stop;
  // the job asks the user at its next image and clears it again.
  bool StopResizing = false;
  // The picture the job works on: the source of the current image, then its finished output; it
  // keeps the last one after the job.
  PicturePtr DasFoto;

protected:
  void Event_Run() override;
};
