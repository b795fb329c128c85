#pragma once
// The test stand-in for the dialogs: answers every dialog from a script, in order, without showing
// anything. A dialog that the script does not expect (wrong kind, a button the box does not offer,
// a text that does not match, or no answer left) is a failure: it is recorded, handed to the failure
// reporter (tests make it a test failure) and answered with the box's cancel button.
#include "platform/gui/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedDialogs : public Dialogs {
public:
  enum class Kind { Message, Folder, OpenFile, Colour };

  // One dialog as it was shown, and what the script answered.
  struct Shown {
    Kind kind;
    QString text;         // message (+ "\n" + explanation) or prompt
    QStringList buttons;  // message boxes; a folder chooser's accept caption
    QString answer;       // caption pressed, path chosen, colour name, or "" for cancel
    QString title = {};   // folder choosers only
    QString initial = {};  // colour pickers only: the colour it opened on (#rrggbb)
  };

  // Installs itself as the current dialogs; the destructor puts the previous ones back and reports
  // answers that were never asked for.
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The script, consumed in order. `textContains`: when not empty, the dialog's text must contain it.
  ScriptedDialogs& Press(const QString& buttonCaption, const QString& textContains = QString());
  ScriptedDialogs& ChooseFolder(const QString& path);  // "" cancels
  ScriptedDialogs& ChooseFile(const QString& path);    // "" cancels
  ScriptedDialogs& ChooseColour(std::optional<QColor> colour);  // nothing cancels
  // Runs `action` when the next dialog is shown (before it is answered): lets a test act while a
  // modal question is open, e.g. check what the job has done so far.
  ScriptedDialogs& Then(std::function<void()> action);

  const std::vector<Shown>& Log() const { return log_; }
  QStringList Messages() const;  // the texts of the message boxes shown, in order
  const QStringList& Failures() const { return failures_; }
  int Pending() const { return int(script_.size()); }
  int Beeps() const { return beeps_; }
  // Forgets the unused script without a failure (for tests that stop a run early on purpose).
  void DropPending() { script_.clear(); }

  // Where failures go besides Failures(); the test main makes them test failures. Default: a
  // warning. Returns the reporter it replaces.
  static std::function<void(const QString&)> SetFailureReporter(std::function<void(const QString&)> reporter);

  int ShowMessage(const MessageRequest& request) override;
  QString SelectFolder(const FolderRequest& request) override;
  QString GetOpenFile(const QString& prompt, const QStringList& nameFilters) override;
  std::optional<QColor> SelectColor(const QColor& initial, const QString& prompt) override;
  void Beep() override { ++beeps_; }

private:
  struct Step {
    Kind kind;
    QString value;  // button caption or path
    QString textContains;
    std::optional<QColor> colour;
    std::function<void()> before;
  };

  // Takes the next step when it is of `kind` and its text matches; records a failure otherwise.
  std::optional<Step> Next(Kind kind, const QString& text);
  void Fail(const QString& what);

  Dialogs* previous_;
  std::deque<Step> script_;
  std::function<void()> pendingAction_;
  std::vector<Shown> log_;
  QStringList failures_;
  int beeps_ = 0;
};
