// The preferences window: building it, placing it and showing it.
#include "ui/prefs/PrefWin.h"

#include "ui/main/MainWin.h"
#include "ui/prefs/DateMerger.h"
#include "ui/prefs/editors/QuickDots.h"
#include "ui/prefs/form/PrefWinForm.h"

#include <QDate>

PrefWinClass& PrefWin() { return WindowInstance<PrefWinClass>::Get(); }

void PrefWinClass::Layout() {
  SetLook({.title = QStringLiteral("Preferences"), .frame = SheetFrame, .width = prefform::kWidth,
           .height = prefform::kHeight, .minimizeBox = false, .maximizeBox = false, .resizable = false,
           .applicationModal = true});
  SetParentWindow(WindowInstance<MainWinClass>::Existing());
  CentreOver(WindowInstance<MainWinClass>::Existing());
}

void PrefWinClass::CreateControls() {
  FormBuilder::Build(*this, PrefWinForm());
// The list that declares the control members and handlers in PrefWin.h is expanded again here to
// bind them, so the three stay in step.
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormBind.inc"
  BindQuickDots(*this);
  // The well takes the control by reference, so WMimageMonitor must be built and bound before this
  // line.
  watermarkWell_ = std::make_unique<prefedit::WatermarkWell>(*WMimageMonitor);
}

void PrefWinClass::Show() {
  // The qualified name calls the base class; a plain Show() would call this method again without
  // end.
  Window::Show();
  BringToFront();
}

QString PrefWinClass::DateMerger(const QString& day, const QString& month, const QString& year) {
  // Today is read once, so a day and a month filled in from it belong to the same date, even
  // around midnight.
  return MergeDate(day, month, year, QDate::currentDate());
}
