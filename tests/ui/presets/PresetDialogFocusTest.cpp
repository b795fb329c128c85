// Where the keyboard focus goes when the add and rename dialogs close: to the preset window's list,
// once the dialog has gone, so that the arrow keys load presets at once.
#include "support/EventWait.h"
#include "ui/presets/PresetWinFixture.h"

#include <QApplication>
#include <QTreeWidget>

using namespace mainwintest;
using namespace presetwintest;

namespace {

const std::vector<Preset> kPresets = {{"A", {{"Quality", "11"}}}, {"B", {{"Quality", "22"}}}, {"C", {{"Quality", "33"}}}};
const std::map<QString, int> kQuality = {{"A", 11}, {"B", 22}, {"C", 33}, {"D", 22}, {"E", 22}};

void Settle() { testsupport::HandleWaitingEvents(); }

class PresetDialogFocusTest : public PresetWinTest {};


// One of the two dialogs as its button opens it: the window, its name field and its two buttons.
struct NameDialog {
  Window* window;
  TextField* field;
  PushButton* action;
  PushButton* cancel;
};

NameDialog OpenDialog(PresetWinClass& drawer, bool rename) {
  if (rename) {
    drawer.ButtRename->Push();
    RenameWinClass& w = *WindowInstance<RenameWinClass>::Existing();
    return {&w, w.RenameEditFeld, w.PushButton1, w.PushButton2};
  }
  drawer.ButtSave->Push();
  AddWinClass& w = *WindowInstance<AddWinClass>::Existing();
  return {&w, w.AddEditFeld, w.PushButton1, w.PushButton2};
}

}  // namespace

TEST_F(PresetDialogFocusTest, TheListHasTheFocusWhenEitherDialogClosesAndDownLoadsARow) {
  struct Road {
    const char* what;
    bool rename;
    QString name;  // empty: cancelled, the list keeps its selection; else filled anew
  };
  const Road roads[] = {
      {"a preset added", false, "D"},
      {"adding cancelled", false, ""},
      {"a preset renamed", true, "E"},
      {"renaming cancelled", true, ""},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    PresetWinClass& drawer = OpenDrawer(kPresets);
    drawer.TopLevel()->activateWindow();
    Settle();
    ClickRow(RowOfPreset("B"));
    ASSERT_EQ(Main().BildQualitaet, 22);
    const NameDialog dialog = OpenDialog(drawer, road.rename);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), dialog.window->TopLevel());
    if (road.name.isEmpty()) {
      dialog.cancel->Push();
    } else {
      prefwintest::Retype(*dialog.field, road.name);
      dialog.action->Push();
    }
    Settle();
    EXPECT_EQ(WindowInstance<AddWinClass>::Existing(), nullptr);
    EXPECT_EQ(WindowInstance<RenameWinClass>::Existing(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), drawer.TopLevel());
    EXPECT_EQ(QApplication::focusWidget(), &Tree());

    const int next = road.name.isEmpty() ? RowOfPreset("B") + 1 : 0;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    EXPECT_EQ(List().ListIndex(), next);
    ASSERT_GE(List().ListIndex(), 0);
    EXPECT_EQ(Main().BildQualitaet, kQuality.at(List().List(next)));

    Main().Close();
    DeleteClosedWindows();
  }
}
