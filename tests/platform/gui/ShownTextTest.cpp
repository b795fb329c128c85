// Texts of any length in the controls: what reaches Qt's text layout is bounded, what the control
// holds stays whole.
#include "GuiTestSupport.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/ShownText.h"
#include "tests/platform/QStringPrint.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kEllipsis(QChar(0x2026));

QString Repeated(const QString& part, qsizetype length) { return part.repeated(length / part.size()); }

TEST(ShownText, ALongTextIsShownLineByLineWithEachLineCutInItsMiddle) {
  const QString head = QString(kLongestShownLine / 2, u'a');
  const QString tail = QString(kLongestShownLine / 2, u'z');
  const QString longLine = head + QString(100000, u'm') + tail;
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  struct Case {
    const char* label;
    QString text;
    QString shown;
  };
  const Case cases[] = {
      {"short: as it is", "a\nb", "a\nb"},
      {"at the bound: as it is", QString(kLongestShownText, u'x'), QString(kLongestShownText, u'x')},
      {"one long line: its start and its end", longLine, head + kEllipsis + tail},
      {"long lines each cut, short ones kept", longLine + "\nok\n" + longLine,
       head + kEllipsis + tail + "\nok\n" + head + kEllipsis + tail},
      {"a character is never cut in half", "a" + Repeated(emoji, kLongestShownText * 2) + "b",
       "a" + Repeated(emoji, kLongestShownLine / 2 - 2) + kEllipsis + Repeated(emoji, kLongestShownLine / 2 - 2) + "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
  // Many lines: about the bound in all, the rest as one "…".
  const QString many = ShownText(QString("line\n").repeated(100000));
  EXPECT_LE(many.size(), kLongestShownText + kLongestShownLine + 2);
  EXPECT_TRUE(many.endsWith("line\n" + kEllipsis));
}

// A label wraps only between words: a path wider than the line is given places to break, after a
// "/" where one falls on the line, and shows whole over lines that fit.
TEST(ShownText, AWordWiderThanTheLabelIsShownWholeOverLinesThatFit) {
  const QFontMetrics metrics(QApplication::font());
  const QString path = "/photos/" + QString(60, u'P') + "/" + QString(20, u'n') + ".jpg";
  const QString shown = ShownWrappedText("Could not be written:\n" + path + "\n\nFile name too long", metrics, 200);
  const QStringList lines = shown.split(u'\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Could not be written:");  // words that fit stay, to be wrapped
  EXPECT_EQ(QString(lines[1]).remove(kWordBreak), path);
  const QStringList pieces = lines[1].split(kWordBreak);
  ASSERT_GE(pieces.size(), 3);
  EXPECT_EQ(pieces.first(), "/photos/");
  EXPECT_EQ(pieces.last(), QString(20, u'n') + ".jpg") << "the name keeps a line of its own";
  for (const QString& piece : pieces) EXPECT_LE(metrics.horizontalAdvance(piece), 200) << piece.toStdString();
  EXPECT_EQ(lines[3], "File name too long");
  // Qt's layout breaks there: wrapped at 200 pixels, the text is no wider.
  EXPECT_LE(metrics.boundingRect(QRect(0, 0, 200, 100000), Qt::TextWordWrap, shown).width(), 200);
}

// Qt's message box shows the path so, and copies (Ctrl-C) the texts it was given, not those shown.
TEST(ShownText, AMessageBoxShowsALongPathWholeAndCopiesTheTextsItWasGiven) {
  MessageRequest request;
  request.message = "The file could not be read:\n/photos/" + QString(200, u'P') + "/a.jpg";
  request.explanation = "It is damaged.";
  request.buttons = {"OK"};
  QString shown, copied;
  int boxWidth = 0, pathWidth = 0;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    for (const QLabel* label : box->findChildren<QLabel*>()) shown += label->text() + "\n";
    boxWidth = box->width();
    pathWidth = box->fontMetrics().horizontalAdvance(request.message.split(u'\n').last());
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(box, &copy);
    copied = QGuiApplication::clipboard()->text();
    box->close();
  });
  QtDialogs().ShowMessage(request);
  EXPECT_TRUE(shown.contains(kWordBreak)) << shown.toStdString();
  EXPECT_TRUE(QString(shown).remove(kWordBreak).contains(request.message)) << shown.toStdString();
  EXPECT_LT(boxWidth, pathWidth / 2) << "the path runs on in one line";
  for (const QString& part : {request.message + "\n", request.explanation + "\n", QString("OK")})
    EXPECT_TRUE(copied.contains(part)) << copied.toStdString();
  EXPECT_FALSE(copied.contains(kWordBreak));
}

// A label, a field and a list cell given a text of 2 million characters: each holds the text
// whole and hands Qt only what can be seen. A field takes the user's edits into the whole text.
TEST(ShownText, TheControlsHoldALongTextWholeAndShowItCut) {
  auto window = guitest::Open(
      std::vector<FormRow>{FormRow(ControlKind::Label, "Line").At(10, 10, 200, 18),
                           FormRow(ControlKind::Label, "Lines").At(10, 30, 200, 60).Multiline(),
                           FormRow(ControlKind::TextField, "Field").At(10, 100, 200, 22),
                           FormRow(ControlKind::ListBox, "List").At(10, 130, 400, 80).Columns(2, "280")},
      true);
  const QString text = Repeated("Photo 2024 ", 2'000'000);
  const qsizetype bound = kLongestShownText + kLongestShownLine + 2;

  for (const char* name : {"Line", "Lines"}) {
    auto* label = window->Get<Label>(name);
    label->SetText(text + "\n" + text);
    EXPECT_EQ(label->Text(), text + "\n" + text) << name;
    EXPECT_LE(static_cast<QLabel*>(label->Widget())->text().size(), bound) << name;
  }

  auto* field = window->Get<TextField>("Field");
  field->SetText(text);
  EXPECT_EQ(field->Text(), text);
  auto* edit = static_cast<QLineEdit*>(field->Widget());
  EXPECT_LE(edit->text().size(), bound);
  edit->setFocus();
  edit->end(false);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(edit, &press);
  EXPECT_EQ(field->Text(), text + "x");  // typed into what is shown, made on the whole text
  field->SetText("short");
  EXPECT_EQ(field->Text(), "short");

  auto* list = window->Get<ListBox>("List");
  list->AddRow(QStringList{text, "1 KB"});
  EXPECT_EQ(list->Cell(0, 0), text);
  QStyleOptionViewItem option;
  option.initFrom(list->Tree());
  const QModelIndex cell = list->Tree()->model()->index(0, 0);
  EXPECT_LE(list->Tree()->itemDelegate()->sizeHint(option, cell).width(), bound * 20);
  window->TopLevel()->grab();  // every control paints what it shows
}

}  // namespace
