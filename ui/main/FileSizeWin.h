#pragma once
// The results list window: one row per image of the last job, the output name and file size of a
// written image or the source name and the reason a skipped one was left alone. It hangs below the
// main window as a drawer (FileSizeDrawer.h has the main window's side: the triangle and the
// moves). Command-click on a row opens the target folder of the main window's settings, a
// double-click opens the file the row names. Its keys are the main window's: as a drawer it hands
// every key to the main window's key handler (Window::ShowWithin).
#include "platform/gui/FormBinding.h"
#include "platform/picture/Graphics.h"

#include <QString>

class FileSizeWinClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/main/FileSizeWinControls.def"
#include "platform/gui/FormMembers.inc"

  // The job's two uses of the list: empty it, and add one row with both cells centred, scrolled
  // down by a row.
  void ClearResults();
  void AddResultRow(const QString& name, const QString& text);

  bool ZielFileSizeListe_CellBackgroundPaint(Graphics& g, int row, int column);
  bool ZielFileSizeListe_CellClick(int row, int column, int x, int y);
  void ZielFileSizeListe_DoubleClick();

  void Event_Open() override;
  bool Event_MouseDown(int x, int y) override;

  // The row tints: even rows (0, 2, ...) white, odd rows light green.
  static Color RowTint(int row);
  // The file a row names: the target folder and the name, one separator between them.
  static QString RowPath(const QString& targetFolder, const QString& name);

protected:
  void Layout() override;
  void CreateControls() override;
};

// The one results list window, built (hidden) on first use.
FileSizeWinClass& FileSizeWin();
