/*
 * Runs the resize job through a host made for that run.
 */
#include "ui/main/ResizeButtonClass.h"

#include "engine/ResizeJob.h"
#include "ui/main/MainWin.h"
#include "ui/main/MainWinJobHost.h"

void ResizeButtonClass::Event_Run() {
  MainWinJobHost host(MainWin(), *this);
  engine::RunResizeJob(host);
}
