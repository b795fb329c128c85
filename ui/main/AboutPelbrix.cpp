/*
 * Builds the fixed-size About window from a table of form rows and ties its controls to handlers.
 * Layout sets the backdrop, frame and parent, CreateControls makes and binds the controls, and the
 * two open handlers fill in the version and the link texts, which the table leaves blank. A press
 * on a link opens its address, any press or key that reaches the window closes it, and Command-Q
 * goes on to quit the application.
 */
#include "ui/main/AboutPelbrix.h"

#include "platform/gui/Application.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Keyboard.h"
#include "ui/main/BundlePictures.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/PrefWin.h"


const QString AboutPelbrixClass::kHomePageURL = QStringLiteral("https://www.pelbrix.example");
const QString AboutPelbrixClass::kContactURL = QStringLiteral("mailto:hello@pelbrix.example");

namespace {

// The two link texts as they are kept: not readable as addresses in the program file.
const QString kStoredHomePageText = QStringLiteral("hospd{h1{lueohs1zzz22=vswwk");
const QString kStoredContactText = QStringLiteral("hospd{h1{lueohsCroohk");

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);

// Built once, at the first call, and shared after that. Rows placed in GroupBox1 still use window
// coordinates: StaticText4 at top 215 with height 12 ends at 227, just above the bottom edge of
// the box at 164 + 68 = 232.
const std::vector<FormRow>& Form() {
  static const std::vector<FormRow> form = {
      FormRow(ControlKind::GroupBox, "GroupBox1").At(20, 164, 560, 68).Font("System", 12),
      FormRow(ControlKind::Label, "StaticText8").In("GroupBox1").At(36, 182, 85, 12).Caption("Home Page:")
          .Font("Helvetica", 12).Bold().Align(TextAlign::Right).TextColor(kBlack),
      FormRow(ControlKind::Label, "StaticText3").In("GroupBox1").At(303, 182, 260, 12)
          .Font("Helvetica", 12).Align(TextAlign::Right).TextColor(kBlue),
      FormRow(ControlKind::Label, "StaticText9").In("GroupBox1").At(36, 215, 85, 12).Caption("Email:")
          .Font("Helvetica", 12).Bold().Align(TextAlign::Right).TextColor(kBlack),
      FormRow(ControlKind::Label, "StaticText4").In("GroupBox1").At(303, 215, 260, 12)
          .Font("Helvetica", 12).Align(TextAlign::Right).TextColor(kBlue),
      FormRow(ControlKind::Label, "StaticText2").At(100, 235, 400, 20)
          .Caption(QStringLiteral("\u00A9 2026 The Pelbrix developers"))
          .Font("Helvetica", 12).Italic().Align(TextAlign::Center).TextColor(kBlack),
      FormRow(ControlKind::Label, "AppVersion").At(490, 10, 100, 12).Caption("Version")
          .Font("Helvetica", 12).Align(TextAlign::Right).TextColor(kBlack),
      FormRow(ControlKind::Separator, "Separator1").At(175, 229, 250, 4),
      FormRow(ControlKind::Label, "StaticText1").At(450, 138, 140, 29)
          .Caption(QStringLiteral("For every photo\nthat waited too long"))
          .Font("Helvetica", 12).Bold().Italic().Multiline().Align(TextAlign::Center).TextColor(kBlack),
      FormRow(ControlKind::Label, "Label1").At(20, 31, 106, 120)
          .Caption(QStringList(12, QStringLiteral("Pelbrix")).join(u' '))
          .Font("Lucida Grande", 12).Multiline().Align(TextAlign::Left).TextColor(kBlack)
          .Visible(false).Enabled(false),
  };
  return form;
}

}  // namespace

AboutPelbrixClass& AboutPelbrix() { return WindowInstance<AboutPelbrixClass>::Get(); }

QString AboutPelbrixClass::NeshoonBede(const QString& stored) {
  QString plain;
  plain.reserve(stored.size());
  // Works from the last UTF-16 unit to the first and takes 3 from each, so a stored "fed" comes
  // out as "abc".
  for (auto it = stored.crbegin(); it != stored.crend(); ++it) plain += QChar(char16_t(it->unicode() - 3));
  return plain;
}

void AboutPelbrixClass::Layout() {
  SetBackdrop(PelbrixInfoBG());  // none when the picture cannot be had: the plain background
  SetLook({.title = QStringLiteral("About Pelbrix"), .frame = SheetFrame, .width = 600, .height = 260,
           .minimizeBox = false, .maximizeBox = false, .resizable = false});
  // Existing() rather than Get(), so that opening this window never builds a main window.
  SetParentWindow(WindowInstance<MainWinClass>::Existing());
  SetPlacement(MainScreenPlacement);
}

void AboutPelbrixClass::CreateControls() {
  FormBuilder::Build(*this, Form());
#define PELBRIX_CONTROLS "ui/main/AboutPelbrixControls.def"
#include "platform/gui/FormBind.inc"
}

void AboutPelbrixClass::AppVersion_Open() {
  const Application* app = Application::Instance();
  // Without an application the text is emptied, so the form's bare "Version" caption does not
  // stay.
  AppVersion->SetText(app ? app->LongVersion : QString());
}

void AboutPelbrixClass::Event_Open() {
  // The shown text and the address a press opens are separate constants, so a changed link needs
  // both edited.
  StaticText3->SetText(NeshoonBede(kStoredHomePageText));
  StaticText4->SetText(NeshoonBede(kStoredContactText));
}

bool AboutPelbrixClass::StaticText3_MouseDown(int x, int y) {
  ShowURL(kHomePageURL);
  return false;
}

bool AboutPelbrixClass::StaticText4_MouseDown(int x, int y) {
  ShowURL(kContactURL);
  return false;
}

bool AboutPelbrixClass::Event_MouseDown(int x, int y) {
  // The position is not looked at: a press anywhere that arrives here closes the window.
  Close();
  return false;
}

bool AboutPelbrixClass::Event_KeyDown(const QString& key) {
  // Runs for every key, before the test for Command-Q. What follows uses no member of this window,
  // and should stay that way since it has been closed by then.
  Close();
  // Ignoring case lets the shortcut work with Shift or Caps Lock too.
  if (Keyboard::CommandKey() && key.compare(u"q", Qt::CaseInsensitive) == 0) {
    // The preferences window closes (its close step runs) when there is one; none is built for it.
    if (PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing()) prefs->Close();
    Application* app = Application::Instance();
    // Thrown only after the windows were told to close, so a failure here does not keep them open.
    if (!app) throw NilObjectException("no application to quit");
    app->AutoQuit = true;
    app->Quit();
  }
  return false;
}
