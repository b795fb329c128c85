#pragma once
// The main window: the user drops images and folders on it, chooses a preset in its popup, and
// starts and follows the resize job there. It owns the settings record (its fields are the
// window's own: MainWin().UseTarget), the job list, the buffer of one drop and the job thread;
// the job, the intake and the other windows read and set its fields and display controls directly.
#include "intake/Intake.h"
#include "intake/JobList.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/FormBinding.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Timer.h"
#include "platform/gui/Window.h"
#include "settings/CurrentSetting.h"
#include "settings/PresetLoader.h"
#include "ui/main/ImageCodecs.h"
#include "ui/main/ResizeButtonClass.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MainWinClass : public Window, public CurrentSetting {
public:
  MainWinClass();
  ~MainWinClass() override;

  // --- Data ---
  // The images of the next job; its count is App().AnzahlDatei().
  ::JobList JobList;
  // The items of one drop before they are judged.
  ::DropBuffer DropBuffer;
  // The row of the chosen preset in PresetMenu (never negative once set; not part of a preset).
  int32_t PreS = 0;

  ::CurrentSetting& Settings() { return *this; }
  const ::CurrentSetting& Settings() const { return *this; }

  // --- Controls in the order they are built, and their handlers: MainWinControls.def ---
#define PELBRIX_CONTROLS "ui/main/MainWinControls.def"
#include "platform/gui/FormMembers.inc"
  // The start timer: fires once, 2000 ms after the controls are built.
  Timer Timer1;
  // The job thread; only ResizeButton_Action starts it.
  ResizeButtonClass ResizeButtonThread;

  // --- Control handlers ---
  void FileSizeOpener_Close();
  void FileSizeOpener_Action();
  void ResizeButton_Action();
  void PrefButton_Action();
  void PresetMenu_Open();
  void PresetMenu_Change();
  void Timer1_Action();

  // --- Menu items (looked up in the window's menu bar) and commands ---
  MenuItem* AboutPelbrixMenu() const;
  MenuItem* PreferencesMenu() const;
  MenuItem* ResizeMenu() const;
  MenuItem* FileQuit() const;
  void AddMenuHandlers();
  bool _PreferencesMenu_Action();
  bool _AboutPelbrixMenu_Action();
  bool _ResizeMenu_Action();

  // --- Window events ---
  void Event_EnableMenuItems() override;
  void Event_Open() override;
  void Event_Moved() override;
  void Event_Restore() override;
  void Event_Close() override;
  void Event_DropObject(const QStringList& paths) override;
  // Command-R, Command-W, Command-Backspace, Esc and ".", typed here or in the results list (a
  // drawer of this window). Answers false for every key.
  bool Event_KeyDown(const QString& key) override;
  void Event_Minimize() override;
  void Event_Resized() override;

  // --- Methods ---
  // Asks the desktop to refresh its view of a file the job has written.
  void UpdateFolder(const FolderItem& file);
  // --- What the preferences and preset windows use of the main window (besides Settings()) ---
  // Loads a preset file into the settings and shows its summary; reports what it cannot load
  // and answers whether it loaded.
  bool GetPrefFile(const FolderItem& f);
  // Refills PresetMenu from the preset folder; selects no row and loads nothing.
  void GetPresetList();
  // Selects the popup's "Default Set" row, which loads it; false when no row names it.
  bool SelectDefaultSet();
  // Selects the chosen preset again, which loads it: the row of its name, as rows move when
  // presets are added, renamed or deleted; when no row has that name, the row PreS (0 when
  // negative). False when the popup has no such row.
  bool SelectRememberedPreset();
  // The preset window gave a preset a new name: when it is the chosen one, it is chosen under that
  // name.
  void PresetRenamed(const QString& from, const QString& to);
  // The preset rewriters, with the window's answers to their failures.
  void ConvertOldPreset(const FolderItem& f);
  // Stores NameNrLast into the preset file f.
  void SavePreSetForLastIDX(const FolderItem& f);

  // Refreshes the example output name, the size texts and the option lamps from the settings.
  void ShowOptionSummary();
  // After the preferences window has applied its controls to the settings: the option summary,
  // then the destination box's width and height labels with the window's texts (one not given
  // keeps the summary's), and the quality and resolution from the settings.
  void ShowAppliedSettings(const std::optional<QString>& widthText, const std::optional<QString>& heightText);
  // The default-folder choice of the preset loaded last, as its file stores it: the settings turn
  // UseTarget off while the folder is gone (the job then asks for one); the preferences window shows
  // and saves the stored choice.
  bool StoredUseTarget() const { return storedUseTarget_; }
  // The name of the preset chosen in PresetMenu; "" when none is.
  QString SelectedPresetName() const;
  // The file of the chosen preset (by name, else row PreS); nil when the popup has no such row.
  FolderItem CurrentPresetFile() const;
  // Documents opened through the application (command line, a second start); `accept` and
  // `looked` as the intake's (Intake::OpenDocuments).
  void OpenDocuments(const QStringList& paths, ::Intake::Accept accept = {}, ::Intake::Looked looked = {});
  // Documents on their way in have come in, or gone (PelbrixApp::DocumentsOnTheirWay): the start
  // timer that fired meanwhile acts now, and so does a job's quit that waited for them.
  void StartIfTheTimerWaited();
  // Whether a resize job runs right now.
  bool JobRunning() const;
  // Ends a running job at once, as the program quits: an output being written is finished first,
  // nothing more is begun (a question open ends it at its answer), and the next job's number is
  // the one this job reached, as after a stop.
  void EndJobAtOnce();
  // The intake that fills JobList from drops and opened documents.
  ::Intake& JobIntake() { return *intake_; }
  // Pressings of Resize that started a job (for the start timer's "once").
  int JobsStarted() const { return jobsStarted_; }
  // The job asks to quit the program ("quit after job") with this exit status. Drops and
  // documents that are still coming in (held during the job, being taken in, or waiting for the
  // message that names those that cannot be opened) are resized first, together in one more job
  // (and those that come in during it in another); the program quits after the last with the
  // worst status of them all.
  void QuitWhenDocumentsDone(int exitStatus);
  // A job of this run ended before it had done every image: the exit status says so, however the
  // program ends.
  void NoteJobEndedEarly() { jobEndedEarly_ = true; }
  bool AJobEndedEarly() const { return jobEndedEarly_; }

  // How the open step finds missing image codecs; tests may replace it.
  static std::function<QList<MissingCodec>()> CodecProbe;

