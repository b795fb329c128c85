// The main window: building, opening and closing.
#include "ui/main/MainWin.h"

#include "platform/files/FileFailure.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/ExitStatus.h"
#include "ui/main/ImageCodecs.h"
#include "ui/main/JobTexts.h"
#include "ui/main/MainWinForm.h"
#include "ui/main/PelbrixApp.h"
#include "ui/main/StatusRestore.h"

#include <utility>


std::function<QList<MissingCodec>()> MainWinClass::CodecProbe = MissingImageCodecs;

MainWinClass& MainWin() { return WindowInstance<MainWinClass>::Get(); }

MainWinClass::MainWinClass() {
  // Drops and documents that came in during a job go into the job list once it has ended; when
  // the job is to quit the program, they are resized in one more job first.
  ResizeButtonThread.Finished = [this] {
    DeliverEvent([this] {
      App().JobEnded();
      if (Application* app = Application::Instance(); app && app->IsQuitting()) return;
      InUse scanning(*this);
      if (std::exchange(quitAfterThisJob_, false)) return GoOnQuitting();
      quitStatus_.reset();
      intake_->ApplyHeldDrops();
    });
  };
}

MainWinClass::~MainWinClass() { ResizeButtonThread.Finished = nullptr; }

void MainWinClass::Layout() {
  SetMenuBar(App().ApplicationMenuBar());
  SetLook({.title = QStringLiteral("Pelbrix"), .width = mainwinform::kWidth, .height = mainwinform::kHeight,
           .maximizeBox = false, .resizable = false, .visible = false});
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
}

void MainWinClass::CreateControls() {
  FormBuilder::Build(*this, MainWinForm());
#define PELBRIX_CONTROLS "ui/main/MainWinControls.def"
#include "platform/gui/FormBind.inc"
  Timer1.SetPeriod(2000);
  Timer1.SetMode(Timer::ModeSingle);
  ResizeButtonThread.StopResizing = false;
  intake_ = std::make_unique<::Intake>(
      JobList, DropBuffer, App().AppDropBuffer,
      IntakeDisplay{
          .setStatus = [this](IntakeStatus status, int32_t count) {
            JobMonitorFeld->SetText(jobtexts::IntakeStatusText(status, count));
          },
          .showStatus = [this] { JobMonitorFeld->SetVisible(true); },
          .refreshStatus = [this] { JobMonitorFeld->Refresh(); },
          .setResizeEnabled = [this](bool on) { ResizeButton->SetEnabled(on); },
          .bringToFront = [this] { BringToFront(); },
          .yield = [] { App().DoEvents(); },
          .jobRunning = [this] { return JobRunning(); },
          .imagesLetGo = [] { App().ImagesLetGo(); },
          .unreadableFolders = [](const QList<UnreadableFolder>& folders) {
            App().TellUnopenable(UnopenableFolders(folders));
          },
      },
      [this] {
        // While a quit waits for the documents still coming in, each drop adds to the batch of
        // the one job they all get: one replacing another would be lost.
        return IntakeSettings{AddFilesStatus || quitStatus_.has_value(), SubFolderStatus, FileArrangement,
                              DateSorterDesc};
      });
  AddMenuHandlers();
  builtHeight_ = Height();
}

// --- Open ---

void MainWinClass::Event_Open() {
  if (const QList<MissingCodec> missing = CodecProbe ? CodecProbe() : QList<MissingCodec>(); !missing.isEmpty()) {
    Beep();
    MsgBox(MissingCodecsMessage(missing));
    // Nothing more: without the codecs no preset is loaded and the window never shows, and
    // closing it stores nothing over the user's files. A run that can do nothing says so.
    App().Quit(kCannotStart);
    return;
  }
  FileSizeOpener->SetValue(false);
  for (const char* kind : {"fold", "image/jpeg", "image/tiff", "image/png", "image/psd"})
    AcceptFileDrop(QString::fromLatin1(kind));
  RestoreFromStatusFile();
  restored_ = true;
  // Whatever the status file held, the window appears.
  JobMonitorFeld->SetVisible(true);
  Show();
}

