// The whole picture pipeline of a job: a limit that skips one image (which is never decoded),
// rotation, the image and the text watermark on every written image; and a write that fails on
// a full disk.
#include "JobFixture.h"

#include "doubles/HeadlessJobHost.h"
#include "engine/ResizeJob.h"
#include "platform/formats/ImageReader.h"
#include "support/ChildProcess.h"
#include "ui/main/JobTexts.h"

#include <QBuffer>

using namespace jobtest;
using testsupport::Near;

namespace {

int CountNear(const QImage& image, const QRect& area, QRgb colour, int tolerance) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Near(image.pixel(x, y), colour, tolerance)) ++count;
  return count;
}

// A JPEG whose header is sound and whose scan names a Huffman table that does not exist: it can
// be measured, never decoded.
QByteArray JpegWithBrokenScan(int width, int height) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  testsupport::QuadrantImage(width, height).save(&buffer, "JPEG");
  const int sos = bytes.indexOf("\xFF\xDA");
  bytes[sos + 6] = char(0x33);  // the first component's DC and AC tables: 3, never defined
  return bytes;
}

}  // namespace

class ResizeJobPipelineTest : public JobTest {};

TEST_F(ResizeJobPipelineTest, LimitRotationAndBothWatermarks) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.ResizeMenuIndex = "4";
  w.LSide = 400;
  w.BildQualitaet = 95;
  w.LimitMenu = 2;  // at least 700 pixels wide
  w.LimitW = 700;
  w.RotationVar = 2;  // a quarter turn clockwise
  const QString mark = work_.qpath() + "/mark.png";
  QImage magenta(30, 30, QImage::Format_RGB32);
  magenta.fill(qRgb(255, 0, 255));
  testsupport::WritePng(mark, magenta);
  w.WMimgStatus = true;
  w.WMimgPath = mark;
  w.WMimgSize = 100;
  w.WMimgOpacityStatus = false;
  w.WMimgX = 100;  // bottom right
  w.WMimgY = 100;
  w.WMtxtStatus = true;
  w.WMtxtText = "MMMM";
  w.WMtxtFont = "DejaVu Sans";
  w.WMtxtSize = 40;
  w.WMtxtFontStyle = "1";
  w.WMtxtColor = RGB(0, 0, 0);
  w.WMtxtOpacityStatus = false;
  w.WMtxtX = 50;  // centred
  w.WMtxtY = 50;

  const QString a = SourceJpeg("a.jpg", 800, 600);
  // Too narrow, and unreadable beyond its header: a skipped image is judged by its header and never decoded.
  const QString b = SourceFile("b.jpg", JpegWithBrokenScan(600, 450));
  const QString c = SourceJpeg("c.jpg", 1000, 750);
  ASSERT_TRUE(ReadImageInfo(b).ok());
  ASSERT_FALSE(ReadImage(b).ok());

  DropAndResize({a, b, c});

  EXPECT_TRUE(dialogs.Log().empty());
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].startsWith("01.jpg | "));
  EXPECT_EQ(rows[1], "b.jpg | Not resized. (Under Limit)");
  EXPECT_TRUE(rows[2].startsWith("02.jpg | ")) << "a skipped image takes no number";
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg"}));

  for (const QString name : {"01.jpg", "02.jpg"}) {
    SCOPED_TRACE(name.toStdString());
    const PicturePtr out = OpenAsPicture(TargetPath(name));
    ASSERT_TRUE(out);
    const QImage image = out->Image();
    ASSERT_EQ(image.size(), QSize(300, 400)) << "turned after sizing";
    // Turned clockwise: the left-bottom quadrant is now top left, and so on round.
    const testsupport::Quadrants q = testsupport::QuadrantsOf(image);
    EXPECT_TRUE(Near(q.topLeft, testsupport::kBottomLeft, 24));
    EXPECT_TRUE(Near(q.topRight, testsupport::kTopLeft, 24));
    EXPECT_TRUE(Near(q.bottomRight, testsupport::kTopRight, 24));
    EXPECT_TRUE(Near(q.bottomLeft, testsupport::kBottomRight, 24));
    // The image stamp in the bottom-right corner, drawn on the turned picture.
    EXPECT_GT(CountNear(image, QRect(272, 372, 26, 26), qRgb(255, 0, 255), 40), 26 * 26 * 9 / 10);
    EXPECT_EQ(CountNear(image, QRect(0, 0, 30, 30), qRgb(255, 0, 255), 40), 0);
    // The text in the middle, in black.
    EXPECT_GT(CountNear(image, QRect(60, 170, 180, 60), qRgb(0, 0, 0), 60), 200);
    EXPECT_EQ(CountNear(image, QRect(0, 0, 60, 60), qRgb(0, 0, 0), 60), 0);
  }
  EXPECT_EQ(Label(jobtexts::Box::Source, jobtexts::BoxLabel::Name), "c.jpg");
  ExpectEndedThroughEndJob();
}

