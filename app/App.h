#pragma once
// The application object: makes the program's first-run files when it opens, builds the main
// window, and passes documents opened through the program (command line, a second start) to the
// main window's intake. The windows know it as the PelbrixApp it derives from.
#include "app/HandOverTexts.h"
#include "app/HandedOverItems.h"
#include "intake/Intake.h"
#include "platform/process/LastWords.h"
#include "platform/process/LaunchOrder.h"
#include "ui/main/PelbrixApp.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

class Dialogs;
class UnattendedDialogs;

class AppClass : public PelbrixApp {
public:
  // Makes the program's one menu bar the application's.
  AppClass();
  ~AppClass() override;

  // The application's events (public so that tests can deliver them).
  void Event_Open() override;
  void OpenDefaultWindow() override;
  void Event_OpenDocuments(const QStringList& paths) override;
  QList<instancemessage::Refusal> JudgeHandedDocuments(const QStringList& paths) override;
  KeptDocuments Event_OpenHandedDocuments(const QStringList& paths, const QList<instancemessage::Refusal>& refused,
                                          const InstanceChannel::Caller& caller) override;
  void Event_LaterStartsAlone(const QString& problem) override;
  // A signal asked the program to end (EndSignals): it quits as the Quit command does, with the
  // signal's exit status, and the job ends at once (an output being written is finished first).
  // No one is there to answer: questions open close unanswered, later ones are answered at once.
  // The items later starts handed over that no job has done yet were named on standard error by
  // the signal's handler, as it came (LastWords.h).
  void EndBySignal(int signal);
  bool TellUndoneHandedItems(bool imagesWait) override;
  void JobEndedEarly() override;
  void JobStarted() override;
  void JobEnded() override;
  void ImagesLetGo() override;

private:
  // Takes the items handed over that no job has done, once, and names them (for a quit; the
  // handler of a signal has named them); whether there were any. `imagesWait` as
  // HandedOverItems::Undone has it.
  bool TellUndone(handovertexts::Ending ending, bool imagesWait);
  // The start was launched before the one whose images wait for the start timer's job ("add to the
  // batch" off): the window's own, or a later start's.
  bool LaunchedBeforeKept(const InstanceChannel::Caller& caller) const;
  // Lets go of the items done by now, and of their part of the words a signal's handler says.
  void ForgetDone();
  // These items are no longer named by a signal's handler.
  void ForgetLastWords(const QList<HandedOverItems::Item>& items);
  // These items of `ticket` wait for no job: neither kept nor named by a signal's handler.
  void LetGo(int ticket, const QList<int>& places);
  // The step of the items of `ticket` (`paths`, as handed over) has looked at them: the images each
  // gave (`images`, by place) went into the job list (`listed`) or not, and these gave none.
  void Looked(int ticket, const QStringList& paths, bool listed, const QList<QStringList>& images,
              const QList<Intake::NoImage>& none);
  // Taking in documents named at start (their message, then the job list), in their turn.
  std::function<void()> OpenDocumentsInTurn(const QStringList& paths);

  // The dialogs while the program ends by a signal, and those they replaced.
  std::unique_ptr<UnattendedDialogs> unattended_;
  Dialogs* attended_ = nullptr;
  HandedOverItems handedOver_;
  // What a signal's handler says of each item while it is undone (LastWords.h): a second signal
  // may end the program before the event loop hears the first.
  QHash<HandedOverItems::Item, lastwords::Piece*> lastWords_;
  // The items named at start brought images: they replaced the batch.
  bool startItemsTaken_ = false;
  // The launch of the later start whose images replaced the batch while it waits for the start
  // timer's job ("add to the batch" off): those of a start launched before it do not replace them.
  std::optional<Launch> keptLaunch_;
};
