// The notice shown in place of a default folder that is gone: two lines of text in a strip one line
// high, seen whole.
#include "settings/ApplyPreset.h"
#include "ui/prefs/PrefWinFixture.h"

#include <QLabel>

using namespace mainwintest;
using namespace prefwintest;

TEST_F(PrefWinTest, TheNoticeOfAGoneDefaultFolderIsSeenWholeInItsStrip) {
  testsupport::TempDir dir;
  PrefWinClass& w = OpenWith({{"DefaultTargetFolder", dir.qpath() + "/gone"}});
  EXPECT_EQ(w.TargetFolderMonitorFeld->Text(), FolderMissingMessage());  // as the window sets and reads it
  const auto* drawn = qobject_cast<QLabel*>(w.TargetFolderMonitorFeld->Widget());
  const QRect needed = drawn->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, drawn->text());
  EXPECT_LE(needed.width(), drawn->contentsRect().width()) << drawn->text().toStdString();
  EXPECT_LE(needed.height(), drawn->contentsRect().height()) << drawn->text().toStdString();
}
