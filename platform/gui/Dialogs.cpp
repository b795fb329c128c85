/*
 * Turns the framework's message, file and colour calls into requests to the Dialogs in use, and
 * turns the replies back into the forms callers expect. MsgBox and MessageDialog both fill a
 * MessageRequest and get back a button index, which MsgBox maps to an answer code and
 * MessageDialog to one of its button objects. The owner of the dialogs is kept beside this as one
 * shared pointer, which DialogOwner objects set and restore.
 */
#include "platform/gui/Dialogs.h"

#include "platform/files/NativePath.h"
#include "platform/gui/Installable.h"
#include "platform/gui/QtDialogs.h"

#include <QMimeDatabase>

using DialogsInUse = InstallableService<Dialogs, QtDialogs>;

Dialogs& Dialogs::Current() { return DialogsInUse::Current(); }
Dialogs* Dialogs::Install(Dialogs* dialogs) { return DialogsInUse::Install(dialogs); }

namespace {

Window* currentOwner = nullptr;

// A message names files by paths that may hold bytes that are not UTF-8: it shows them as text.
void SetTexts(MessageRequest& request, const QString& title, const QString& message, const QString& explanation) {
  request.title = nativepath::Shown(title);
  request.message = nativepath::Shown(message);
  request.explanation = nativepath::Shown(explanation);
}

}  // namespace

// Each object remembers the owner it displaced and puts it back, so nested ones must end in the
// reverse order of their making, as locals do.
DialogOwner::DialogOwner(Window* owner) : previous_(currentOwner) { currentOwner = owner; }

DialogOwner::~DialogOwner() { currentOwner = previous_; }

Window* DialogOwner::Current() { return currentOwner; }

MessageRequest MsgBoxRequest(const QString& text, int code, const QString& title) {
  using namespace msgbox;
  MessageRequest request;
  SetTexts(request, title, text, QString());
  // The code's bits split into fields: YesNo | QuestionIcon is 4 + 32 = 36, where 36 & 7 gives 4
  // (Yes, No) and 36 & 0x70 gives 32. The unnamed sets 6 and 7 become a lone OK.
  switch (code & 7) {
    case OKCancel: request.buttons = {"OK", "Cancel"}; request.cancelButton = 1; break;
    case AbortRetryIgnore: request.buttons = {"Abort", "Retry", "Ignore"}; request.cancelButton = 0; break;
    case YesNoCancel: request.buttons = {"Yes", "No", "Cancel"}; request.cancelButton = 2; break;
    case YesNo: request.buttons = {"Yes", "No"}; request.cancelButton = 1; break;
    case RetryCancel: request.buttons = {"Retry", "Cancel"}; request.cancelButton = 1; break;
    default: request.buttons = {"OK"}; request.cancelButton = 0; break;
  }
  switch (code & 0x70) {
    case StopIcon: request.icon = MessageIcon::Stop; break;
    case QuestionIcon: request.icon = MessageIcon::Question; break;
    case CautionIcon: request.icon = MessageIcon::Caution; break;
    case NoteIcon: request.icon = MessageIcon::Note; break;
    default: break;
  }
  // ThirdDefault, 512, shifts down to 2; with YesNo's two buttons that is out of range, so the
  // first button becomes the default.
  const int wantedDefault = (code & 0x300) >> 8;
  request.defaultButton = wantedDefault < request.buttons.size() ? wantedDefault : 0;
  return request;
}

int MsgBoxAnswer(int code, int pressedIndex) {
  using namespace msgbox;
  // The answers of each button set's buttons, in the order they are shown.
  static const int answers[6][3] = {{OK, OK, OK},      {OK, Cancel, Cancel}, {Abort, Retry, Ignore},
                                    {Yes, No, Cancel}, {Yes, No, No},        {Retry, Cancel, Cancel}};
  // Sets 6 and 7 take the OKOnly row, matching the lone OK that MsgBoxRequest gives them.
  const int set = (code & 7) <= RetryCancel ? (code & 7) : OKOnly;
  // An index outside the table counts as the first button, which for AbortRetryIgnore means Abort.
  if (pressedIndex < 0 || pressedIndex > 2) pressedIndex = 0;
  return answers[set][pressedIndex];
}

int MsgBox(const QString& text, int code, const QString& title) {
  const MessageRequest request = MsgBoxRequest(text, code, title);
  return MsgBoxAnswer(code, Dialogs::Current().ShowMessage(request));
}

QString SelectFolder() { return Dialogs::Current().SelectFolder(FolderRequest{}); }

QString GetOpenFolderItem(const QString& fileTypes) {
  QStringList patterns;
  QMimeDatabase mimes;
  for (const QString& name : fileTypes.split(';', Qt::SkipEmptyParts)) {
    const QMimeType type = mimes.mimeTypeForName(name.trimmed());
    QStringList globs = type.isValid() ? type.globPatterns() : QStringList();
    // A type the MIME database doesn't know, or one without patterns, falls back on its subtype:
    // "image/foo" gives "*.foo".
    if (globs.isEmpty()) globs << "*." + name.section('/', -1).trimmed();
    for (const QString& glob : globs)
      if (!patterns.contains(glob)) patterns << glob;
  }
  QStringList filters;
  if (!patterns.isEmpty()) filters << QStringLiteral("Files (%1)").arg(patterns.join(' '));
  return Dialogs::Current().GetOpenFile(QString(), filters);
}

bool SelectColor(QColor& colour, const QString& prompt) {
  const std::optional<QColor> chosen = Dialogs::Current().SelectColor(colour, prompt);
  if (!chosen) return false;
  colour = *chosen;
  return true;
}

void Beep() { Dialogs::Current().Beep(); }

MessageDialog::MessageDialog() {
  action_.Caption = QStringLiteral("OK");
  action_.Default = true;
  alternate_.Caption = QStringLiteral("Don't Save");
  alternate_.Visible = false;
  cancel_.Caption = QStringLiteral("Cancel");
  cancel_.Visible = false;
  cancel_.Cancel = true;
}

MessageDialogButton* MessageDialog::ShowModal() {
  MessageRequest request;
  SetTexts(request, Title, Message, Explanation);
  static const MessageIcon icons[] = {MessageIcon::None, MessageIcon::Note, MessageIcon::Caution,
                                      MessageIcon::Stop, MessageIcon::Question};
  request.icon = Icon >= 0 && Icon <= 4 ? icons[Icon] : MessageIcon::None;
  std::vector<MessageDialogButton*> shown;
  for (MessageDialogButton* button : {&action_, &alternate_, &cancel_}) {
    if (!button->Visible) continue;
    // The index is the count of buttons already shown, so hidden ones leave no gap: with the
    // alternate hidden, Cancel gets 1. Of several visible defaults the last wins.
    if (button->Default) request.defaultButton = int(shown.size());
    if (button->Cancel) request.cancelButton = int(shown.size());
    request.buttons << button->Caption;
    shown.push_back(button);
  }
  if (shown.empty()) {  // a box without buttons could never be closed
    request.buttons << action_.Caption;
    shown.push_back(&action_);
  }
  const int pressed = Dialogs::Current().ShowMessage(request);
  // The button returned lives inside this dialog, so the pointer must not outlive it.
  return pressed >= 0 && pressed < int(shown.size()) ? shown[pressed] : nullptr;
}
