// The preferences window: building it, placing it and showing it.
#include "ui/prefs/PrefWin.h"

#include "platform/gui/Application.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/DateMerger.h"
#include "ui/prefs/form/PrefWinForm.h"

#include <QDate>
#include <algorithm>

PrefWinClass& PrefWin() { return WindowInstance<PrefWinClass>::Get(); }

void PrefWinClass::Layout() {
  SetLook({.title = QStringLiteral("Preferences"), .frame = SheetFrame, .width = prefform::kWidth,
           .height = prefform::kHeight, .minimizeBox = false, .maximizeBox = false, .resizable = false,
           .applicationModal = true});
  // Centred over the main window (over the screen when there is none), kept on the screen.
  const MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  const QRect over = main ? QRect(main->Left(), main->Top(), main->Width(), main->Height())
                          : QRect(0, 0, Application::ScreenWidth(), Application::ScreenHeight());
  const int left = over.left() + (over.width() - Width()) / 2;
  const int top = over.top() + (over.height() - Height()) / 2;
  SetPlace(std::clamp(left, 0, std::max(0, Application::ScreenWidth() - Width())),
           std::clamp(top, 0, std::max(0, Application::ScreenHeight() - Height())));
}

void PrefWinClass::CreateControls() {
  FormBuilder::Build(*this, PrefWinForm());
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormBind.inc"
}

void PrefWinClass::Show() {
  Window::Show();
  BringToFront();
}

QString PrefWinClass::DateMerger(const QString& day, const QString& month, const QString& year) {
  return MergeDate(day, month, year, QDate::currentDate());
}
