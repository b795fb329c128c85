#pragma once
// The resize job as the program runs it, on the headless host: on the cooperative job thread with
// the event loop going, with more workers than the job list has images at once. Source images,
// the target folder and the preset that keeps the last number live in a temporary folder;
// dialogs are scripted by each test.
#include "doubles/HeadlessJobHost.h"
#include "doubles/ScriptedDialogs.h"
#include "engine/ResizeJob.h"
#include "intake/JobList.h"
#include "platform/gui/Thread.h"
#include "settings/ApplyPreset.h"
#include "settings/PresetKeys.h"
#include "settings/SettingsFiles.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/main/MainWinFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace jobtest {

// More workers than a core count of the test machine may give, so that images are prepared
// far ahead of the job and out of order.
constexpr int kManyWorkers = 6;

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

// The job on the cooperative job thread.
class HeadlessJob : public Thread {
public:
  explicit HeadlessJob(engine::HeadlessJobHost& host) : host_(host) {}
  ~HeadlessJob() override { Kill(); }

protected:
  void Event_Run() override { engine::RunResizeJob(host_); }

private:
  engine::HeadlessJobHost& host_;
};

class JobTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(SourcePath());
    QDir().mkpath(TargetPath());
    WriteFactoryPreset(FolderItem(PresetPath()));
    Restart();
  }

  // A new host with the factory settings, writing into the target folder unasked; returns its
  // settings.
  CurrentSetting& Restart() {
    host_ = std::make_unique<engine::HeadlessJobHost>();
    ApplyPresetSlots(FactorySlots(), host_->settings);
    host_->settings.UseTarget = true;
    host_->settings.DefaultTargetFolder = TargetPath();
    host_->workers = kManyWorkers;
    host_->presetFile = FolderItem(PresetPath());
    return host_->settings;
  }
  CurrentSetting& Open() { return host_->settings; }
  engine::HeadlessJobHost& Host() { return *host_; }

  QString SourcePath(const QString& name = QString()) const {
    return name.isEmpty() ? work_.qpath() + "/sources" : work_.qpath() + "/sources/" + name;
  }
  QString TargetPath(const QString& name = QString()) const {
    return name.isEmpty() ? work_.qpath() + "/target" : work_.qpath() + "/target/" + name;
  }
  QString PresetPath() const { return work_.qpath() + "/Default Set.plist"; }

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

  // Puts the files in the job list and runs the job to its end.
  void DropAndResize(const QStringList& paths) {
    for (const QString& path : paths) host_->jobs.Insert(IntakeItem::Of(GetFolderItem(path)));
    Resize();
  }
  void Resize() {
    HeadlessJob job(*host_);
    job.Run();
    // Only a job that hangs never ends: three 12-megapixel outputs drawn by one worker outlasted
    // 60 s beside 16 busy loops and seven other tests; the bound is half of what ctest gives one.
    ASSERT_TRUE(mainwintest::WaitUntil([&] { return job.State() == Thread::NotRunning; }, 300000))
        << "the job did not end";
  }

  // The results list, one "name | text" a row.
  QStringList Rows() const {
    QStringList rows;
    for (const auto& row : host_->rows) rows << row.first + " | " + row.second;
    return rows;
  }
  QStringList TargetFiles() const {
    return QDir(TargetPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  QString Label(jobtexts::Box box, jobtexts::BoxLabel label) const { return host_->Label(box, label); }

  // The state every end of a job through the end-of-job step leaves.
  void ExpectEndedThroughEndJob() {
    EXPECT_EQ(host_->statusText, "R e a d y");
    EXPECT_EQ(host_->statusTextColor, RGB(80, 80, 80));
    EXPECT_TRUE(host_->preferencesEnabled);
    EXPECT_FALSE(host_->resizeEnabled);
    EXPECT_EQ(host_->jobs.AnzahlDatei(), 0);
    ExpectIndicatorsIdle();
  }
  void ExpectIndicatorsIdle() {
    for (engine::Indicator indicator :
         {engine::Indicator::Reading, engine::Indicator::Resizing, engine::Indicator::Writing})
      EXPECT_EQ(host_->Lamp(indicator), RGB(214, 219, 191)) << int(indicator);
  }

  testsupport::TempDir work_;
  std::unique_ptr<engine::HeadlessJobHost> host_;
};

}  // namespace jobtest
