// Writing JPEG files: quality scale, resolution, round trip and the atomic replacement.
#include "platform/Exceptions.h"
#include "platform/files/TextFile.h"
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Graphics.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// A file that can't be opened reads as empty, which luminanceTable turns into an empty table and
// jfifOf into units of -1, so the tests' checks fail instead of indexing past the end.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Big-endian, as JPEG stores its numbers: 01 2C gives 1 << 8 | 44 = 300. Without the uchar casts a
// byte of 0x80 or more could be sign-extended where char is signed.
int u16(const QByteArray& b, qsizetype at) { return uchar(b[at]) << 8 | uchar(b[at + 1]); }

// The 64 values of the luminance quantisation table (table 0) of a JPEG file's bytes.
std::vector<int> luminanceTable(const QByteArray& jpeg) {
  // Walks the segments after the two-byte start marker. A segment's length counts its own two
  // bytes but not the marker, so one at 2 with length 16 is followed by the next at 20.
  for (qsizetype at = 2; at + 4 < jpeg.size();) {
    if (uchar(jpeg[at]) != 0xFF) break;
    const int marker = uchar(jpeg[at + 1]), length = u16(jpeg, at + 2);
    if (marker == 0xDB) {
      // One segment may hold several tables, each an id byte followed by 64 values: 65 bytes at
      // 8-bit precision, 129 at 16-bit.
      for (qsizetype t = at + 4; t < at + 2 + length;) {
        const int precision = uchar(jpeg[t]) >> 4, id = uchar(jpeg[t]) & 15;
        std::vector<int> values;
        for (int i = 0; i < 64; ++i)
          values.push_back(precision ? u16(jpeg, t + 1 + 2 * i) : uchar(jpeg[t + 1 + i]));
        if (id == 0) return values;
        t += 1 + 64 * (precision ? 2 : 1);
      }
    }
    // Compressed data follows the scan header and isn't chained by lengths, so the walk must end
    // here.
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return {};
}

// Units of -1 mean no JFIF header was found; a stored byte gives 0 to 255 and can't be mistaken
// for it.
struct Jfif {
  int units = -1, x = 0, y = 0;
};
Jfif jfifOf(const QByteArray& jpeg) {
  // The explicit length keeps the closing zero byte in the search. From the match, five bytes of
  // identifier and two of version put the units at 7 and the densities at 8 and 10.
  const qsizetype at = jpeg.indexOf(QByteArray("JFIF\0", 5));
  if (at < 0) return {};
  return {uchar(jpeg[at + 7]), u16(jpeg, at + 8), u16(jpeg, at + 10)};
}

// Noise compresses badly, which makes the JPEG large enough to hit the size limits below; the
// fixed seed gives the same picture on every run.
PicturePtr noisePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QRandomGenerator random(42);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xff000000u | random.generate());
  return std::make_shared<Picture>(image);
}

// Hidden entries are listed too, so a leftover temporary file with a dot name is noticed.
QStringList folderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(JpegExport, AQualityBeyondOneToAHundredTakesTheNearerEnd) {
  for (const auto& [percent, quality] : {std::pair{INT32_MIN, 1}, {-7, 1}, {0, 1}, {1, 1}, {3, 3},
                                         {80, 80}, {100, 100}, {101, 100}, {INT32_MAX, 100}}) {
    EXPECT_EQ(JpegQuality(percent), quality) << percent;
  }
  const Picture picture(QuadrantImage(40, 30));
  EXPECT_EQ(EncodeJpeg(picture, -5), EncodeJpeg(picture, 1));
  EXPECT_EQ(EncodeJpeg(picture, 5000), EncodeJpeg(picture, 100));
  // Shows that the quality reaches the encoder; with a constant quality the two equalities above
  // would hold as well.
  EXPECT_NE(EncodeJpeg(picture, 99), EncodeJpeg(picture, 100));
}

TEST(JpegExport, HigherQualityWritesFinerQuantisation) {
  TempDir dir;
  PicturePtr picture = std::make_shared<Picture>(QuadrantImage(64, 48));
  std::vector<int> sums;
  for (int percent : {10, 30, 50, 80, 95, 100}) {
    const QString file = dir.qpath() + QString("/q%1.jpg").arg(percent);
    SaveJpeg(*picture, file, percent);
    const std::vector<int> table = luminanceTable(readAll(file));
    ASSERT_EQ(table.size(), 64u) << percent;
    int sum = 0;
    for (int v : table) sum += v;
    sums.push_back(sum);
    if (percent == 100) {
      EXPECT_EQ(sum, 64);  // every divisor 1
    }
  }
  // Finer quantisation means smaller divisors, so each sum must be strictly below the one before.
  for (size_t i = 1; i < sums.size(); ++i) EXPECT_LT(sums[i], sums[i - 1]);
}

TEST(JpegExport, ResolutionGoesIntoTheJfifHeader) {
  TempDir dir;
  PicturePtr picture = std::make_shared<Picture>(QuadrantImage(40, 30));
  picture->HorizontalResolution = 300;
  picture->VerticalResolution = 150;
  const QString file = dir.qpath() + "/dense.jpg";
  SaveJpeg(*picture, file, 80);
  const Jfif jfif = jfifOf(readAll(file));
  EXPECT_EQ(jfif.units, 1);  // dots per inch
  EXPECT_EQ(jfif.x, 300);
  EXPECT_EQ(jfif.y, 150);
  const ImageInfo info = ReadImageInfo(file);
  EXPECT_EQ(info.horizontalResolution, 300);
  EXPECT_EQ(info.verticalResolution, 150);

  picture->HorizontalResolution = picture->VerticalResolution = 0;  // a preset's empty value
  SaveJpeg(*picture, file, 80);
  // Units of 0 give no absolute density, and the reader then reports its default of 72.
  EXPECT_EQ(jfifOf(readAll(file)).units, 0);
  EXPECT_EQ(ReadImageInfo(file).horizontalResolution, 72);
}

