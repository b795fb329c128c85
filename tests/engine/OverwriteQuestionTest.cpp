#include "engine/OverwriteQuestion.h"

#include "platform/files/NativePath.h"
#include "support/HostileInputs.h"
#include "support/TempDir.h"

#include <QFile>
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

// Names that are not UTF-8 are files like any other: a target that leads to such a pending
// source is one.
TEST(OverwriteQuestion, PendingSourcesNamedInBytes) {
  testsupport::TempDir dir;
  const QByteArray folder = nativepath::ToNative(dir.qpath());
  testsupport::WriteNamedFile(folder, "caf\xe9.jpg", "x");
  testsupport::WriteNamedFile(folder, "caf\xef\xbf\xbd.jpg", "the name a lossy decoding gives");
  ASSERT_EQ(::symlink((folder + "/caf\xe9.jpg").constData(), (folder + "/\xff.jpg").constData()), 0);
  const engine::PendingSources pending({nativepath::FromNative(folder + "/caf\xe9.jpg")});
  EXPECT_TRUE(pending.IsPending(nativepath::FromNative(folder + "/caf\xe9.jpg"), -1));
  EXPECT_TRUE(pending.IsPending(nativepath::FromNative(folder + "/\xff.jpg"), -1));
  EXPECT_FALSE(pending.IsPending(nativepath::FromNative(folder + "/caf\xef\xbf\xbd.jpg"), -1));
}