protected:
  void Layout() override;
  void CreateControls() override;

private:
  // GetPrefFile; true when the preset was loaded.
  bool LoadPreset(const FolderItem& f);
  void SelectRowWithoutLoading(int row);
  // The popup's row of the chosen preset: the row of its name, else PreS (0 when negative); may be
  // past the last row.
  int32_t ChosenRow() const;
  void ApplyLoadedPreset(const PresetLoadResult& result, const FolderItem& f);
  void ReportLoadFailure(const PresetLoadResult& result);
  void RestoreFromStatusFile();
  void StartJob();
  void EmptyBatch();
  bool DocumentsComing() const;
  // The job list holds images, or documents are still coming in.
  bool ImagesWaiting() const;
  // Images opened through the application (at launch, or handed over before the start timer
  // fired) wait for the job the start timer starts: no job has started yet.
  bool StartJobWaiting() const;
  // After a job that is to quit the program: a job for the drops that came in meanwhile, else
  // the quit.
  void GoOnQuitting();
  // The close step's keeping: the last number into the chosen preset, the status file.
  void StoreStateForNextStart();
  // Writes the status file; a failed write is reported, never thrown.
  bool WriteStatusFile(const QString& row, const QString& left, const QString& top,
                       const QString& presetName = QString());

  std::unique_ptr<::Intake> intake_;
  // The name of the preset chosen in PresetMenu; PreS is its row only until rows move.
  QString chosenPreset_;
  // The message of the last store of the number that failed; the same failure again (the close
  // step repeats the store of the job's end) is not shown twice.
  QString lastStoreFailure_;
  int jobsStarted_ = 0;
  bool jobEndedEarly_ = false;
  // The start timer fired while documents opened at launch were still to be taken in.
  bool startAfterDocuments_ = false;
  // The start timer has acted: started the job for the documents opened, or found none.
  bool startTimerActed_ = false;
  // Documents opened through the application are being taken in.
  bool openingDocuments_ = false;
  // A job asked to quit while documents were still coming in: the worst exit status of it and
  // the jobs run for them since; and whether the job ending now is one that asked.
  std::optional<int> quitStatus_;
  bool quitAfterThisJob_ = false;
  bool storedUseTarget_ = false;
  int builtHeight_ = 0;
  // The open step restored the chosen preset and the place: only then has the close step a
  // number, a row and a place of the user's to store.
  bool restored_ = false;
};

// The one main window, built (hidden) on first use.
MainWinClass& MainWin();
