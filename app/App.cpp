#include "app/App.h"

#include "app/FirstRunFiles.h"
#include "app/HandOverTexts.h"
#include "app/PelbrixMenu.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/UnattendedDialogs.h"
#include "platform/process/EndSignals.h"
#include "platform/process/LastWords.h"
#include "platform/text/Text.h"
#include "ui/main/MainWin.h"

#include <QSet>
#include <numeric>

AppClass::AppClass() { SetMenuBar(&Menu()); }

AppClass::~AppClass() {
  ForgetLastWords(lastWords_.keys());
  if (unattended_ && &Dialogs::Current() == unattended_.get()) Dialogs::Install(attended_);
}

void AppClass::Event_Open() { CreateFirstRunFiles(); }

void AppClass::OpenDefaultWindow() { MainWin(); }

void AppClass::Event_OpenDocuments(const QStringList& paths) { TakeInTurn({OpenDocumentsInTurn(paths)}); }

std::function<void()> AppClass::OpenDocumentsInTurn(const QStringList& paths) {
  return [this, paths] {
    TellUnopenable(UnopenableDocuments(paths));
    // While quitting, the main window may be gone; documents then have nowhere to go.
    MainWinClass* window = WindowInstance<MainWinClass>::Existing();
    if (!window) return;
    window->OpenDocuments(paths, [this] { return startItemsTaken_ = true; });
  };
}

QList<instancemessage::Refusal> AppClass::JudgeHandedDocuments(const QStringList& paths) {
  QList<instancemessage::Refusal> refused;
  for (qsizetype i = 0; i < paths.size(); ++i)
    if (const QString why = WhyNotOpenable(paths[i]); !why.isEmpty()) refused.append({uint32_t(i), why});
  return refused;
}

// All of them go to the intake, as on the command line: it passes over those refused, and shows
// what became of the others. They are kept now, named should the program end before a job has
// done them, and taken in in their turn once their start has said that it heard so; let go when it
// gave up instead.
Application::KeptDocuments AppClass::Event_OpenHandedDocuments(const QStringList& paths,
                                                               const QList<instancemessage::Refusal>& refused,
                                                               const InstanceChannel::Caller& caller) {
  QList<UnopenableItem> items;
  QList<int> refusedPlaces;
  for (const instancemessage::Refusal& refusal : refused) {
    items.append({paths[refusal.index], refusal.why});
    refusedPlaces.append(int(refusal.index));
  }
  ForgetDone();
  const int ticket = handedOver_.Taken(paths);
  handedOver_.LetGo(ticket, refusedPlaces);
  // The heading is set each time: a watch of the signals begins with none. A piece for each item,
  // so that one let go leaves the others in their order.
  lastwords::SetHeading(handovertexts::UndoneHeading(handovertexts::Ending::Signal));
  const QSet<int> refusedSet(refusedPlaces.begin(), refusedPlaces.end());
  for (int place = 0; place < int(paths.size()); ++place)
    if (!refusedSet.contains(place))
      lastWords_.insert({ticket, place}, lastwords::Add(handovertexts::ItemLines({paths[place]})));
  StartToBeHeard(+1);
  std::function<void()> takeIn = [this, paths, items, ticket, caller] {
    TellUnopenable(items);
    // While quitting (a signal came while the message was up) nothing is taken in any more.
    MainWinClass* window = WindowInstance<MainWinClass>::Existing();
    if (!window || IsQuitting()) return;
    // Counted before the intake, which may itself start the job that has them: the start timer
    // that fired while a folder of them was being scanned.
    const int jobsBefore = window->JobsStarted();
    // With "add to the batch" off, until the start timer's job has them, the items of the start
    // launched last among those that bring images are kept, whatever the order the starts were
    // heard in: a start launched before this program reached it after it had begun (the two
    // raced to the socket), or before another later start heard first. Which start brings images
    // is known once they are found: until then the batch stays as it was. Those not kept are looked
    // at all the same (held behind a job, later): what gave no image waits for nothing, the rest for
    // no job.
    const auto replacing = [window] { return !window->AddFilesStatus && window->JobsStarted() == 0; };
    window->OpenDocuments(
        paths,
        [this, replacing, caller] {
          if (!replacing()) return true;
          if (LaunchedBeforeKept(caller)) return false;
          keptLaunch_ = caller.launch;
          return true;
        },
        [this, ticket, paths](bool listed, const QList<QStringList>& images, const QList<Intake::NoImage>& none) {
          Looked(ticket, paths, listed, images, none);
        });
    handedOver_.Listed(ticket, jobsBefore);
    window->StartIfTheTimerWaited();
  };
  // After those named at start, when they have not come yet.
  return {[this, takeIn = std::move(takeIn)] {
            StartToBeHeard(-1);
            if (const QStringList start = TakeStartDocuments(); !start.isEmpty())
              TakeInTurn({OpenDocumentsInTurn(start), takeIn});
            else
              TakeInTurn({takeIn});
          },
          [this, ticket, count = int(paths.size())] {
            StartToBeHeard(-1);
            QList<int> all(count);
            std::iota(all.begin(), all.end(), 0);
            LetGo(ticket, all);
            if (MainWinClass* window = WindowInstance<MainWinClass>::Existing()) window->StartIfTheTimerWaited();
          }};
}

