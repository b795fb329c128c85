#pragma once
// The application object: makes the program's first-run files when it opens, builds the main
// window, and passes documents opened through the program (command line, a second start) to the
// main window's intake.
#include "app/DocumentCheck.h"
#include "app/HandedOverItems.h"
#include "intake/JobList.h"
#include "platform/gui/Application.h"

#include <QStringList>
#include <cstdint>
#include <memory>

class Dialogs;
class UnattendedDialogs;

class AppClass : public Application {
public:
  AppClass();
  ~AppClass() override;

  // The documents of open-documents events before they reach the job list, and the number of
  // documents received that way since launch (DragDropAppQuit, never reset).
  ::AppDropBuffer AppDropBuffer;
  int32_t DragDropAppQuit() const { return AppDropBuffer.DragDropAppQuit; }
  // The number of images in the main window's job list.
  int32_t AnzahlDatei() const;
  // Items handed to the program that it could not take in (named in a message) since launch: the
  // exit status after a job says so.
  bool DocumentsRefused() const { return documentsRefused_; }
  // The message naming such items is up; the items handed over with them may not be taken in yet.
  bool TellingRefusedDocuments() const { return tellingRefusal_; }
  // Names the items in one message, with their reasons; nothing when there are none.
  void TellUnopenable(const QList<UnopenableItem>& items);

  // The application's events (public so that tests can deliver them).
  void Event_Open() override;
  void OpenDefaultWindow() override;
  void Event_OpenDocuments(const QStringList& paths) override;
  QList<instancemessage::Refusal> JudgeHandedDocuments(const QStringList& paths) override;
  void Event_OpenHandedDocuments(const QStringList& paths, const QList<instancemessage::Refusal>& refused) override;
  void Event_LaterStartsAlone(const QString& problem) override;
  // A signal asked the program to end (EndSignals): it quits as the Quit command does, with the
  // signal's exit status, and the job ends at once (an output being written is finished first).
  // No one is there to answer: questions open close unanswered, later ones are answered at once.
  // The items later starts handed over that no job has done yet are named on standard error.
  void EndBySignal(int signal);

private:
  // The dialogs while the program ends by a signal, and those they replaced.
  std::unique_ptr<UnattendedDialogs> unattended_;
  Dialogs* attended_ = nullptr;
  HandedOverItems handedOver_;
  bool documentsRefused_ = false;
  bool tellingRefusal_ = false;
};

// The application object; NilObjectException while none exists.
AppClass& App();
