// A window whose controls change at every turn of the event loop repaints at the screen's rate,
// and what changed last is on the screen a frame later.
#include "support/EventWait.h"
#include "GuiTestSupport.h"

#include "platform/gui/RepaintPace.h"
#include "platform/gui/TextControls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <gtest/gtest.h>
#include <utility>

using guitest::Open;

namespace {

// Counts a widget's paints and notes the text it showed when last painted.
class Paints : public QObject {
public:
  explicit Paints(Label& label) : label_(label) { label.Widget()->installEventFilter(this); }
  int count = 0;
  QString lastPainted;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      lastPainted = label_.Text();
    }
    return false;
  }

private:
  Label& label_;
};

// The text a Qt label showed when it was last painted.
class PaintedText : public QObject {
public:
  explicit PaintedText(QLabel& label) : label_(label) { label.installEventFilter(this); }
  QString text;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) text = label_.text();
    return false;
  }

private:
  QLabel& label_;
};

}  // namespace

TEST(RepaintPace, ChangesAtEveryTurnArePaintedAtTheScreensRateAndTheLastOneShows) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::Label, "Progress").At(10, 10, 200, 20)}, true);
  auto* label = window->Get<Label>("Progress");
  QCoreApplication::processEvents();
  Paints paints(*label);
  constexpr int kMs = 400;
  QElapsedTimer clock;
  clock.start();
  int changes = 0;
  while (clock.elapsed() < kMs) {
    label->SetText(QStringLiteral("Image %1").arg(++changes));
    QCoreApplication::processEvents();
  }
  const QString last = label->Text();
  testsupport::WaitFor(4 * RepaintPace::kFrameMs);

  EXPECT_GT(changes, 200) << "the loop turned too slowly to tell";
  // One paint a frame, with room for a slow machine's timers.
  EXPECT_LE(paints.count, 2 * (kMs / RepaintPace::kFrameMs + 2));
  EXPECT_GT(paints.count, 2);
  EXPECT_EQ(paints.lastPainted, last);
}

// A step that shows a word before it works without turning the event loop (a preset loading)
// paints it at once, however soon after the last paint.
TEST(RepaintPace, RefreshNowPaintsAtOnceTwiceWithinAFrame) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::Label, "Progress").At(10, 10, 200, 20)}, true);
  auto* label = window->Get<Label>("Progress");
  testsupport::HandleWaitingEvents();
  Paints paints(*label);  // the window was painted just now: both come within its frame
  for (const QString text : {"Loading ...", "Loaded"}) {
    label->SetText(text);
    label->RefreshNow();
    EXPECT_EQ(paints.lastPainted, text);
  }
  EXPECT_EQ(paints.count, 2);
}

// The thread paused between two looks at the clock (here, the clock moves on 10 ms at each look,
// so a second look would find the frame over and ask for a wait below 0 ms): the change put off is
// painted all the same, at the end of the frame.
TEST(RepaintPace, TheLastChangeIsPaintedWhenTheClockJumpsBetweenLooks) {
  qint64 now = 0;
  QLabel window(QStringLiteral("first"));
  window.resize(200, 40);
  new RepaintPace(&window, [&now] { return std::exchange(now, now + 10); });
  PaintedText painted(window);
  window.show();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return painted.text == u"first"; }));
  // Asked within the frame of that paint by the clock: put off to the frame's end.
  window.setText(QStringLiteral("last"));
  EXPECT_TRUE(testsupport::WaitUntil([&] { return painted.text == u"last"; }))
      << "the change put off was never painted";
}
