#include "app/App.h"

#include "app/FirstRunFiles.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/gui/Dialogs.h"
#include "ui/main/MainWin.h"

#include <QScopedValueRollback>

AppClass::AppClass() = default;

AppClass::~AppClass() = default;

int32_t AppClass::AnzahlDatei() const {
  MainWinClass* window = WindowInstance<MainWinClass>::Existing();
  return window ? window->JobList.AnzahlDatei() : 0;
}

void AppClass::Event_Open() { CreateFirstRunFiles(); }

void AppClass::OpenDefaultWindow() { MainWin(); }

void AppClass::TellUnopenable(const QList<UnopenableItem>& items) {
  if (items.isEmpty()) return;
  documentsRefused_ = true;
  const QScopedValueRollback telling(tellingRefusal_, true);
  MsgBox(UnopenableItemsMessage(items), msgbox::CautionIcon);
}

void AppClass::Event_OpenDocuments(const QStringList& paths) {
  TellUnopenable(UnopenableDocuments(paths));
  // While quitting, the main window may be gone; documents then have nowhere to go.
  if (MainWinClass* window = WindowInstance<MainWinClass>::Existing()) window->OpenDocuments(paths);
}

void AppClass::Event_LaterStartsAlone(const QString& problem) {
  const QString eol = EndOfLine();
  MsgBox("Pelbrix cannot take the images of later starts:" + eol + problem + eol + eol +
             "Each later start of Pelbrix opens a window of its own.",
         msgbox::CautionIcon);
}

AppClass& App() {
  auto* app = dynamic_cast<AppClass*>(Application::Instance());
  if (!app) throw NilObjectException("no application object");
  return *app;
}
