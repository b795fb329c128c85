/*
 * Keeps the state the windows share through the application object and takes in handed-over items
 * in turn.
 */
#include "ui/main/PelbrixApp.h"

#include "platform/Exceptions.h"
#include "platform/gui/Dialogs.h"
#include "ui/main/MainWin.h"

#include <QScopedValueRollback>

int32_t PelbrixApp::AnzahlDatei() const {
  MainWinClass* window = WindowInstance<MainWinClass>::Existing();
  return window ? window->JobList.AnzahlDatei() : 0;
}

void PelbrixApp::TellUnopenable(const QList<UnopenableItem>& items) {
  if (items.isEmpty()) return;
  documentsRefused_ = true;
  const QScopedValueRollback telling(tellingRefusal_, true);
  MsgBox(UnopenableItemsMessage(items), msgbox::CautionIcon);
}

void PelbrixApp::TakeInTurn(std::initializer_list<std::function<void()>> takeIns) {
  waitingTurn_.insert(waitingTurn_.end(), takeIns);
  // A call made while an item is being taken in only queues its work; the outer loop runs it
  // later.
  if (takingIn_) return;
  const QScopedValueRollback taking(takingIn_, true);
  while (!waitingTurn_.empty()) {
    // The entry leaves the queue before it runs, since running it may add others.
    const std::function<void()> next = std::move(waitingTurn_.front());
    waitingTurn_.pop_front();
    next();
  }
}

PelbrixApp& App() {
  auto* app = dynamic_cast<PelbrixApp*>(Application::Instance());
  if (!app) throw NilObjectException("no application object");
  return *app;
}
