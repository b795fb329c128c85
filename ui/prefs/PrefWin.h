#pragma once
// The preferences window: the options of the settings record on five pages ("Image Size", "File
// Name", "Options/ Saving", "Rotation", "Watermark"), the buttons "Factory Reset", "Close
// Preferences", "Preset Window" and "Save as Default Set", and the name of the main window's
// preset. One instance at a time; every opening builds it afresh. It is application-modal while
// open and reaches the main window through MainWin().Settings() and a few named methods.
//
// Where things are: the form in form/ (one file per page), the behaviour of the window in the files
// beside this one, the option editors of the size, rename and watermark pages in editors/.
#include "platform/files/FolderItem.h"
#include "platform/gui/FormBinding.h"
#include "settings/SettingModes.h"
#include "ui/prefs/editors/WatermarkWell.h"

#include <QString>
#include <QStringList>
#include <memory>

struct QuickDot;

class PrefWinClass : public Window {
public:
  // --- Controls in the order they are built, and their handlers: PrefWinControls.def ---
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormMembers.inc"
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormHandlers.inc"

  // The quick-value dots' press, entering and leaving (bound by editors/QuickDots.h).
  void QuickDot_Action(const QuickDot& dot);
  void QuickDot_MouseEnter(const QuickDot& dot);
  void QuickDot_MouseExit(const QuickDot& dot);

  // --- Working state of the editors; none of it is saved, each window starts afresh ---
  QStringList ResMenuBreite;       // the common sizes' widths, entry i for menu row i
  QStringList ResMenuHoehe;        // and their heights
  bool TempStatusW = false;        // a width field of the size boxes has the focus
  bool TempStatusH = false;        // a height field of the size boxes has the focus
  bool TempStatusRM = false;       // ResMenu is writing the ratio 4:3 fields
  bool TempStatusResSlider = false;    // mouse flag of ResolutionSlider
  bool TempStatusJPEGQSlider = false;  // mouse flag of JPEGQualitySlider
  QString TempValueFormat;         // the leading-zero pattern of the first index number
  bool TempStatusNummerByCode = false;  // code is writing NummerFeld, so the pattern stays
  QString TempNummerShown;         // NummerFeld as code last wrote it: while it shows that, Save keeps the number
  QString TempFotoBreite;          // the width carried from one size mode to the next
  QString TempFotoHoehe;           // the height carried from one size mode to the next
  bool TempStatusCRM = false;      // CropResMenu is writing the crop fields
  bool TempCouplingWrite = false;  // a size field is writing its partner field, which passes nothing back

  // Shows the window and brings it to the front.
  void Show();

  // --- Window events ---
  // Fills the font menu, names the main window's preset and shows the settings record
  // (MainWin().Settings()) on the pages last shown.
  void Event_Open() override;
  // Command-W closes the window, Command-Q closes it and quits; no key counts as handled.
  bool Event_KeyDown(const QString& key) override;
  // Lists the main window's presets again and loads the remembered one.
  void Event_Close() override;

  // --- Methods ---
  // The size mode and the rename mode their menus show; none while a menu shows no row.
  std::optional<SizeMode> ShownSizeMode() const { return SizeModeSetting::OfRow(ResizerMenu->ListIndex()); }
  std::optional<RenameMode> ShownRenameMode() const { return RenameModeSetting::OfRow(RenameMenu->ListIndex()); }
  // Copies the controls into the settings record and brings the main window's summary up to date.
  void SetPref();
  // The "File Name" page from the settings record: every rename field and LastIndexBox whatever
  // the rename mode, then the stored mode, whose handler lays the page out and writes the example,
  // and last the digit pattern. Showing the settings fills the page through it.
  void FillRenameFields();
  // Shows the settings record in every control, for the opening and for a preset loaded in the
  // preset window (which leaves the pages shown as they are: `pages` false). Each control ends as a
  // fresh window opened with these settings shows it, whatever the window showed before.
  void ShowSettings(bool pages);
  // The default target folder as stored, from the form's black label and enabled box; a folder that
  // is gone shows the notice in red (the record keeps its path, so Save keeps it too). Then the box
  // takes the stored choice; checked, its handler tests the folder shown.
  void ShowTargetFolder(const QString& folder, bool useTarget);
  // The default-folder choice as the user made it: the settings' UseTarget, or the preset's stored
  // choice that the settings turned off while the folder is gone.
  bool ChosenUseTarget() const;
  // The watermark picture: its thumbnail once drawn (WMimgMonitorEngine), or the placeholder and a
  // red path label for a picture that is gone or does not read as one (a folder at once, a file of
  // another kind once that is known). No picture chosen: an empty label and the placeholder.
  void ShowWatermarkPicture(const QString& path);
  // Shows no size mode, and the side boxes of the fixed-side and the landscape and portrait modes as
  // the form builds them (all off, every field shown); the size fields' handlers then act for no
  // mode while code writes them. Showing the settings starts its sizes so.
  void ShowNoSizeMode();
  // The carried size from the settings (TempFotoBreite, TempFotoHoehe), and the same width and
  // height in the ratio 4:3, fixed, free and crop fields. Their handlers act for the mode shown.
  void ShowCarriedSize();
  // The landscape and portrait values of the settings in their four fields. While their mode shows,
  // each field carries its text as the carried size.
  void ShowSideValues();
  // The preset drawer's close step, however it closes: the window takes it as closed.
  void DrawerClosed();
  // Selects the font of the settings in WMtxtFontMenu: the row of the stored name, else the stored
  // row when the menu has it, else the prompt row 0. So a changed font list never swaps the font.
  void SelectStoredFont();
  // Before the settings are saved (Save, the add dialog's Save): a width or height of 0 in the ratio
  // 4:3 fields, whatever mode is chosen, shows the size message, turns to the "Image Size" page and
  // answers false; otherwise a resolution below 16 becomes 16 (its handler stores it) and the answer
  // is true.
  bool ReadyToSave();
  // Sets TempValueFormat to one "0" per character of a number text; an empty text changes nothing.
  void FormatMe(const QString& numberText);
  // Draws the crop preview of the chosen image detail into CropMonitor.
  void CropMonitorEngine();
  // Asks for the thumbnail of the picture in f in WMimageMonitor (editors/WatermarkWell.h): the well
  // says that it is being drawn until it arrives from a worker; drawn at once while the image
  // watermark is on or its page shown, else when either comes. A file that gives no picture then
  // shows the placeholder and goes to `unreadable` with the reason (a nil f at once).
  void WMimgMonitorEngine(const FolderItem& f, const prefedit::WatermarkWell::Unreadable& unreadable);
  // The date DDMMYYYY of a day, a month and a year given as decimal texts; today's day, month or
  // year stands in for a part that is empty or out of range (day 1..31, month 1..12, year from 1500).
  static QString DateMerger(const QString& day, const QString& month, const QString& year);

protected:
  void Layout() override;
  void CreateControls() override;

private:
  // Whether the watermark thumbnail is wanted now: the image watermark is on or its page shown.
  bool WatermarkWellSeen() const;
  // The thumbnail waiting for the well is drawn once the well is seen (a switch or a page changed).
  void DrawWatermarkThumbnailIfSeen();

  std::unique_ptr<prefedit::WatermarkWell> watermarkWell_;  // made with the controls
};

// The open preferences window, or a new one, built and shown.
PrefWinClass& PrefWin();