TEST(JpegExport, RoundTripKeepsSizeAndColoursButNotTheMask) {
  TempDir dir;
  PicturePtr picture = std::make_shared<Picture>(QuadrantImage(321, 203));
  picture->Mask()->Graphics().ForeColor = RGB(255, 255, 255);  // fully transparent
  picture->Mask()->Graphics().FillRect(0, 0, 321, 203);
  const QString file = dir.qpath() + "/round.jpg";
  SaveJpeg(*picture, file, 100);
  PicturePtr back = OpenAsPicture(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 321);
  EXPECT_EQ(back->Height(), 203);
  const Quadrants q = QuadrantsOf(back->Image());
  // JPEG loses a little even at quality 100, hence the tolerance.
  EXPECT_TRUE(Near(q.topLeft, kTopLeft, 4));
  EXPECT_TRUE(Near(q.topRight, kTopRight, 4));
  EXPECT_TRUE(Near(q.bottomLeft, kBottomLeft, 4));
  EXPECT_TRUE(Near(q.bottomRight, kBottomRight, 4));
}

TEST(JpegExport, ReplacesAnExistingFileLeavingNoTemporaryBehind) {
  TempDir dir;
  const QString file = dir.qpath() + "/photo.jpg";
  WriteBytes(file, "old content");
  ::umask(022);
  SaveJpeg(*std::make_shared<Picture>(QuadrantImage(50, 50)), file, 50);
  EXPECT_TRUE(readAll(file).startsWith("\xFF\xD8"));
  EXPECT_EQ(folderEntries(dir.qpath()), QStringList{"photo.jpg"});
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  // 0666 without the umask's 022 is 0644. A temporary file made with mkstemp's 0600 and renamed as
  // it is would fail here.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(JpegExport, MissingFolderThrowsNamingTheFile) {
  TempDir dir;
  const QString file = dir.qpath() + "/gone/photo.jpg";
  try {
    SaveJpeg(*NewPicture(10, 10), file, 50);
    FAIL() << "no exception";
  } catch (const IOException& e) {
    EXPECT_EQ(e.path(), file.toStdString());
    EXPECT_FALSE(e.reason().empty());
  }
  EXPECT_FALSE(QFile::exists(file));
}

TEST(JpegExport, FailedWriteKeepsTheExistingFile) {
  // The write fails part way: a file size limit far below the JPEG's size, set in a child
  // process so the test process keeps its own limits.
  TempDir dir;
  const QString file = dir.qpath() + "/keep.jpg";
  WriteBytes(file, "the previous photo");
  PicturePtr big = noisePicture(400, 400);  // far more than 8 KB as JPEG

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which kills the process by default. Once it is
    // ignored, the write fails with an error that SaveJpeg can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      SaveJpeg(*big, file, 100);
    } catch (const IOException& e) {
      // _exit skips destructors, so the child doesn't run TempDir's on the folder the parent still
      // checks. Code 3 means the wrong path, 2 another exception type.
      _exit(e.path() == file.toStdString() ? 0 : 3);
    } catch (...) {
      _exit(2);
    }
    _exit(1);  // no exception: the failure went unnoticed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readAll(file), QByteArray("the previous photo"));
  EXPECT_EQ(folderEntries(dir.qpath()), QStringList{"keep.jpg"});
}

// A disk that fills while the file is written: the reason is the system's, every file that was
// there stays as it was, and no temporary file is left. The JPEG writer and the atomic writer of
// presets alike.
TEST(JpegExport, AFullDiskIsReportedAsSuchAndLeavesNothingBehind) {
  TempDir dir;
  const std::string folder = dir.mkdir("small");
  const QString disk = QString::fromStdString(folder);
  PicturePtr big = noisePicture(600, 600);
  // Separate bits let one return value carry several failures: 5 is a wrong reason and a changed
  // old file.
  enum { kWrongReason = 1, kNoFailure = 2, kOldFileChanged = 4, kLeftBehind = 8 };
  const int code = OnSmallDisk(folder, 64 * 1024, [&] {
    WriteBytes(disk + "/photo.jpg", "the previous photo");
    WriteBytes(disk + "/Preset.plist", "the previous preset");
    int bad = 0;
    auto expectFull = [&](const std::function<void()>& write) {
      try {
        write();
        bad |= kNoFailure;
      } catch (const IOException& e) {
        if (e.reason() != std::strerror(ENOSPC)) bad |= kWrongReason;
      }
    };
    expectFull([&] { SaveJpeg(*big, disk + "/photo.jpg", 100); });
    // No earlier file exists under this name, so the folder listing below must not show it.
    expectFull([&] { SaveJpeg(*big, disk + "/new.jpg", 100); });
    expectFull([&] { WriteFileAtomic(disk + "/Preset.plist", QByteArray(256 * 1024, 'x')); });
    if (readAll(disk + "/photo.jpg") != "the previous photo" ||
        readAll(disk + "/Preset.plist") != "the previous preset")
      bad |= kOldFileChanged;
    QStringList left = folderEntries(disk);
    // The sort is case-sensitive, which puts "Preset.plist" before "photo.jpg" as in the expected
    // list.
    left.sort();
    if (left != QStringList({"Preset.plist", "photo.jpg"})) bad |= kLeftBehind;
    return bad;
  });
  // Checked before the comparison with 0, so a machine that can't mount the disk skips the test
  // instead of failing it.
  if (code == kNoSmallDisk) GTEST_SKIP() << "no file system of its own can be mounted here";
  EXPECT_EQ(code, 0);
}
