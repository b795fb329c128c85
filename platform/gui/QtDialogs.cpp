#include "platform/gui/QtDialogs.h"

#include "platform/gui/NestedLoop.h"
#include "platform/gui/ShownText.h"
#include "platform/gui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The window a dialog belongs to, so that the window manager keeps it above that window and
// minimises and restores it with it: the one named for it; else a Qt dialog that is active (a
// question over a question); else ours in front, a drawer counting as its window (a dialog of a
// drawer would stay minimised when its window comes back: the window hides and shows its drawer
// itself).
QWidget* DialogParent() {
  if (const Window* owner = DialogOwner::Current(); owner && owner->TopLevel() && !owner->IsClosed())
    return owner->TopLevel();
  QWidget* active = QApplication::activeWindow();
  if (active && !Window::Of(active)) return active;
  const Window* front = Window::Frontmost();
  return front ? front->TopLevel() : nullptr;
}

// Qt's message box copies (Ctrl-C) the texts it shows, which may be cut or broken into lines;
// this one copies the texts it was given, in Qt's form.
class WholeTextMessageBox : public QMessageBox {
public:
  WholeTextMessageBox(QWidget* parent, const MessageRequest& request) : QMessageBox(parent), request_(request) {}

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event != QKeySequence::Copy) return QMessageBox::keyPressEvent(event);
    const QString separator = QStringLiteral("---------------------------\n");
    QString copied = separator + windowTitle() + u'\n' + separator + request_.message + u'\n' + separator;
    if (!request_.explanation.isEmpty()) copied += request_.explanation + u'\n' + separator;
    for (const QAbstractButton* button : buttons()) copied += button->text() + QStringLiteral("   ");
    copied += u'\n' + separator;
    QGuiApplication::clipboard()->setText(copied);
  }

private:
  const MessageRequest& request_;
};

}  // namespace

int QtDialogs::ShowMessage(const MessageRequest& request) {
  WholeTextMessageBox box(DialogParent(), request);
  box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
  // The box wraps its text at 350 to 500 pixels: a wider word would run past its edge.
  constexpr int kWidestWord = 340;
  box.setText(ShownWrappedText(request.message, box.fontMetrics(), kWidestWord));
  box.setInformativeText(ShownWrappedText(request.explanation, box.fontMetrics(), kWidestWord));
  switch (request.icon) {
    case MessageIcon::Note: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
  }
  std::vector<QAbstractButton*> buttons;
  for (int i = 0; i < request.buttons.size(); ++i) {
    QPushButton* button = box.addButton(request.buttons[i], QMessageBox::ActionRole);
    buttons.push_back(button);
    if (i == request.defaultButton) box.setDefaultButton(button);
    if (i == request.cancelButton) box.setEscapeButton(button);
  }
  {
    NestedLoopScope nested;
    box.exec();
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return int(i);
  return request.cancelButton >= 0 ? request.cancelButton : request.defaultButton;
}

QString QtDialogs::SelectFolder(const FolderRequest& request) {
  QFileDialog dialog(DialogParent());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's folder chooser has no prompt line of its own, so the prompt follows the title.
  QStringList title;
  for (const QString& part : {request.title, request.prompt})
    if (!part.isEmpty()) title << part;
  dialog.setWindowTitle(title.join(QStringLiteral(": ")));
  if (!request.actionCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
  {
    NestedLoopScope nested;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  }
  return dialog.selectedFiles().first();
}

QString QtDialogs::GetOpenFile(const QString& prompt, const QStringList& nameFilters) {
  NestedLoopScope nested;
  return QFileDialog::getOpenFileName(DialogParent(), prompt, QString(),
                                      nameFilters.join(QStringLiteral(";;")));
}

std::optional<QColor> QtDialogs::SelectColor(const QColor& initial, const QString& prompt) {
  NestedLoopScope nested;
  const QColor chosen = QColorDialog::getColor(initial, DialogParent(), prompt);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void QtDialogs::Beep() { QApplication::beep(); }