void MainWinClass::RestoreFromStatusFile() {
  using namespace statusrestore;
  const QList<QRect> screens = DesktopScreens();
  const QString centredLeft = CentredLeftText(screens.isEmpty() ? 1024 : screens.first().width());
  const StatusFileValues firstRun{QStringLiteral("0"), QString(), QString(), 6};

  StatusFileValues values;
  try {
    values = ReadStatusFile(StatusFile());
    if (values.NeedsRewrite()) {
      const StatusFileValues rebuilt{QStringLiteral("0"), centredLeft, QStringLiteral("170"), 6};
      values = WriteStatusFile(rebuilt.PresetStatus, rebuilt.WinPosLeft, rebuilt.WinPosTop)
                   ? ReadStatusFile(StatusFile())
                   : rebuilt;
    }
  } catch (const std::exception&) {
    // Missing, empty or not a property list: as on a first run.
    WriteStatusFile(firstRun.PresetStatus, firstRun.WinPosLeft, firstRun.WinPosTop);
    values = firstRun;
  }

  RestoredState state = RestoreFromStatus(values, screens);
  QStringList rows;
  for (int row = 0; row < PresetMenu->ListCount(); ++row) rows << PresetMenu->List(row);
  PreS = RowOfRememberedPreset(rows, values.PresetName, state.PreS);
  if (PreS >= PresetMenu->ListCount()) {
    // The remembered row names no preset any more: as on a first run.
    WriteStatusFile(firstRun.PresetStatus, firstRun.WinPosLeft, firstRun.WinPosTop);
    state = RestoreFromStatus(firstRun, screens);
    PreS = state.PreS;
  }
  try {
    if (PreS < PresetMenu->ListCount()) PresetMenu->SetListIndex(PreS);  // loads that preset
  } catch (const std::exception&) {
    // The preset folder could not be had; the window opens with the settings it has.
  }
  SetPlace(state.left, state.top);
}

bool MainWinClass::WriteStatusFile(const QString& row, const QString& left, const QString& top,
                                   const QString& presetName) {
  FolderItem file;
  try {
    file = StatusFile();
    FirstStatus(row, left, top, presetName);
    return true;
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(QStringLiteral("The status file could not be written:"), file, e));
    return false;
  }
}

// --- Close ---

void MainWinClass::Event_Close() {
  ResizeButtonThread.Finished = nullptr;
  const bool jobUnfinished = JobRunning() || quitStatus_.has_value();
  // Told while the job that has them still runs: the job cut short below has not done them. Items
  // that gave no image (an empty folder) wait for nothing.
  const bool handedUndone = App().TellUndoneHandedItems(jobUnfinished || ImagesWaiting());
  const bool imagesLeftWaiting = handedUndone || StartJobWaiting();
  // Whichever road closes the window, a job running ends as a signal ends it: the number stored
  // below is the one the next job goes on from.
  EndJobAtOnce();
  if (restored_) StoreStateForNextStart();
  if (Application* app = Application::Instance()) {
    app->AutoQuit = true;
    app->Quit(ExitStatusOnClose(jobUnfinished, jobEndedEarly_, imagesLeftWaiting, App().DocumentsRefused()));
  }
}

void MainWinClass::StoreStateForNextStart() {
  if (RenameMenuIndex.Is(RenameMode::Numbered)) {
    // The preset in use keeps the number the next job goes on from; a row that names no preset
    // any more has no file to keep it in.
    try {
      if (const FolderItem file = CurrentPresetFile(); !file.IsNil())
        SavePreSetForLastIDX(GetFolderItem(file.AbsolutePath()));
    } catch (const std::exception&) {
      // No preset folder to be had: the close step still stores the rest and quits.
    }
  }
  PreS = ChosenRow();
  // The row for older readers, the name for the next start: rows move as presets come and go.
  const QString presetName = PreS < PresetMenu->ListCount() ? PresetMenu->List(PreS) : QString();
  WriteStatusFile(Str(PreS), Str(Left()), Str(Top()), presetName);
}

// The phase captions follow the window's height (the results list takes a pixel from it).
void MainWinClass::Event_Resized() {
  const int change = Height() - builtHeight_;
  for (Label* caption : {ReadDisplay, ResizeDisplay, WriteDisplay})
    caption->SetHeight(12 + change);
}
