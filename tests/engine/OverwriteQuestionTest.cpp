#include "engine/OverwriteQuestion.h"

#include "doubles/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using engine::OverwriteQuestion;
using Answer = OverwriteQuestion::Answer;
using Outcome = OverwriteQuestion::Outcome;

TEST(OverwriteQuestion, AsksUntilReplaceAll) {
  OverwriteQuestion q;
  EXPECT_FALSE(q.MustAsk(false, false));
  EXPECT_TRUE(q.MustAsk(true, false));
  EXPECT_EQ(q.Answered(Answer::Yes), Outcome::Write);
  EXPECT_TRUE(q.MustAsk(true, false));  // "Yes" answers for this file only
  EXPECT_EQ(q.Answered(Answer::ReplaceAll), Outcome::Write);
  EXPECT_FALSE(q.MustAsk(true, false));
  EXPECT_FALSE(q.MustAsk(false, false));
  // A file that is still to be read as a source is never replaced unasked.
  EXPECT_TRUE(q.MustAsk(true, true));
  EXPECT_FALSE(q.MustAsk(false, true));
  // A new job asks again.
  EXPECT_TRUE(OverwriteQuestion().MustAsk(true, false));
}

TEST(OverwriteQuestion, CancelEndsTheJob) {
  OverwriteQuestion q;
  EXPECT_EQ(q.Answered(Answer::Cancel), Outcome::EndJob);
  OverwriteQuestion after;
  after.Answered(Answer::ReplaceAll);
  EXPECT_EQ(after.Answered(Answer::Cancel), Outcome::EndJob);
}

TEST(OverwriteQuestion, Texts) {
  EXPECT_EQ(OverwriteQuestion::Message("it's a b.jpg"),
            "The file ''it's a b.jpg'' still exists in the folder. Do you want to replace this "
            "file?");
  EXPECT_EQ(OverwriteQuestion::Explanation(),
            "Click ''Yes'' to replace the file. If you want to replace the next files too, press "
            "the button ''Replace all''.");
}

TEST(OverwriteQuestion, PendingSources) {
  testsupport::TempDir dir;
  const QString a = QString::fromStdString(dir.file("a.jpg"));
  const QString b = QString::fromStdString(dir.file("b.jpg"));
  const QString link = QString::fromStdString(dir.file("link.jpg"));
  for (const QString& path : {a, b}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(b, link));
  const engine::PendingSources pending({a, b, dir.qpath() + "/vanished.jpg"});
  EXPECT_TRUE(pending.IsPending(b, 0));
  EXPECT_TRUE(pending.IsPending(link, 0));  // another path to the same file
  EXPECT_FALSE(pending.IsPending(a, 0));    // the image being written
  EXPECT_FALSE(pending.IsPending(b, 1));    // already read
  EXPECT_FALSE(pending.IsPending(dir.qpath() + "/new.jpg", -1));
  EXPECT_TRUE(pending.IsPending(a, -1));
  // The same file twice in the list: pending until its last turn.
  const engine::PendingSources twice({a, b, a});
  EXPECT_TRUE(twice.IsPending(a, 1));
  EXPECT_FALSE(twice.IsPending(a, 2));
}

TEST(OverwriteQuestion, AsksThroughTheDialog) {
  ScriptedDialogs dialogs;
  dialogs.Press("Yes", "''a.jpg''")
      .Press("Replace all", "''b.jpg''")
      .Press("Yes", "''pending.jpg''")
      .Press("Cancel", "''d.jpg''");
  MessageDialog dialog;  // one dialog for the whole job
  OverwriteQuestion q;
  EXPECT_EQ(q.Decide(false, false, dialog, "new.jpg"), Outcome::Write);  // nothing asked
  EXPECT_EQ(q.Decide(true, false, dialog, "a.jpg"), Outcome::Write);
  EXPECT_EQ(q.Decide(true, false, dialog, "b.jpg"), Outcome::Write);
  EXPECT_EQ(q.Decide(true, false, dialog, "c.jpg"), Outcome::Write);  // after "Replace all"
  EXPECT_EQ(q.Decide(true, true, dialog, "pending.jpg"), Outcome::Write);
  EXPECT_EQ(q.Decide(true, true, dialog, "d.jpg"), Outcome::EndJob);
  EXPECT_TRUE(dialogs.Failures().isEmpty()) << dialogs.Failures().join("; ").toStdString();
  EXPECT_EQ(dialogs.Pending(), 0);
  ASSERT_EQ(dialogs.Log().size(), 4u);
  EXPECT_EQ(dialogs.Log()[0].buttons, QStringList({"Yes", "Replace all", "Cancel"}));
  EXPECT_TRUE(dialogs.Log()[0].text.contains(OverwriteQuestion::Explanation()));
}

// The real message box: Esc, and closing the box, answer like its Cancel button.
TEST(OverwriteQuestion, EscOrClosingTheRealBoxCancels) {
  Dialogs* previous = Dialogs::Install(nullptr);  // the Qt dialogs
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "Esc");
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_TRUE(box);
      shown = true;
      if (close) {
        box->close();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
      }
    });
    MessageDialog dialog;
    OverwriteQuestion q;
    EXPECT_EQ(q.Decide(true, false, dialog, "a.jpg"), Outcome::EndJob);
    EXPECT_TRUE(shown);
  }
  Dialogs::Install(previous);
}
