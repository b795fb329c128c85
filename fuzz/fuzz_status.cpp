// The status file as the main window reads it when it opens: any bytes give a row and a place, or
// a refusal (the window then writes the file anew, as on a first run), always for a file beyond
// the bound of a settings file. The row is never negative, the window stands on a screen and
// below the menu bar, a remembered name the popup lists gives that row, and what the window
// writes of the state it restored reads back the same.
#include "FuzzSupport.h"
#include "platform/text/Text.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/StatusRestore.h"

#include <QList>
#include <QRect>

using namespace statusrestore;

namespace {

// One screen; two side by side; a second one up and left of the main one; none known.
const QList<QRect> kDesktops[] = {
    {QRect(0, 0, 1280, 800)},
    {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
    {QRect(0, 0, 1024, 768), QRect(-1600, -200, 1600, 1200)},
    {},
};
const QStringList kPopupRows = {"Default Set", "Web", "Print 300 dpi"};

void checkPlace(const StatusFileValues& values) {
  for (const QList<QRect>& screens : kDesktops) {
    const RestoredState state = RestoreFromStatus(values, screens);
    if (state.PreS < 0) fuzzsupport::Broken("the row is never negative");
    if (state.top < kLowestTop) fuzzsupport::Broken("the title bar is never under the menu bar");
    bool onScreen = screens.isEmpty();
    for (const QRect& screen : screens)
      onScreen = onScreen || screen.intersects(QRect(state.left, state.top, kWindowWidth, kWindowHeight));
    if (!onScreen) fuzzsupport::Broken("the window stands on a screen");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FolderItem file = GetFolderItem(fuzzsupport::AsFile(data, size, "status.plist"));
  StatusFileValues values;
  try {
    values = ReadStatusFile(file);
  } catch (const std::exception&) {
    return 0;
  }
  if (size > size_t(kSettingsFileMaxBytes)) fuzzsupport::Broken("a file beyond the bound is refused");
  if (values.NeedsRewrite()) {
    if (!values.PresetStatus.isEmpty() || !values.WinPosLeft.isEmpty() || !values.WinPosTop.isEmpty() ||
        !values.PresetName.isEmpty())
      fuzzsupport::Broken("a dict too short to read gives no values");
    return 0;
  }
  checkPlace(values);

  const RestoredState state = RestoreFromStatus(values, kDesktops[0]);
  const int32_t row = RowOfRememberedPreset(kPopupRows, values.PresetName, state.PreS);
  if (kPopupRows.contains(values.PresetName) && kPopupRows[row] != values.PresetName)
    fuzzsupport::Broken("a listed name gives its row");
  const QString name = row < kPopupRows.size() ? kPopupRows[row] : QString();
  FirstStatus(Str(row), Str(state.left), Str(state.top), name);
  const StatusFileValues back = ReadStatusFile(StatusFile());
  const RestoredState again = RestoreFromStatus(back, kDesktops[0]);
  if (again.PreS != row || again.left != state.left || again.top != state.top || back.PresetName != name)
    fuzzsupport::Broken("the state written reads back the same");
  return 0;
}