// Those looked at that gave no image wait for no job. Those gone by now are told as when they are
// handed over gone (those refused then were told then), and stay undone: a signal or a quit names
// them as it names those still waiting, and so those whose images the job list did not take, unless
// their job finds them there all the same.
void AppClass::Looked(int ticket, const QStringList& paths, bool listed, const QList<QStringList>& images,
                      const QList<Intake::NoImage>& none) {
  QList<int> lookedAt;
  QList<UnopenableItem> gone;
  for (const Intake::NoImage& item : none) {
    if (item.why.isEmpty())
      lookedAt << item.place;
    else if (handedOver_.Stranded(ticket, item.place))
      gone.append({paths[item.place], item.why});
  }
  LetGo(ticket, lookedAt);
  handedOver_.StepRan(ticket, listed, images);
  TellUnopenable(gone);
}

bool AppClass::LaunchedBeforeKept(const InstanceChannel::Caller& caller) const {
  return keptLaunch_ ? caller.launch < *keptLaunch_ : caller.launchedBefore && startItemsTaken_;
}

void AppClass::Event_LaterStartsAlone(const QString& problem) {
  const QString eol = EndOfLine();
  MsgBox("Pelbrix cannot take the images of later starts:" + eol + problem + eol + eol +
             "Each later start of Pelbrix opens a window of its own.",
         msgbox::CautionIcon);
}

bool AppClass::TellUndoneHandedItems(bool imagesWait) { return TellUndone(handovertexts::Ending::Quit, imagesWait); }

bool AppClass::TellUndone(handovertexts::Ending ending, bool imagesWait) {
  const MainWinClass* window = WindowInstance<MainWinClass>::Existing();
  if (!window) return false;
  const QStringList undone = handedOver_.TakeUndone(window->JobsStarted(), window->JobRunning(), imagesWait);
  ForgetLastWords(lastWords_.keys());
  // A signal's handler has named them already, as it came.
  if (!undone.isEmpty() && ending == handovertexts::Ending::Quit)
    handovertexts::WriteToStandardError(handovertexts::UndoneHandedItems(ending, undone));
  return !undone.isEmpty();
}

void AppClass::JobEndedEarly() {
  if (const MainWinClass* window = WindowInstance<MainWinClass>::Existing())
    handedOver_.JobEndedEarly(window->JobsStarted(), window->JobList.AnzahlDatei() > 0);
}

void AppClass::JobEnded() { ForgetDone(); }

void AppClass::JobStarted() {
  if (const MainWinClass* window = WindowInstance<MainWinClass>::Existing())
    handedOver_.JobStarted(window->JobList.DateiPfadListeArray, window->JobsStarted());
}

void AppClass::ImagesLetGo() {
  if (const MainWinClass* window = WindowInstance<MainWinClass>::Existing())
    handedOver_.ListLetGo(window->JobsStarted(), window->JobRunning());
}

void AppClass::ForgetDone() {
  if (const MainWinClass* window = WindowInstance<MainWinClass>::Existing())
    ForgetLastWords(handedOver_.ForgetDone(window->JobsStarted(), window->JobRunning()));
}

void AppClass::LetGo(int ticket, const QList<int>& places) {
  handedOver_.LetGo(ticket, places);
  for (const int place : places) lastwords::Remove(lastWords_.take({ticket, place}));
}

void AppClass::ForgetLastWords(const QList<HandedOverItems::Item>& items) {
  for (const HandedOverItems::Item& item : items) lastwords::Remove(lastWords_.take(item));
}

void AppClass::EndBySignal(int signal) {
  if (!unattended_) {
    unattended_ = std::make_unique<UnattendedDialogs>();
    attended_ = Dialogs::Install(unattended_.get());
  }
  // Named by the signal's handler; none of them again as the windows close.
  TellUndone(handovertexts::Ending::Signal, true);
  UnattendedDialogs::CloseOpenDialogs();
  // Quitting first: the job's end then takes in no drops held back for it. The job ends now, so
  // that it begins nothing more before the windows close.
  Quit(EndSignals::ExitStatus(signal));
  if (MainWinClass* window = WindowInstance<MainWinClass>::Existing()) window->EndJobAtOnce();
}
