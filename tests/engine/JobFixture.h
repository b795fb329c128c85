#pragma once
// The resize job as the program runs it: the real main window (offscreen, in a preferences folder
// of the test's own), images dropped on it, Resize pressed, the job thread run to its end. Source
// images and the target folder live in a temporary folder; dialogs are scripted by each test.
#include "ui/MainWinFixture.h"

#include "doubles/DesktopRecorder.h"
#include "support/ImageFixtures.h"
#include "ui/main/FileSizeWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <functional>
#include <jpeglib.h>

namespace jobtest {

// What a JPEG file's header says: size, JFIF density and the luminance quantisation table.
struct JpegHeader {
  bool ok = false;
  int width = 0;
  int height = 0;
  int densityUnit = 0;  // 1: dots per inch
  int xDensity = 0;
  int yDensity = 0;
  std::array<int, 64> luminance{};
};

inline JpegHeader ReadJpegHeader(const QString& path) {
  JpegHeader header;
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return header;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.quant_tbl_ptrs[0]) {
    header.ok = true;
    header.width = int(info.image_width);
    header.height = int(info.image_height);
    header.densityUnit = info.density_unit;
    header.xDensity = info.X_density;
    header.yDensity = info.Y_density;
    for (int i = 0; i < 64; ++i) header.luminance[i] = info.quant_tbl_ptrs[0]->quantval[i];
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return header;
}

// The luminance table libjpeg writes for a quality in percent.
inline std::array<int, 64> LuminanceTableFor(int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  info.in_color_space = JCS_RGB;
  info.input_components = 3;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  std::array<int, 64> table{};
  for (int i = 0; i < 64; ++i) table[i] = info.quant_tbl_ptrs[0]->quantval[i];
  jpeg_destroy_compress(&info);
  return table;
}

// The desktop stand-in: records the update requests and runs an action on each, so a test can
// act between two images of a running job (after the first is written, before the next starts).
class DesktopWithAction : public RecordingDesktop {
public:
  std::function<void(const QString&)> onUpdate;
  bool UpdateItem(const QString& path) override {
    const bool sent = RecordingDesktop::UpdateItem(path);
    if (onUpdate) onUpdate(path);
    return sent;
  }
};

class JobTest : public mainwintest::MainWinTest {
protected:
  void SetUp() override {
    MainWinTest::SetUp();
    QDir().mkpath(SourcePath());
    QDir().mkpath(TargetPath());
  }

  // The main window with the Default Set loaded, set to write into the target folder unasked.
  MainWinClass& Open() {
    window_ = &OpenMain();
    window_->UseTarget = true;
    window_->DefaultTargetFolder = TargetPath();
    return *window_;
  }
  MainWinClass& Window() { return *window_; }

  QString SourcePath(const QString& name = QString()) const {
    return name.isEmpty() ? work_.qpath() + "/sources" : work_.qpath() + "/sources/" + name;
  }
  QString TargetPath(const QString& name = QString()) const {
    return name.isEmpty() ? work_.qpath() + "/target" : work_.qpath() + "/target/" + name;
  }

  // A JPEG of four coloured quadrants in the source folder; returns its path.
  QString SourceJpeg(const QString& name, int width, int height, int dpi = 72) {
    const QString path = SourcePath(name);
    testsupport::WriteJpeg(path, testsupport::QuadrantImage(width, height), {.quality = 92, .dpi = dpi});
    return path;
  }
  QString SourceFile(const QString& name, const QByteArray& bytes) {
    mainwintest::WriteBytes(SourcePath(name), bytes);
    return SourcePath(name);
  }

  // Drops the files on the main window, presses Resize and waits until the job is over.
  void DropAndResize(const QStringList& paths) {
    window_->Event_DropObject(paths);
    ASSERT_TRUE(mainwintest::SpinUntil([&] { return !window_->JobIntake().Busy(); }));
    Resize();
  }
  void Resize() {
    const int started = window_->JobsStarted();
    window_->ResizeButton_Action();
    ASSERT_TRUE(mainwintest::SpinUntil([&] { return window_->JobsStarted() > started; }))
        << "no job started";
    ASSERT_TRUE(mainwintest::SpinUntil([&] { return !window_->JobRunning(); }, 60000))
        << "the job did not end";
  }

  // The results list, one "name | text" a row.
  QStringList Rows() const {
    ListBox* list = FileSizeWin().ZielFileSizeListe;
    QStringList rows;
    for (int row = 0; row < list->ListCount(); ++row)
      rows << list->Cell(row, 0) + " | " + list->Cell(row, 1);
    return rows;
  }
  QStringList TargetFiles() const {
    return QDir(TargetPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The state every end of a job through the end-of-job step leaves.
  void ExpectEndedThroughEndJob() {
    MainWinClass& w = *window_;
    EXPECT_EQ(w.JobMonitorFeld->Text(), "R e a d y");
    EXPECT_EQ(w.JobMonitorFeld->TextColor(), RGB(80, 80, 80));
    EXPECT_TRUE(w.PrefButton->Enabled());
    EXPECT_TRUE(w.PresetMenu->Enabled());
    EXPECT_FALSE(w.ResizeButton->Enabled());
    EXPECT_EQ(w.JobList.AnzahlDatei(), 0);
    ExpectIndicatorsIdle();
  }
  void ExpectIndicatorsIdle() {
    for (Rectangle* indicator : {window_->BGRead, window_->BGResize, window_->BGWrite})
      EXPECT_EQ(indicator->FillColor(), RGB(214, 219, 191)) << indicator->Name().toStdString();
  }

  testsupport::TempDir work_;
  MainWinClass* window_ = nullptr;
};

}  // namespace jobtest
