/*
 * Answers the program's dialogs from a queue the test fills beforehand, and logs what each one
 * showed and was answered. An object is the installed set of dialogs from its construction to its
 * destruction. Each request goes through Next, which takes the front step if its kind fits and
 * runs the action attached to it. Departures from the script go to Fail, which does not stop the
 * request: it still returns a value, so the calling code goes on.
 */
#include "doubles/ScriptedDialogs.h"

#include <QDebug>
#include <utility>

namespace {

// One reporter for all objects, so it also hears of failures in objects made after it was set.
std::function<void(const QString&)>& Reporter() {
  static std::function<void(const QString&)> reporter;
  return reporter;
}

QString KindName(ScriptedDialogs::Kind kind) {
  switch (kind) {
    case ScriptedDialogs::Kind::Message: return QStringLiteral("message box");
    case ScriptedDialogs::Kind::Folder: return QStringLiteral("folder dialog");
    case ScriptedDialogs::Kind::OpenFile: return QStringLiteral("open-file dialog");
    case ScriptedDialogs::Kind::Colour: return QStringLiteral("colour picker");
  }
  return QString();
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::Install(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
  // Nested objects must end in the reverse order of their making, or this reinstalls the wrong
  // one.
  Dialogs::Install(previous_);
  if (!script_.empty())
    Fail(QStringLiteral("%1 scripted dialog answer(s) never used; the next expected: %2")
             .arg(script_.size())
             .arg(KindName(script_.front().kind)));
}

// Returns the reporter it replaces, so a caller can put it back; an empty one sends failures to
// qWarning.
std::function<void(const QString&)> ScriptedDialogs::SetFailureReporter(
    std::function<void(const QString&)> reporter) {
  return std::exchange(Reporter(), std::move(reporter));
}

ScriptedDialogs& ScriptedDialogs::Press(const QString& buttonCaption, const QString& textContains) {
  script_.push_back({Kind::Message, buttonCaption, textContains, std::nullopt, std::move(pendingAction_)});
  // A moved-from std::function has an unspecified value; without this reset the next step could
  // carry the same action.
  pendingAction_ = nullptr;
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ChooseFolder(const QString& path) {
  script_.push_back({Kind::Folder, path, QString(), std::nullopt, std::move(pendingAction_)});
  pendingAction_ = nullptr;
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ChooseFile(const QString& path) {
  script_.push_back({Kind::OpenFile, path, QString(), std::nullopt, std::move(pendingAction_)});
  pendingAction_ = nullptr;
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ChooseColour(std::optional<QColor> colour) {
  script_.push_back({Kind::Colour, QString(), QString(), colour, std::move(pendingAction_)});
  pendingAction_ = nullptr;
  return *this;
}

// Belongs to the step added next, not the one before; a second call before that step replaces the
// first action.
ScriptedDialogs& ScriptedDialogs::Then(std::function<void()> action) {
  pendingAction_ = std::move(action);
  return *this;
}

QStringList ScriptedDialogs::Messages() const {
  QStringList texts;
  for (const Shown& shown : log_)
    if (shown.kind == Kind::Message) texts << shown.text;
  return texts;
}

void ScriptedDialogs::Fail(const QString& what) {
  failures_ << what;
  if (Reporter())
    Reporter()(what);
  else
    qWarning().noquote() << "ScriptedDialogs:" << what;
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::Next(Kind kind, const QString& text) {
  if (script_.empty()) {
    Fail(QStringLiteral("unexpected %1: \"%2\"").arg(KindName(kind), text));
    return std::nullopt;
  }
  // A step of another kind stays at the front, for a later dialog or the destructor's report.
  if (script_.front().kind != kind) {
    Fail(QStringLiteral("expected a %1 but a %2 was shown: \"%3\"")
             .arg(KindName(script_.front().kind), KindName(kind), text));
    return std::nullopt;
  }
  Step step = std::move(script_.front());
  script_.pop_front();
  // A wrong text is reported, but the step is used up and its answer still given.
  if (!step.textContains.isEmpty() && !text.contains(step.textContains))
    Fail(QStringLiteral("the %1 \"%2\" does not contain \"%3\"").arg(KindName(kind), text, step.textContains));
  // The step is already off the queue, so a dialog opened by the action takes the following step,
  // and is logged before this one.
  if (step.before) step.before();
  return step;
}

int ScriptedDialogs::ShowMessage(const MessageRequest& request) {
  QString text = request.message;
  if (!request.explanation.isEmpty()) text += "\n" + request.explanation;
  // With buttons OK, Cancel and cancelButton 1, an unscripted box returns 1; with cancelButton -1
  // it returns the default button.
  const int fallback = request.cancelButton >= 0 ? request.cancelButton : request.defaultButton;
  int pressed = fallback;
  if (std::optional<Step> step = Next(Kind::Message, text)) {
    const int index = int(request.buttons.indexOf(step->value));
    if (index < 0)
      Fail(QStringLiteral("the message box \"%1\" has no button \"%2\" (it offers: %3)")
               .arg(text, step->value, request.buttons.join(", ")));
    else
      pressed = index;
  }
  // The fallback index comes unchecked from the request, so one outside the list is logged as an
  // empty caption.
  const QString caption = pressed >= 0 && pressed < request.buttons.size() ? request.buttons[pressed] : QString();
  log_.push_back({Kind::Message, text, request.buttons, caption, {}});
  return pressed;
}

QString ScriptedDialogs::SelectFolder(const FolderRequest& request) {
  const std::optional<Step> step = Next(Kind::Folder, request.prompt);
  // Empty both for a failed step and for a scripted empty path.
  const QString path = step ? step->value : QString();
  log_.push_back({Kind::Folder, request.prompt, {request.actionCaption}, path, request.title});
  return path;
}

QString ScriptedDialogs::GetOpenFile(const QString& prompt, const QStringList& nameFilters) {
  const std::optional<Step> step = Next(Kind::OpenFile, prompt);
  const QString path = step ? step->value : QString();
  log_.push_back({Kind::OpenFile, prompt, nameFilters, path, {}});
  return path;
}

std::optional<QColor> ScriptedDialogs::SelectColor(const QColor& initial, const QString& prompt) {
  const std::optional<Step> step = Next(Kind::Colour, prompt);
  const std::optional<QColor> colour = step ? step->colour : std::nullopt;
  log_.push_back({Kind::Colour, prompt, {}, colour ? colour->name() : QString(), {}, initial.name()});
  return colour;
}