TEST_F(ResizeJobPipelineTest, SkippedImagesByDateNeedNoPixels) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  // Modification date on or after 1 January 2030: nothing here qualifies.
  w.LimitMenu = 11;
  w.LimitDateM = "01012030";
  w.LimitDateMMenu = 3;

  DropAndResize({SourceFile("a.jpg", JpegWithBrokenScan(900, 900)),
                 SourceFile("b.jpg", JpegWithBrokenScan(20, 20))});

  EXPECT_TRUE(dialogs.Log().empty());
  EXPECT_EQ(Rows(), QStringList({"a.jpg | Not resized. (Date limit)", "b.jpg | Not resized. (Date limit)"}));
  EXPECT_TRUE(TargetFiles().isEmpty());
  ExpectEndedThroughEndJob();
}

// A skipped image tells why in the destination box; the source box's size still shows the last
// image that passed.
TEST_F(ResizeJobPipelineTest, ASkippedImageShowsItsReasonInTheDestinationBox) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.LimitMenu = 4;  // at least 700 wide and 500 high
  w.LimitW = 700;
  w.LimitH = 500;
  const QString a = SourceJpeg("a.jpg", 800, 600);

  DropAndResize({a, SourceJpeg("b.jpg", 600, 450)});

  EXPECT_TRUE(dialogs.Log().empty());
  const QString written = jobtexts::WrittenSizeText(uint64_t(QFileInfo(TargetPath("01.jpg")).size()));
  EXPECT_EQ(Rows(), QStringList({"01.jpg | " + written, "b.jpg | Not resized. (Under Limit)"}));
  using jobtexts::Box;
  using jobtexts::BoxLabel;
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Name), "Not resized");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Width), "Under limit ( 700 )");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Height), "Under limit ( 500 )");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Quality), "");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Resolution), "");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::FileSize), "");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Name), "b.jpg");
  EXPECT_EQ(Label(Box::Source, BoxLabel::FileSize), jobtexts::SizeText(uint64_t(QFileInfo(a).size())));
  ExpectEndedThroughEndJob();
}

// On a full disk (a file-size limit in a child process) the write fails: the message names the
// file, the file that was there stays whole, no row claims the image, and the job ends.
TEST(ResizeJobFullDisk, AFailedWriteKeepsTheOldFile) {
  testsupport::TempDir dir;
  const QString source = dir.qpath() + "/photo.jpg";
  QImage noise(900, 700, QImage::Format_RGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, x * y % 256));
  testsupport::WriteJpeg(source, noise, {.quality = 95});
  const QString target = dir.qpath() + "/out";
  QDir().mkpath(target);
  mainwintest::WriteBytes(target + "/01.jpg", "old");

  const int failures = testsupport::WithFileSizeLimit(16 * 1024, [&] {
    ScriptedDialogs dialogs;
    dialogs.Press("Yes", "''01.jpg''").Press("OK", "could not be written");
    engine::HeadlessJobHost host;
    host.settings.ResizeMenuIndex = "0";  // full size, quality 100: far beyond the limit
    host.settings.ZielFotoProzent = 100;
    host.settings.BildQualitaet = 100;
    host.settings.UseTarget = true;
    host.settings.DefaultTargetFolder = target;
    host.jobs.Insert(IntakeItem::Of(GetFolderItem(source)));
    engine::RunResizeJob(host);
    int bad = 0;
    if (dialogs.Pending() != 0 || !dialogs.Failures().isEmpty()) bad |= 1;
    if (!dialogs.Messages().last().contains(target + "/01.jpg")) bad |= 2;
    if (!host.rows.isEmpty()) bad |= 4;
    if (host.statusText != "R e a d y" || host.jobs.AnzahlDatei() != 0) bad |= 8;
    return bad;
  });

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(mainwintest::ReadBytes(target + "/01.jpg"), "old");
  EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList({"01.jpg"}));
}
