#pragma once
// The application object as the windows know it. The application itself (app/App.h) sits above
// the windows and derives from this class; the windows reach it through App() and know nothing
// more of it. What it holds here is what the windows read and change: the documents opened
// through the program and their count since launch, and the items it could not take in.
#include "intake/DocumentCheck.h"
#include "intake/JobList.h"
#include "platform/gui/Application.h"

#include <QList>
#include <cstdint>
#include <deque>
#include <functional>

class PelbrixApp : public Application {
public:
  // The documents of open-documents events before they reach the job list, and the number of
  // documents received that way since launch (DragDropAppQuit, never reset).
  ::AppDropBuffer AppDropBuffer;
  int32_t DragDropAppQuit() const { return AppDropBuffer.DragDropAppQuit; }
  // The number of images in the main window's job list.
  int32_t AnzahlDatei() const;
  // Items handed to the program that it could not take in (named in a message) since launch: the
  // exit status says so, however the program ends.
  bool DocumentsRefused() const { return documentsRefused_; }
  // Items are on their way into the job list: the message naming such items is up, other items
  // wait for the message of those before them, or a start that heard that its items were taken has
  // not said so yet (they are taken in once it has): the start timer's job and a quit after a job
  // wait for them.
  bool DocumentsOnTheirWay() const { return tellingRefusal_ || !waitingTurn_.empty() || startsToBeHeard_ > 0; }
  // Names the items in one message, with their reasons; nothing when there are none.
  void TellUnopenable(const QList<UnopenableItem>& items);
  // The main window closes, the program quitting: names on standard error the items later starts
  // handed over that no job has done (the job it cuts short has not), once, and answers whether
  // there were any. Without images waiting (`imagesWait` false: the job list empty, nothing on its
  // way in, no job running) only those no job will do count (let go with the list by a job that
  // ended early, gone before their step): the others gave no image. None here: only an
  // application that takes later starts' items has them.
  virtual bool TellUndoneHandedItems(bool imagesWait) { return false; }
  // The job ends without having done every image (at its set-up, at an image it could not read or
  // write, stopped): told as it ends, before the quit it may ask for. Nothing here.
  virtual void JobEndedEarly() {}
  // A job has started on the job list: the items handed over whose images had left it are done by
  // it if they are back. Nothing here.
  virtual void JobStarted() {}
  // A job has ended: what the items handed over wait for has changed. Nothing here.
  virtual void JobEnded() {}
  // The job list let its images go with no job (a drop or documents took their place, a drop
  // without images or Ctrl-Backspace emptied it): the items handed over that were in it are done
  // by no job unless their images are back when it starts. Nothing here.
  virtual void ImagesLetGo() {}

  // Takes in the items named at start or handed over by starts (each `takeIn`: their message, then
  // the job list) one start at a time, in the order they came: those that come while the ones
  // before them are taken in (their message up, their folders scanned) wait for them, so that the
  // last start's are the ones kept.
  void TakeInTurn(std::initializer_list<std::function<void()>> takeIns);

protected:
  // A start told that its items were taken is to be heard saying so (+1), or has been heard, or
  // has ended without a word (-1).
  void StartToBeHeard(int change) { startsToBeHeard_ += change; }

private:
  int startsToBeHeard_ = 0;
  bool documentsRefused_ = false;
  bool tellingRefusal_ = false;
  bool takingIn_ = false;
  std::deque<std::function<void()>> waitingTurn_;
};

// The application object; NilObjectException while none exists.
PelbrixApp& App();
