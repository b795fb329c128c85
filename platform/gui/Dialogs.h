#pragma once
// Every question and message to the user goes through one interface, so tests can answer them
// with a script (ScriptedDialogs) and no test ever waits for a person.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

enum class MessageIcon { None, Note, Caution, Stop, Question };

// One modal message box: the buttons are given by caption; the answer is the pressed one's index.
struct MessageRequest {
  QString title;
  QString message;
  QString explanation;  // the smaller second text; may be empty
  MessageIcon icon = MessageIcon::None;
  QStringList buttons;
  int defaultButton = 0;  // Return presses it
  int cancelButton = -1;  // Escape or closing the box presses it; -1: none
};

// A folder chooser: its window title, the prompt above the choice and the caption of the button
// that accepts (empty: the platform's own).
struct FolderRequest {
  QString title;
  QString prompt;
  QString actionCaption;
};

class Window;

// While one lives, the dialogs shown belong to `owner`, whichever window has the focus (a job's
// questions are its window's, also while a drawer or another window is in front); the innermost
// counts. Without one, a dialog belongs to the window in front (Window::Frontmost).
class DialogOwner {
public:
  explicit DialogOwner(Window* owner);
  ~DialogOwner();
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;
  // The owner of the innermost one, or nullptr.
  static Window* Current();

private:
  Window* previous_;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;

  // Shows the box modally; returns the index of the pressed button in request.buttons.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  // The chosen folder's absolute path, or an empty text when cancelled.
  virtual QString SelectFolder(const FolderRequest& request) = 0;
  // The chosen file's absolute path, or an empty text when cancelled. nameFilters as for
  // QFileDialog ("Images (*.jpg *.png)").
  virtual QString GetOpenFile(const QString& prompt, const QStringList& nameFilters) = 0;
  // The chosen colour, or nothing when cancelled.
  virtual std::optional<QColor> SelectColor(const QColor& initial, const QString& prompt) = 0;
  virtual void Beep() = 0;

  // The dialogs in use: the Qt dialogs unless a stand-in is installed.
  static Dialogs& Current();
  // Installs `dialogs` (nullptr: the Qt dialogs) and returns the one it replaces.
  static Dialogs* Install(Dialogs* dialogs);
};

// --- The framework's dialog functions, all through Dialogs::Current() ---

// A MsgBox code is one button set, plus an icon, plus which button is the default
// (msgbox::YesNo | msgbox::QuestionIcon); MsgBox answers with the pressed button.
namespace msgbox {
enum Buttons : int { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon : int { NoIcon = 0, StopIcon = 16, QuestionIcon = 32, CautionIcon = 48, NoteIcon = 64 };
enum DefaultButton : int { FirstDefault = 0, SecondDefault = 256, ThirdDefault = 512 };
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// A style is buttons, an icon and a default button added together.
constexpr int operator|(Buttons buttons, Icon icon) { return int(buttons) | int(icon); }
constexpr int operator|(Buttons buttons, DefaultButton byDefault) { return int(buttons) | int(byDefault); }
}  // namespace msgbox

// A message box whose buttons, icon and default button come from `code`; returns the answer of
// the pressed button.
int MsgBox(const QString& text, int code = msgbox::OKOnly, const QString& title = QString());

// The request MsgBox shows for a code, and the answer code for a pressed button index.
MessageRequest MsgBoxRequest(const QString& text, int code, const QString& title);
int MsgBoxAnswer(int code, int pressedIndex);

QString SelectFolder();
// `fileTypes`: MIME type names joined by ";" ("image/jpeg;image/png"); an empty text offers every file.
QString GetOpenFolderItem(const QString& fileTypes);
// Shows the colour picker on `colour`; OK stores the choice and returns true, Cancel keeps the old
// colour and returns false.
bool SelectColor(QColor& colour, const QString& prompt);
void Beep();

// A message box with up to three buttons, set up property by property before ShowModal.
class MessageDialogButton {
public:
  QString Caption;
  bool Visible = true;
  bool Default = false;
  bool Cancel = false;
};

class MessageDialog {
public:
  MessageDialog();
  // 0 none, 1 note, 2 caution, 3 stop, 4 question
  int Icon = 0;
  QString Title;
  QString Message;
  QString Explanation;
  MessageDialogButton* ActionButton() { return &action_; }
  MessageDialogButton* AlternateActionButton() { return &alternate_; }
  MessageDialogButton* CancelButton() { return &cancel_; }
  // Shows the dialog modally and returns the pressed button (one of the three above).
  MessageDialogButton* ShowModal();

private:
  MessageDialogButton action_;
  MessageDialogButton alternate_;
  MessageDialogButton cancel_;
};
