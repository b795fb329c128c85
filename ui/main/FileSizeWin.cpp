#include "ui/main/FileSizeWin.h"

#include "platform/gui/Keyboard.h"
#include "ui/main/FinderRequests.h"
#include "ui/main/MainWin.h"

namespace {

// The main window only while one is open, so no step of the results list ever builds a main
// window of its own (the list may outlive it by a moment while the program quits).
MainWinClass* OpenMainWindow() { return WindowInstance<MainWinClass>::Existing(); }

// The absolute path of the target folder of the main window's settings.
QString TargetFolder() {
  MainWinClass* main = OpenMainWindow();
  return main ? main->DefaultTargetFolder : QString();
}

const std::vector<FormRow>& Form() {
  static const std::vector<FormRow> form = {
      FormRow(ControlKind::ListBox, "ZielFileSizeListe")
          .At(80, 18, 420, 80)
          .Columns(2, "280")
          .Headings({"Output Photo Name", "File Size"})
          .Font("Lucida Grande", 11),
  };
  return form;
}

}  // namespace

FileSizeWinClass& FileSizeWin() { return WindowInstance<FileSizeWinClass>::Get(); }

void FileSizeWinClass::Layout() {
  // Shown only through the main window's triangle, also when the job makes the window first.
  SetLook({.title = QStringLiteral("Untitled"), .frame = DrawerFrame, .width = 600, .height = 100,
           .closeBox = false, .minimizeBox = false, .maximizeBox = false, .resizable = false, .visible = false});
}

void FileSizeWinClass::CreateControls() {
  FormBuilder::Build(*this, Form());
#define PELBRIX_CONTROLS "ui/main/FileSizeWinControls.def"
#include "platform/gui/FormBind.inc"
}

void FileSizeWinClass::ClearResults() { ZielFileSizeListe->DeleteAllRows(); }

void FileSizeWinClass::AddResultRow(const QString& name, const QString& text) {
  ListBox& list = *ZielFileSizeListe;
  list.AddRow(name);
  const int row = list.LastIndex();
  list.SetCell(row, 1, text);
  list.SetScrollPosition(list.ScrollPosition() + 1);
  list.SetCellAlignment(row, 0, 2);
  list.SetCellAlignment(row, 1, 2);
}

Color FileSizeWinClass::RowTint(int row) { return row % 2 == 0 ? RGB(255, 255, 255) : RGB(210, 240, 210); }

QString FileSizeWinClass::RowPath(const QString& targetFolder, const QString& name) {
  // A folder path may or may not end in the separator; the joined path has exactly one.
  if (targetFolder.isEmpty() || targetFolder.endsWith(u'/')) return targetFolder + name;
  return targetFolder + u'/' + name;
}

bool FileSizeWinClass::ZielFileSizeListe_CellBackgroundPaint(Graphics& g, int row, int column) {
  g.ForeColor = RowTint(row);
  g.FillRect(0, 0, g.Width(), g.Height());
  return false;
}

bool FileSizeWinClass::ZielFileSizeListe_CellClick(int row, int column, int x, int y) {
  if (!Keyboard::CommandKey()) return false;  // the list selects the row
  const QString path = TargetFolder();
  const FolderItem folder = GetFolderItem(path);
  if (!folder.IsNil() && folder.Exists()) FinderOpenFolderRequest(folder, path);
  // The row is selected as for a plain click. The list itself would read the held Ctrl key as
  // "toggle" and drop the selection of a row that is selected already, so select it here.
  if (row >= 0 && row < ZielFileSizeListe->ListCount()) ZielFileSizeListe->SetListIndex(row);
  return true;
}

void FileSizeWinClass::ZielFileSizeListe_DoubleClick() {
  const int row = ZielFileSizeListe->ListIndex();
  if (row < 0) return;
  const QString path = RowPath(TargetFolder(), ZielFileSizeListe->Cell(row, 0));
  FinderOpenFileRequest(GetFolderItem(path), path);
}

void FileSizeWinClass::Event_Open() {
  if (MainWinClass* main = OpenMainWindow()) main->SetHeight(main->Height() - 1);
}

bool FileSizeWinClass::Event_MouseDown(int x, int y) {
  Hide();
  if (MainWinClass* main = OpenMainWindow(); main && main->FileSizeOpener) main->FileSizeOpener->SetValue(false);
  return false;
}
