#include "platform/gui/Application.h"

#include "platform/gui/Boundary.h"
#include "platform/gui/Thread.h"
#include "platform/gui/Window.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
Application* instance = nullptr;
}

Application::Application() {
  instance = this;
  QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() {
  if (instance == this) instance = nullptr;
}

Application* Application::Instance() { return instance; }

int Application::Run(const QStringList& documents, InstanceChannel* channel) {
  channel_ = channel;
  const bool listening = channel && channel->Listen([this](const QStringList& paths, const InstanceChannel::Caller& caller) {
    std::optional<InstanceChannel::Reception> reception =
        DeliverEvent([&] { return std::optional<InstanceChannel::Reception>(TakeLaterStart(paths, caller)); });
    return std::move(reception).value_or(instancemessage::Answer::NotTaken(QStringLiteral("it could not take them")));
  });
  DeliverEvent([this] { Event_Open(); });
  if (!quitting_) DeliverEvent([this] { OpenDefaultWindow(); });
  // Told once the window is up, unless another window may take later starts.
  if (channel && !listening && !channel->AnotherListens() && !channel->LeftAlone())
    QTimer::singleShot(0, &postedCalls_, [this, problem = channel->Problem()] {
      if (!quitting_) DeliverEvent([&] { Event_LaterStartsAlone(problem); });
    });
  // Taken in at the first turn of the event loop, or before the items of a later start heard
  // earlier, whichever comes first: the later start's are the ones kept.
  startDocuments_ = documents;
  if (AtStartDocumentsWaiting) AtStartDocumentsWaiting();
  if (!documents.isEmpty())
    QTimer::singleShot(0, &postedCalls_, [this] {
      if (const QStringList start = TakeStartDocuments(); !start.isEmpty() && !quitting_) DeliverOpenDocuments(start);
    });
  int code = 0;
  if (!quitting_) {
    looping_ = true;
    code = QApplication::exec();
    looping_ = false;
  } else {  // quit before the loop ran
    FinishQuit();
  }
  if (channel) channel->EndReceiving();
  channel_ = nullptr;
  return quitting_ ? exitCode_ : code;
}

QStringList Application::TakeStartDocuments() { return std::exchange(startDocuments_, {}); }

Application::KeptDocuments Application::Event_OpenHandedDocuments(const QStringList& paths,
                                                                 const QList<instancemessage::Refusal>& refused,
                                                                 const InstanceChannel::Caller& caller) {
  return {[this, paths] {
            if (const QStringList start = TakeStartDocuments(); !start.isEmpty()) Event_OpenDocuments(start);
            Event_OpenDocuments(paths);
          },
          {}};
}

InstanceChannel::Reception Application::TakeLaterStart(const QStringList& paths, const InstanceChannel::Caller& caller) {
  using instancemessage::Answer;
  // A signal heard but not yet handled ends the program all the same: what it named as it came is
  // all that is left undone.
  if (quitting_ || EndSignals::Heard()) return Answer::NotTaken(QStringLiteral("it is quitting"));
  if (paths.isEmpty()) {
    return {Answer::Taken(), [] {  // started again without documents: show ourselves
              DeliverEvent([] {
                if (const std::vector<Window*> windows = Window::OpenWindows(); !windows.empty()) windows.front()->BringToFront();
              });
            }};
  }
  QList<instancemessage::Refusal> refused = JudgeHandedDocuments(paths);
  // Kept as the answer is made; taken in once the start has said that it heard, unless the program
  // is quitting by then (it has named them), or let go when the start gave up.
  auto kept = std::make_shared<KeptDocuments>();
  return {[this, paths, refused, caller, kept] {
            DeliverEvent([&] { *kept = Event_OpenHandedDocuments(paths, refused, caller); });
            if (!kept->takeIn) return Answer::NotTaken(QStringLiteral("it could not take them"));
            // A signal heard until they were kept: its handler may have said what was kept before
            // them, and the start sees to them itself.
            if (EndSignals::Heard()) {
              if (kept->letGo) DeliverEvent(kept->letGo);
              *kept = {};
              return Answer::NotTaken(QStringLiteral("it is quitting"));
            }
            return Answer::Taken(refused);
          },
          [this, kept] {
            if (kept->takeIn && !quitting_) DeliverEvent(kept->takeIn);
          },
          [kept] {
            if (kept->letGo) DeliverEvent(kept->letGo);
          }};
}

void Application::Quit(int exitCode) {
  exitCode_ = quitting_ ? std::max(exitCode_, exitCode) : exitCode;
  if (quitting_) return;
  quitting_ = true;
  // Later starts from now on find no one to take their documents and see to them themselves.
  if (channel_) channel_->StopListening();
  if (looping_) QTimer::singleShot(0, &postedCalls_, [this] { FinishQuit(); });
}

void Application::FinishQuit() {
  if (finished_) return;
  finished_ = true;
  // The newest windows first, so drawers and dialogs go before the windows they belong to.
  std::vector<Window*> windows = Window::OpenWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const std::vector<Window*> still = Window::OpenWindows();
    if (std::find(still.begin(), still.end(), *it) != still.end()) DeliverEvent([window = *it] { window->Close(); });
  }
  DeliverEvent([this] { Event_Close(); });
  if (looping_) QApplication::exit(exitCode_);
}

void Application::DoEvents(int milliseconds) {
  if (milliseconds < 0)
    QApplication::processEvents(QEventLoop::AllEvents);
  else
    QApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

void Application::DeliverOpenDocuments(const QStringList& paths) {
  DeliverEvent([this, &paths] { Event_OpenDocuments(paths); });
}

void Application::WindowClosed() {
  if (AutoQuit && !quitting_ && Window::OpenWindows().empty()) Quit();
}

int Application::ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

int Application::ScreenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 768;
}
