// Our reader of the merged image of Photoshop files, through the image reading entry points.
#include "platform/formats/ImageReader.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>

using namespace testsupport;

namespace {

QRgb grey(QRgb c) { return qRgb(qGray(c), qGray(c), qGray(c)); }

}  // namespace

TEST(PsdReader, ReadsEveryDepthModeCompressionAndVersion) {
  TempDir dir;
  const QImage quads = QuadrantImage(60, 40);
  for (int version : {1, 2})
    for (int depth : {8, 16})
      for (PsdMode mode : {PsdMode::Gray, PsdMode::Rgb, PsdMode::Cmyk})
        for (bool rle : {false, true}) {
          const QString name = QString("v%1-%2bit-mode%3-%4.psd")
                                   .arg(version).arg(depth).arg(int(mode)).arg(rle ? "rle" : "raw");
          SCOPED_TRACE(name.toStdString());
          const QString file = dir.qpath() + "/" + name;
          WritePsd(file, quads,
                   {.depth = depth, .mode = mode, .rle = rle, .version = version, .dpi = 150});
          const ImageReadResult r = ReadImage(file);
          ASSERT_TRUE(r.ok()) << r.error.toStdString();
          const Picture& p = *r.picture;
          EXPECT_EQ(p.Width(), 60);
          EXPECT_EQ(p.Height(), 40);
          EXPECT_EQ(p.HorizontalResolution, 150);
          EXPECT_EQ(p.VerticalResolution, 150);
          EXPECT_FALSE(p.HasMask());
          const Quadrants q = QuadrantsOf(p.Image());
          auto expect = [&](QRgb got, QRgb want) {
            EXPECT_TRUE(Near(got, mode == PsdMode::Gray ? grey(want) : want, 2))
                << std::hex << got << " " << want;
          };
          expect(q.topLeft, kTopLeft);
          expect(q.topRight, kTopRight);
          expect(q.bottomLeft, kBottomLeft);
          expect(q.bottomRight, kBottomRight);
        }
}

TEST(PsdReader, MergedTransparencyBecomesTheMask) {
  TempDir dir;
  const QImage argb = HalfTransparentImage(20, 10, qRgb(0, 128, 0), qRgba(0, 128, 0, 0));
  for (PsdMode mode : {PsdMode::Rgb, PsdMode::Cmyk}) {
    SCOPED_TRACE(int(mode));
    const QString file = dir.qpath() + QString("/alpha%1.psd").arg(int(mode));
    WritePsd(file, argb, {.mode = mode, .rle = true, .alpha = true});
    PicturePtr p = OpenAsPicture(file);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->HasMask());
    EXPECT_EQ(p->Mask()->Image().pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(p->Mask()->Image().pixel(15, 5), qRgb(255, 255, 255));
    EXPECT_TRUE(Near(p->Image().pixel(5, 5), qRgb(0, 128, 0), 2));
  }
  // Without the merged-transparency mark an extra channel is a stored selection: no mask.
  const QString plain = dir.qpath() + "/extra.psd";
  WritePsd(plain, argb, {.alpha = false});
  EXPECT_FALSE(OpenAsPicture(plain)->HasMask());
}

TEST(PsdReader, HeaderInfoWithoutDecoding) {
  TempDir dir;
  const QString file = dir.qpath() + "/info.psd";
  WritePsd(file, QuadrantImage(33, 21), {.rle = true, .dpi = 300});
  const ImageInfo info = ReadImageInfo(file);
  ASSERT_TRUE(info.ok()) << info.error.toStdString();
  EXPECT_EQ(info.format, "psd");
  EXPECT_EQ(info.width, 33);
  EXPECT_EQ(info.height, 21);
  EXPECT_EQ(info.horizontalResolution, 300);
  // Resources nothing uses are passed over by their headers: the resolution after a private
  // resource of 60 MB, which is never read.
  WriteSparse(file, PsdWithLargeResource(MakePsd(QuadrantImage(33, 21), {.dpi = 300}), 60 << 20));
  EXPECT_EQ(ReadImageInfo(file).horizontalResolution, 300);
  const ImageReadResult read = ReadImage(file);
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  EXPECT_EQ(read.picture->HorizontalResolution, 300);
  EXPECT_TRUE(Near(QuadrantsOf(read.picture->Image()).bottomRight, kBottomRight, 2));
  // No resolution resource: 72 dpi.
  WritePsd(file, QuadrantImage(33, 21));
  EXPECT_EQ(ReadImageInfo(file).horizontalResolution, 72);
}

TEST(PsdReader, UnsupportedAndDamagedFilesGiveClearErrors) {
  TempDir dir;
  const QImage quads = QuadrantImage(30, 20);
  auto errorOf = [&](const char* name, const QByteArray& bytes) {
    const QString file = dir.qpath() + "/" + name;
    WriteBytes(file, bytes);
    const ImageReadResult r = ReadImage(file);
    EXPECT_FALSE(r.ok()) << name;
    EXPECT_TRUE(r.error.contains(file)) << r.error.toStdString();
    return r.error;
  };
  // Every colour mode but grey, RGB and CMYK, by its name.
  const std::pair<int, const char*> modes[] = {
      {0, "Bitmap"}, {2, "Indexed"}, {7, "Multichannel"}, {8, "Duotone"}, {9, "Lab"}};
  for (const auto& [mode, name] : modes) {
    const QString file = QString("mode%1.psd").arg(mode);
    EXPECT_TRUE(errorOf(qPrintable(file), MakePsd(quads, {.colorModeOverride = mode}))
                    .endsWith(QString("unsupported colour mode %1.").arg(name)));
  }

  QByteArray deep = MakePsd(quads, {});
  deep[22] = 0, deep[23] = 32;  // 32 bits a channel
  EXPECT_TRUE(errorOf("deep.psd", deep).contains("depth"));

  QByteArray zipped = MakePsd(quads, {});
  const int compressionAt = 26 + 4 + 4 + 4;  // header, mode data, resources, layers lengths
  zipped[compressionAt + 1] = 2;
  EXPECT_TRUE(errorOf("zip.psd", zipped).contains("compression"));

  const QByteArray whole = MakePsd(quads, {.rle = true});
  EXPECT_TRUE(errorOf("truncated.psd", whole.left(whole.size() - 40)).contains("truncated"));
  QByteArray badRle = whole;
  badRle[compressionAt + 2] = char(0x7f);  // first row count far too large
  EXPECT_TRUE(errorOf("badrle.psd", badRle).contains("corrupt"));

  // Claimed sizes: beyond the picture limit, and beyond what the format allows.
  QByteArray huge = MakePsd(quads, {});
  huge[16] = huge[20] = char(0x75), huge[17] = huge[21] = char(0x30);  // 30000 x 30000
  EXPECT_TRUE(errorOf("huge.psd", huge).contains("too large"));
  QByteArray invalid = MakePsd(quads, {});
  invalid[16] = char(0x9c), invalid[17] = char(0x40);  // height 40000
  EXPECT_TRUE(errorOf("invalid.psd", invalid).contains("invalid image size"));
  errorOf("stub.psd", QByteArray("8BPS"));
}

// A file saved without "Maximize Compatibility" says in its version info that its image data is a
// stand-in, not the merged image: refused by its header already, before anything is drawn. One
// whose version info says the image data is the merged image, or that has none, is read.
TEST(PsdReader, AFileWithoutItsMergedImageIsRefusedByItsHeader) {
  TempDir dir;
  const QString file = dir.qpath() + "/layers.psd";
  for (int realMergedData : {-1, 1, 0}) {
    SCOPED_TRACE(realMergedData);
    WritePsd(file, QuadrantImage(30, 20), {.rle = true, .dpi = 150, .realMergedData = realMergedData});
    const ImageInfo info = ReadImageInfo(file);
    const ImageReadResult read = ReadImage(file);
    if (realMergedData == 0) {
      EXPECT_FALSE(info.ok());
      EXPECT_EQ(info.reason, "unsupported Photoshop file (it holds no merged image: saved without \"Maximize Compatibility\")");
      EXPECT_FALSE(read.ok());
      EXPECT_EQ(read.reason, info.reason);
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_TRUE(info.ok());
    EXPECT_EQ(read.picture->HorizontalResolution, 150);
    EXPECT_TRUE(Near(QuadrantsOf(read.picture->Image()).bottomRight, kBottomRight, 2));
  }
}

// Photoshop stores a transparent merged image's colours composed over white: a red layer at 80 %
// is stored as (255, 51, 51) with an opacity of 204. It is taken back to its own colour, so that
// the picture shows on white what Photoshop shows (composed a second time, it came out too light);
// where nothing is seen, white.
TEST(PsdReader, ATransparentMergedImageIsTakenBackFromItsCompositionOverWhite) {
  TempDir dir;
  QImage image(30, 10, QImage::Format_ARGB32);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 10; ++y)
      image.setPixel(x, y, x < 10 ? qRgba(255, 0, 0, 204) : x < 20 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 255, 255));
  // Without a version info, with Photoshop's, and as ag-psd writes it: no version info, its marks,
  // and the pixels of no opacity left black.
  const struct {
    int versionInfo;
    bool clearKept;
    std::vector<quint16> marks;
  } writers[] = {{-1, false, {}}, {1, false, {}}, {-1, true, {1026, 1072}}};
  for (const auto& [versionInfo, clearKept, marks] : writers)
    for (int depth : {8, 16})
      for (PsdMode mode : {PsdMode::Rgb, PsdMode::Gray, PsdMode::Cmyk}) {
        SCOPED_TRACE(QString("%1 bits, mode %2, version info %3, clear kept %4")
                         .arg(depth).arg(int(mode)).arg(versionInfo).arg(clearKept).toStdString());
        const QString file = dir.qpath() + QString("/matted-%1-%2.psd").arg(depth).arg(int(mode));
        WritePsd(file, image,
                 {.depth = depth, .mode = mode, .rle = true, .alpha = true, .clearKept = clearKept,
                  .realMergedData = versionInfo, .markResources = marks});
        if (mode == PsdMode::Rgb && depth == 8) {
          const QByteArray bytes = MakePsd(image, {.mode = mode, .alpha = true});
          const qsizetype pixels = bytes.size() - 4 * 300;  // the four planes of 300 samples
          ASSERT_EQ(int(uchar(bytes[pixels])), 255);
          ASSERT_EQ(int(uchar(bytes[pixels + 300])), 51);  // the fixture stores it as Photoshop does
        }
        const PicturePtr p = OpenAsPicture(file);
        ASSERT_TRUE(p && p->HasMask());
        const QRgb red = mode == PsdMode::Gray ? grey(qRgb(255, 0, 0)) : qRgb(255, 0, 0);
        EXPECT_TRUE(Near(p->Image().pixel(5, 5), red, 2)) << std::hex << p->Image().pixel(5, 5);
        EXPECT_TRUE(Near(p->Mask()->Image().pixel(5, 5), qRgb(51, 51, 51), 1));
        EXPECT_EQ(p->Image().pixel(15, 5), qRgb(255, 255, 255));
        const QRgb blue = mode == PsdMode::Gray ? grey(qRgb(0, 0, 255)) : qRgb(0, 0, 255);
        EXPECT_TRUE(Near(p->Image().pixel(25, 5), blue, 2)) << std::hex << p->Image().pixel(25, 5);
      }
}

// Other writers store a transparent merged image's colours as they are: ImageMagick, which
// writes no version info, and writers that name themselves in it. Colours that no composition
// over white gives, darker than white would leave them, are read as they are stored, whatever
// marks the file bears: re-savers (ImageMagick, libvips, Krita) keep those of the file they
// re-save, Photoshop's version info, GIMP's and ag-psd's resources, and store straight colours.
TEST(PsdReader, AMergedImageStoredStraightIsReadAsItIs) {
  TempDir dir;
  const QRgb half = qRgba(40, 120, 200, 128);
  QImage image(30, 10, QImage::Format_ARGB32);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 10; ++y)
      image.setPixel(x, y, x < 10 ? half : x < 20 ? qRgba(90, 60, 30, 0) : qRgba(0, 0, 255, 255));
  const struct {
    int versionInfo;
    QString writer;
    std::vector<quint16> marks;
  } writers[] = {
      {-1, QString(), {}},
      {1, QStringLiteral("psd-tools 1.9.24"), {}},
      {1, QStringLiteral("Adobe Photoshop"), {1006, 1024, 1077}},  // re-saved
      {-1, QString(), {1006, 1024, 1077, 1039}},                   // GIMP's, re-saved
      {-1, QString(), {1026, 1072}},                               // ag-psd's, re-saved
  };
  for (const auto& [versionInfo, writer, marks] : writers)
    for (int depth : {8, 16})
      for (PsdMode mode : {PsdMode::Rgb, PsdMode::Gray, PsdMode::Cmyk}) {
        SCOPED_TRACE(QString("%1, %2 marks, %3 bits, mode %4")
                         .arg(writer).arg(marks.size()).arg(depth).arg(int(mode)).toStdString());
        const QString file = dir.qpath() + QString("/straight-%1-%2.psd").arg(depth).arg(int(mode));
        WritePsd(file, image, {.depth = depth, .mode = mode, .rle = true, .dpi = 72, .alpha = true,
                               .straight = true, .realMergedData = versionInfo, .writer = writer,
                               .markResources = marks});
        const PicturePtr p = OpenAsPicture(file);
        ASSERT_TRUE(p && p->HasMask());
        const QRgb colour = mode == PsdMode::Gray ? grey(half) : qRgb(qRed(half), qGreen(half), qBlue(half));
        EXPECT_TRUE(Near(p->Image().pixel(5, 5), colour, 2)) << std::hex << p->Image().pixel(5, 5);
        EXPECT_TRUE(Near(p->Mask()->Image().pixel(5, 5), qRgb(127, 127, 127), 1));
        EXPECT_EQ(p->Mask()->Image().pixel(15, 5), qRgb(255, 255, 255));
        const QRgb blue = mode == PsdMode::Gray ? grey(qRgb(0, 0, 255)) : qRgb(0, 0, 255);
        EXPECT_TRUE(Near(p->Image().pixel(25, 5), blue, 2)) << std::hex << p->Image().pixel(25, 5);
      }
}

// Light colours at a flat opacity cannot be told by their colours from a composition over white:
// every partly transparent sample lies at or above (1 - a) x 255. The marks its writer leaves say
// how it stored them; where there are none, pixels of no opacity left black (from a canvas, as
// ImageMagick and Krita leave them) say straight, and left white say composed.
TEST(PsdReader, AWritersMarksSayHowItsTransparentMergedImageIsStored) {
  TempDir dir;
  const QRgb light = qRgba(230, 220, 200, 128);
  enum Stored { Straight, OverWhite };
  const struct {
    const char* writer;
    Stored stored;
    QRgb clear;  // the colour its pixels of no opacity keep
    int dpi;
    std::vector<quint16> marks;
    std::vector<QByteArray> blocks;
    QString versionInfo{};  // the writer it names; none where empty
  } writers[] = {
      {"ImageMagick", Straight, qRgba(0, 0, 0, 0), 72, {}, {}},
      {"ImageMagick, clear white", Straight, qRgba(255, 255, 255, 0), 72, {}, {}},
      {"ImageMagick with a profile", Straight, qRgba(255, 255, 255, 0), 72, {1039}, {}},
      {"ImageMagick with IPTC and XMP", Straight, qRgba(255, 255, 255, 0), 72, {1028, 1060}, {}},
      {"Krita", Straight, qRgba(255, 255, 255, 0), 72, {1039}, {"Patt"}},
      {"GIMP", OverWhite, qRgba(0, 0, 0, 0), 72, {1006, 1077, 1024, 1039, 1058, 1060}, {}},
      {"ag-psd", OverWhite, qRgba(0, 0, 0, 0), 0, {1026, 1072}, {}},
      {"ag-psd, a version info naming another", OverWhite, qRgba(0, 0, 0, 0), 0, {1026, 1072}, {}, "MyApp 1.0"},
      {"no marks, clear black", Straight, qRgba(0, 0, 0, 0), 0, {}, {}},
      {"no marks, clear white", OverWhite, qRgba(255, 255, 255, 0), 0, {}, {}},
  };
  for (const auto& w : writers)
    for (int depth : {8, 16})
      for (PsdMode mode : {PsdMode::Rgb, PsdMode::Gray, PsdMode::Cmyk}) {
        SCOPED_TRACE(QString("%1, %2 bits, mode %3").arg(w.writer).arg(depth).arg(int(mode)).toStdString());
        QImage image(30, 10, QImage::Format_ARGB32);
        for (int x = 0; x < 30; ++x)
          for (int y = 0; y < 10; ++y) image.setPixel(x, y, x < 10 ? light : x < 20 ? w.clear : qRgb(0, 0, 255));
        const QString file = dir.qpath() + QString("/light-%1-%2.psd").arg(depth).arg(int(mode));
        WritePsd(file, image,
                 {.depth = depth, .mode = mode, .rle = true, .dpi = w.dpi, .alpha = true,
                  .straight = w.stored == Straight, .clearKept = true,
                  .realMergedData = w.versionInfo.isEmpty() ? -1 : 1, .writer = w.versionInfo,
                  .markResources = w.marks, .emptyBlocks = w.blocks});
        const PicturePtr p = OpenAsPicture(file);
        ASSERT_TRUE(p && p->HasMask());
        const QRgb colour = mode == PsdMode::Gray ? grey(light) : qRgb(qRed(light), qGreen(light), qBlue(light));
        EXPECT_TRUE(Near(p->Image().pixel(5, 5), colour, 3)) << std::hex << p->Image().pixel(5, 5);
        EXPECT_TRUE(Near(p->Mask()->Image().pixel(5, 5), qRgb(127, 127, 127), 1));
        EXPECT_EQ(p->Mask()->Image().pixel(15, 5), qRgb(255, 255, 255));
      }
}

// 16 and 32-bit files keep their layers in a block of their own (Lr16, Lr32) with a layer count of
// 0 before it, and mark the merged image's transparency with a block (Mt16, Mt32; Mtrn at 8 bits),
// as Photoshop and ag-psd write them. Some writers round a block's length up to an even or a
// fourfold count without counting the padding: the next block is found after it.
TEST(PsdReader, AMergedTransparencyMarkedByItsBlockBecomesTheMask) {
  TempDir dir;
  const QImage argb = HalfTransparentImage(20, 10, qRgb(0, 128, 0), qRgba(0, 0, 0, 0));
  const struct {
    int depth;
    int version;
    QByteArray layersBlock;
    QByteArray transparencyBlock;
    int padding;
  } layouts[] = {{8, 1, "", "Mtrn", 0},     {16, 1, "Lr16", "Mt16", 0}, {16, 2, "Lr16", "Mt16", 0},
                 {8, 1, "Lr32", "Mt32", 0}, {16, 1, "Lr16", "Mt16", 1}, {16, 2, "Lr16", "Mt16", 3}};
  for (const auto& l : layouts)
    for (PsdMode mode : {PsdMode::Rgb, PsdMode::Gray}) {
      SCOPED_TRACE(QString("%1 bits, version %2, %3, padded by %4, mode %5")
                       .arg(l.depth).arg(l.version).arg(l.transparencyBlock.constData()).arg(l.padding)
                       .arg(int(mode)).toStdString());
      const QString file = dir.qpath() + "/marked.psd";
      WritePsd(file, argb,
               {.depth = l.depth, .mode = mode, .rle = l.depth == 8, .version = l.version, .alpha = true,
                .clearKept = true, .markResources = {1026, 1072}, .layers = 1, .layersBlock = l.layersBlock,
                .transparencyBlock = l.transparencyBlock, .blockPadding = l.padding});
      const PicturePtr p = OpenAsPicture(file);
      ASSERT_TRUE(p && p->HasMask());
      EXPECT_EQ(p->Mask()->Image().pixel(5, 5), qRgb(0, 0, 0));
      EXPECT_EQ(p->Mask()->Image().pixel(15, 5), qRgb(255, 255, 255));
      const QRgb green = mode == PsdMode::Gray ? grey(qRgb(0, 128, 0)) : qRgb(0, 128, 0);
      EXPECT_TRUE(Near(p->Image().pixel(5, 5), green, 2)) << std::hex << p->Image().pixel(5, 5);
    }
}

// Pictures for layers on the 40 x 20 canvas of the zeros tables: a disc of a colour on clear.
QImage discOn40x20(QRgb colour) {
  QImage disc(40, 20, QImage::Format_ARGB32);
  disc.fill(Qt::transparent);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 20) * (x - 20) + 4 * (y - 10) * (y - 10) < 150) disc.setPixel(x, y, colour);
  return disc;
}

// A group's bounds, as ag-psd and Photoshop write them: a divider below its layers, and the group's
// own record, its blend mode in its section block, above them.
PsdLayer groupDivider() { return {.flags = 0x18, .blocks = {{"lsct", QByteArray("\0\0\0\3", 4)}}}; }
PsdLayer groupRecord() { return {.flags = 0x18, .blocks = {{"lsct", QByteArray("\0\0\0\1" "8BIMpass", 12)}}}; }
// A group's record but in one thing; blocks given come before its section's.
PsdLayer groupRecordBut(PsdLayer but) {
  but.flags |= 0x18;
  if (std::none_of(but.blocks.begin(), but.blocks.end(), [](const auto& b) { return b.first == "lsct"; }))
    but.blocks.push_back(groupRecord().blocks[0]);
  return but;
}

// What a file of layers and a merged image of zeros reads as.
enum class ZerosRead { Black, Clear, LastLit, Refused };

void expectZerosRead(const QString& file, const QImage& merged, ZerosRead outcome) {
  const ImageInfo info = ReadImageInfo(file);
  const ImageReadResult read = ReadImage(file);
  if (outcome == ZerosRead::Refused) {
    EXPECT_EQ(info.reason, "unsupported Photoshop file (its merged image may be a blank stand-in for its layers, which are not composited)");
    EXPECT_EQ(read.reason, info.reason);
    return;
  }
  ASSERT_TRUE(info.ok()) << info.reason.toStdString();
  ASSERT_TRUE(read.ok()) << read.reason.toStdString();
  Picture& p = *read.picture;
  EXPECT_EQ(p.HasMask(), outcome == ZerosRead::Clear);
  if (outcome == ZerosRead::Clear) {
    EXPECT_EQ(p.Mask()->Image().pixel(20, 10), qRgb(255, 255, 255));
    return;
  }
  EXPECT_EQ(p.Image().pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(p.Image().pixel(39, 19), merged.pixel(39, 19));
}

// A merged image whose every sample is zero is a black picture, or a clear one where it is
// transparent, where the file has no layers (its section padded with zeros or not) or bears the
// marks of a writer that always composes one (GIMP, Krita). A version info of any writer vouches
// for nothing: ag-psd writes the one its caller sets or kept (Photoshop's, read from a file
// without its composite), psd-tools names itself in a new document, ImageMagick writes the merged
// image it read. Elsewhere it is read only where its layers are seen to make the same picture: an
// opaque black layer over the canvas (in groups only where each is shown whole and plain) with
// only black above it, or nothing shown at all where the merged image is clear; ImageMagick's
// layers of a grey document keep red, green and blue, each of which is judged, and their blend
// keys byte-reversed. Refused is every other: a writer kept only the layers, whose
// picture may be black art on clear, half black, or nothing, and any whose layers could not be
// looked at, or were coded otherwise than their size asks.
TEST(PsdReader, AMergedImageOfZerosIsAPictureOnlyWhereItIsVouchedForOrItsLayersMakeIt) {
  TempDir dir;
  QImage black(40, 20, QImage::Format_RGB32);
  black.fill(Qt::black);
  QImage clear(40, 20, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  QImage lastLit = black;
  lastLit.setPixel(39, 19, qRgb(0, 0, 1));
  const QImage picture = QuadrantImage(40, 20);
  const QImage blackArt = discOn40x20(qRgb(0, 0, 0)), redArt = discOn40x20(qRgb(210, 30, 30));
  QImage litAtItsEnd(400, 40, QImage::Format_RGB32);  // ten times the canvas, black but its last pixel
  litAtItsEnd.fill(Qt::black);
  litAtItsEnd.setPixel(399, 39, qRgb(255, 255, 255));
  const std::vector<quint16> agPsd{1026, 1072}, gimp{1006, 1024, 1077};
  const PsdLayer blackBelow{.image = black, .opaque = true};
  const PsdLayer blackArtDeflated{.image = blackArt, .compression = 2};
  const PsdLayer solidColourFill{.flags = 0x18, .blocks = {{"SoCo", QByteArray(4, '\0')}}};
  // Black over the canvas, or black art above it, each but in one thing that changes what it shows.
  auto blackBelowBut = [&black](PsdLayer but) {
    but.image = black;
    but.opaque = true;
    return but;
  };
  auto blackArtAboveBut = [&](PsdLayer but) {
    but.image = blackArt;
    return std::vector<PsdLayer>{blackBelow, but};
  };
  // Black over the canvas in a group, the group's record but in one thing.
  auto blackInAGroupBut = [&](const PsdLayer& groupBut) {
    return std::vector<PsdLayer>{groupDivider(), blackBelow, groupRecordBut(groupBut)};
  };
  QImage white(40, 20, QImage::Format_RGB32);
  white.fill(Qt::white);
  // A channel's data as stored, raw: one a canvas's size, and one of zeros.
  const QByteArray rawMask = QByteArray(2, '\0') + QByteArray(40 * 20, '\xff');
  const QByteArray clearPlane = QByteArray(2, '\0') + QByteArray(40 * 20, '\0');
  // An opaque transparency, RLE, its rows of 40 bytes each a run of 255 (D9 FF) but one: the first
  // (0) a run after 100 codes that code nothing, longer than PackBits makes a row of 40; or the
  // second (1) a run of 39.
  auto rleOpaque = [](int damaged) {
    QByteArray lengths, rows;
    for (int y = 0; y < 20; ++y) {
      QByteArray row("\xd9\xff", 2);
      if (y == 0 && damaged == 0) row.prepend(QByteArray(100, '\x80'));
      if (y == 1 && damaged == 1) row = QByteArray("\xda\xff", 2);
      AppendBE(lengths, quint64(row.size()), 2);
      rows += row;
    }
    return QByteArray("\0\1", 2) + lengths + rows;
  };
  // A deflated transparency of no opacity, and a byte more than its rows hold.
  const QByteArray clearPastItsRows =
      QByteArray("\0\2", 2) + qCompress(QByteArray(40 * 20, '\0') + QByteArray(1, '\1')).mid(4);
  // Hidden, deflated (its data's size is not held to its rows until it is decoded), one row taller
  // than a side may be.
  const PsdLayer tallerThanASide{.image = QImage(1, 1, QImage::Format_ARGB32), .compression = 2, .hidden = true,
                                 .rowsBeyondPicture = 300000};
  // The disc's transparency, raw, after a clear one: a reader that takes the first sees nothing.
  QByteArray discAlpha(2, '\0');
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) discAlpha += char(qAlpha(redArt.pixel(x, y)));
  const QByteArray openRanges = QByteArray("\0\0\xff\xff", 4).repeated(2);
  // A block Photoshop signs "8B64" in a PSB, its length in eight bytes whatever its key.
  const QByteArray photoshopsLongBlock = QByteArray("8B64cinf\0\0\0\0\0\0\0\4" "abcd", 20);
  const QByteArray whiteMask = QByteArray(16, '\0') + QByteArray("\xff\0\0\0", 4);  // no rectangle: its colour
  const PsdLayer groupMultiplying{.flags = 0x18, .blocks = {{"lsct", QByteArray("\0\0\0\1" "8BIMmul ", 12)}}};
  // ImageMagick's black or clear picture: a grey document whose layers keep their green and blue
  // channels beside the grey one (here of zeros, or green at full), their blend keys byte-reversed;
  // the canvas covered, a smaller layer above.
  auto imageMagicksLayers = [](const QImage& cover, int depth, QByteArray key = "mron", char green = 0) {
    auto layer = [&](const QImage& image, QPoint at) {
      const qint64 samples = qint64(image.width()) * image.height() * depth / 8;
      const QByteArray plane = QByteArray(2, '\0') + QByteArray(samples, '\0'),
                       greenPlane = QByteArray(2, '\0') + QByteArray(samples, green);
      return PsdLayer{.image = image, .at = at, .opaque = !image.hasAlphaChannel(), .blendMode = key,
                      .moreChannels = {{1, greenPlane}, {2, plane}}};
    };
    return std::vector<PsdLayer>{layer(cover, {}), layer(cover.copy(0, 0, 20, 10), {5, 5})};
  };
  using enum ZerosRead;
  const struct {
    const char* what;
    const QImage& image;
    PsdOptions options;
    ZerosRead outcome;
  } cases[] = {
      {"ag-psd, layers alone: RLE", black, {.rle = true, .markResources = agPsd, .layerImage = picture}, Refused},
      {"ag-psd, layers alone: raw", black, {.markResources = agPsd, .layerImage = picture}, Refused},
      {"ag-psd, layers alone: a layer deflated", black,
       {.rle = true, .markResources = agPsd, .layerImage = picture, .layerCompression = 2}, Refused},
      {"ag-psd, layers alone: grey", black,
       {.mode = PsdMode::Gray, .rle = true, .markResources = agPsd, .layerImage = picture}, Refused},
      {"ag-psd, layers alone: 16 bits, in Lr16", black,
       {.depth = 16, .markResources = agPsd, .layerImage = picture, .layersBlock = "Lr16"}, Refused},
      {"ag-psd, layers alone: PSB", black,
       {.rle = true, .version = 2, .markResources = agPsd, .layerImage = picture}, Refused},
      {"no marks, layers alone", black, {.rle = true, .layerImage = picture}, Refused},
      {"ag-psd, layers alone: black art on clear", black,
       {.rle = true, .markResources = agPsd, .layerImage = blackArt}, Refused},
      {"ag-psd, layers alone: black art on clear, 16 bits deflated in Lr16", black,
       {.depth = 16, .markResources = agPsd, .layerImage = blackArt, .layerCompression = 2, .layersBlock = "Lr16"},
       Refused},
      {"ag-psd, layers alone: black art on clear, PSB", black,
       {.rle = true, .version = 2, .markResources = agPsd, .layerImage = blackArt}, Refused},
      {"ag-psd, layers alone: black art on clear, with another writer's version info", black,
       {.rle = true, .realMergedData = 1, .writer = QStringLiteral("MyApp 1.0"), .markResources = agPsd,
        .layerImage = blackArt},
       Refused},
      {"ag-psd, layers alone: a half-black layer", black,
       {.rle = true, .markResources = agPsd, .layerImage = black, .layerOpacity = 128}, Refused},
      {"ag-psd, layers alone: an empty layer", black, {.rle = true, .markResources = agPsd, .layerStack = {{}}}, Refused},
      {"no marks, the only layer hidden", black, {.rle = true, .layerImage = picture, .layerHidden = true}, Refused},
      {"no marks, the only layer of no opacity", black, {.rle = true, .layerImage = black, .layerOpacity = 0}, Refused},
      {"no marks, the only layer beside the canvas", black,
       {.rle = true, .layerImage = black, .layerAt = {40, 0}}, Refused},
      {"ag-psd, layers alone: a fill layer without pixels", black,
       {.rle = true, .markResources = agPsd, .layerStack = {solidColourFill}}, Refused},
      {"ag-psd, layers alone: a fill layer over black", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, solidColourFill}}, Refused},
      {"ag-psd, layers alone: black in a hidden group", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.hidden = true})}, Refused},
      {"ag-psd, layers alone: black in a group at half opacity", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.opacity = 128})}, Refused},
      {"ag-psd, layers alone: black in a group at half fill", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.blocks = {{"iOpa", "\x80\0\0\0"}}})},
       Refused},
      {"ag-psd, layers alone: black in a group multiplying by its record", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.blendMode = "mul "})}, Refused},
      {"ag-psd, layers alone: black in a group multiplying by its section", black,
       {.rle = true, .markResources = agPsd, .layerStack = {groupDivider(), blackBelow, groupMultiplying}}, Refused},
      {"ag-psd, layers alone: black in a group behind a mask", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.mask = whiteMask})}, Refused},
      {"ag-psd, layers alone: black in a group knocking out", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.blocks = {{"knko", "\x01\0\0\0"}}})},
       Refused},
      {"ag-psd, layers alone: black in a group with effects", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.blocks = {{"lfx2", QByteArray(8, '\0')}}})},
       Refused},
      {"ag-psd, layers alone: black art in a group knocking out", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelow, groupDivider(), {.image = blackArt},
                       groupRecordBut({.blocks = {{"knko", "\x01\0\0\0"}}})}},
       Refused},
      {"ag-psd, layers alone: black art in a group with effects", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelow, groupDivider(), {.image = blackArt},
                       groupRecordBut({.blocks = {{"lfx2", QByteArray(8, '\0')}}})}},
       Refused},
      {"ag-psd, layers alone: black in a group blending only where the layers below are dark", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = blackInAGroupBut({.ranges = QByteArray("\0\0\xff\xff" "\0\0\x80\xff", 8)})},
       Refused},
      {"ag-psd, layers alone: black in a group clipped", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({.clipped = true})}, Refused},
      {"ag-psd, layers alone: a group's record with no divider", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, groupRecord()}}, Refused},
      {"ag-psd, layers alone: a hidden layer whose RLE transparency holds no row lengths", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelow, {.image = black, .hidden = true, .opaque = true,
                                    .moreChannels = {{-1, QByteArray("\0\1", 2)}}}}},
       Refused},
      {"ag-psd, layers alone: black whose RLE transparency has a row longer than PackBits makes", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.moreChannels = {{-1, rleOpaque(0)}}})}},
       Refused},
      {"ag-psd, layers alone: black whose RLE transparency has a row one short", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.moreChannels = {{-1, rleOpaque(1)}}})}},
       Refused},
      {"ag-psd, layers alone: black over black, its deflated transparency a byte past its rows", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelow, blackBelowBut({.moreChannels = {{-1, clearPastItsRows}}})}},
       Refused},
      {"ag-psd, layers alone: black smaller than the canvas", black,
       {.rle = true, .markResources = agPsd, .layerStack = {{.image = black.copy(0, 0, 39, 20), .opaque = true}}}, Refused},
      {"ag-psd, layers alone: black with a mask channel", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.moreChannels = {{-2, rawMask}}})}}, Refused},
      {"ag-psd, layers alone: black with a channel of no known kind", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.moreChannels = {{3, rawMask}}})}}, Refused},
      {"ag-psd, layers alone: red art with two transparencies, over black", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelow, {.image = redArt, .opaque = true, .moreChannels = {{-1, clearPlane}, {-1, discAlpha}}}}},
       Refused},
      {"ag-psd, layers alone: red art with two transparencies", clear,
       {.rle = true, .alpha = true, .clearKept = true, .markResources = agPsd,
        .layerStack = {{.image = redArt, .opaque = true, .moreChannels = {{-1, clearPlane}, {-1, discAlpha}}}}},
       Refused},
      {"ag-psd, layers alone: a hidden layer whose raw data runs past its rows", black,
       {.markResources = agPsd, .layerStack = {blackBelow, {.image = redArt, .hidden = true, .channelTail = QByteArray(1, '\0')}}},
       Refused},
      {"ag-psd, layers alone: black whose RLE data runs past its rows", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.channelTail = QByteArray(1, '\0')})}}, Refused},
      {"ag-psd, layers alone: black deflated, its record a row short", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.compression = 2, .rowsBeyondPicture = -1})}},
       Refused},
      {"ag-psd, layers alone: black deflated with prediction, its record a row short", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.compression = 3, .rowsBeyondPicture = -1})}},
       Refused},
      {"ag-psd, layers alone: an empty layer with data", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, {.channelTail = QByteArray(2, '\0')}}}, Refused},
      {"ag-psd, layers alone: a hidden deflated layer taller than a side may be", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, tallerThanASide}}, Refused},
      {"ag-psd, layers alone: deflated layers past the budget, red on top", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {{.image = black, .compression = 2, .opaque = true}, blackArtDeflated, blackArtDeflated,
                       blackArtDeflated, blackArtDeflated},
        .layerImage = redArt, .layerCompression = 2},
       Refused},
      {"no marks, a large layer lit at its end", black, {.rle = true, .layerImage = litAtItsEnd}, Refused},
      {"ag-psd, layers alone: black clipped to nothing", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.clipped = true})}}, Refused},
      {"ag-psd, layers alone: black at a fill opacity of half", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.blocks = {{"iOpa", "\x80\0\0\0"}}})}},
       Refused},
      {"ag-psd, layers alone: black behind a mask", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.mask = whiteMask})}}, Refused},
      {"ag-psd, layers alone: black blending only where the layers below are dark", black,
       {.rle = true, .markResources = agPsd,
        .layerStack = {blackBelowBut({.ranges = QByteArray("\0\0\xff\xff" "\0\0\x80\xff", 8)})}},
       Refused},
      {"ag-psd, layers alone: black multiplied", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.blendMode = "mul "})}}, Refused},
      {"ag-psd, layers alone: black art dividing black", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackArtAboveBut({.blendMode = "div "})}, Refused},
      {"ag-psd, layers alone: black art knocking out", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackArtAboveBut({.blocks = {{"knko", "\x01\0\0\0"}}})},
       Refused},
      {"ag-psd, layers alone: black art with effects", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackArtAboveBut({.blocks = {{"lfx2", QByteArray(8, '\0')}}})},
       Refused},
      {"ag-psd, layers alone: black art whose pixels say nothing", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackArtAboveBut({.flags = 0x18})}, Refused},
      {"ag-psd, layers alone: black art with extra data that is not blocks", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackArtAboveBut({.extraTail = "\x01\x02\x03\x04"})},
       Refused},
      {"ag-psd, layers alone: black art in a group multiplying", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, groupDivider(), {.image = blackArt}, groupMultiplying}},
       Refused},
      {"ag-psd, layers alone: black art in a group left open", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, groupDivider(), {.image = blackArt}}}, Refused},
      {"ag-psd, layers alone: black art on clear, 16 bits deflated with prediction", black,
       {.depth = 16, .markResources = agPsd, .layerImage = blackArt, .layerCompression = 3, .layersBlock = "Lr16"},
       Refused},
      {"ag-psd, layers alone: clear merged image, black art", clear,
       {.rle = true, .alpha = true, .clearKept = true, .markResources = agPsd, .layerImage = blackArt}, Refused},
      {"ag-psd's black picture", black, {.rle = true, .markResources = agPsd, .layerImage = black}, Black},
      {"ag-psd's black picture, PSB", black, {.rle = true, .version = 2, .markResources = agPsd, .layerImage = black}, Black},
      {"ag-psd's black picture, a layer deflated", black,
       {.rle = true, .markResources = agPsd, .layerImage = black, .layerCompression = 2}, Black},
      {"ag-psd's black picture, 16 bits deflated in Lr16", black,
       {.depth = 16, .markResources = agPsd, .layerImage = black, .layerCompression = 2, .layersBlock = "Lr16"}, Black},
      {"ag-psd's black picture, a background layer", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow}}, Black},
      {"ag-psd's black picture, its blending ranges all open", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelowBut({.ranges = openRanges})}}, Black},
      {"ag-psd's black picture, deflated with prediction", black,
       {.rle = true, .markResources = agPsd, .layerImage = black, .layerCompression = 3}, Black},
      {"ag-psd's black picture, 16 bits deflated with prediction", black,
       {.depth = 16, .markResources = agPsd, .layerImage = black, .layerCompression = 3, .layersBlock = "Lr16"}, Black},
      {"ag-psd's black picture over a hidden red layer", black,
       {.rle = true, .markResources = agPsd, .layerStack = {{.image = redArt, .hidden = true}}, .layerImage = black},
       Black},
      {"ag-psd's black picture, black art over it", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow}, .layerImage = blackArt}, Black},
      {"ag-psd's black picture, its black layer in a group", black,
       {.rle = true, .markResources = agPsd, .layerStack = blackInAGroupBut({})}, Black},
      {"Photoshop's black picture, its black layer in normal groups over white", black,
       {.rle = true, .realMergedData = 1, .markResources = agPsd,
        .layerStack = {{.image = white, .opaque = true}, groupDivider(), groupDivider(), blackBelow,
                       groupRecordBut({.blocks = {{"lsct", QByteArray("\0\0\0\1" "8BIMnorm", 12)}}}),
                       groupRecordBut({.blocks = {{"lsct", QByteArray("\0\0\0\1", 4)}}})}},
       Black},
      {"ag-psd's black picture, black art in a group over it", black,
       {.rle = true, .markResources = agPsd, .layerStack = {blackBelow, groupDivider(), {.image = blackArt}, groupRecord()}},
       Black},
      {"ag-psd's black picture, deflated layers within the budget", black,
       {.rle = true, .markResources = agPsd, .layerStack = {{.image = black, .compression = 2, .opaque = true}},
        .layerImage = blackArt, .layerCompression = 2},
       Black},
      {"ag-psd's clear picture", clear,
       {.rle = true, .alpha = true, .clearKept = true, .markResources = agPsd, .layerImage = clear}, Clear},
      {"ag-psd's clear picture, a hidden red layer", clear,
       {.rle = true, .alpha = true, .clearKept = true, .markResources = agPsd,
        .layerStack = {{.image = redArt, .hidden = true}}},
       Clear},
      {"ImageMagick's conversion of layers alone (-strip)", black, {.rle = true, .dpi = 72, .layerImage = picture},
       Refused},
      {"ImageMagick's conversion of layers alone (-strip), grey", black,
       {.mode = PsdMode::Gray, .rle = true, .dpi = 72, .layerImage = picture}, Refused},
      {"ImageMagick's black picture", black, {.rle = true, .dpi = 72, .layerImage = black}, Black},
      {"no layers, a PSB's block of an eight-byte length (8B64)", black,
       {.rle = true, .version = 2, .moreBlocks = photoshopsLongBlock}, Black},
      {"ag-psd's black picture, PSB, a block of an eight-byte length (8B64)", black,
       {.rle = true, .version = 2, .markResources = agPsd, .layerImage = black, .moreBlocks = photoshopsLongBlock},
       Black},
      {"ImageMagick's clear canvas", clear,
       {.rle = true, .dpi = 72, .alpha = true, .straight = true, .layerImage = clear}, Clear},
      {"GIMP's", black, {.dpi = 72, .markResources = gimp, .layerImage = picture}, Black},
      {"GIMP's without transparency", black, {.dpi = 72, .markResources = {1024, 1039}, .layerImage = picture}, Black},
      {"Krita's", black, {.dpi = 72, .markResources = {1039}, .layerImage = picture, .emptyBlocks = {"Patt"}}, Black},
      {"Photoshop's version info", black, {.rle = true, .realMergedData = 1, .layerImage = picture}, Refused},
      {"another writer's version info", black,
       {.rle = true, .realMergedData = 1, .writer = QStringLiteral("MyApp 1.0"), .layerImage = picture}, Refused},
      {"psd-tools' new document, its layers not composed", black,
       {.rle = true, .realMergedData = 1, .writer = QStringLiteral("psd-tools 1.10.0"), .layerImage = picture},
       Refused},
      {"Photoshop's version info beside resources of GIMP's kind", black,
       {.rle = true, .dpi = 72, .realMergedData = 1, .markResources = {1024, 1039}, .layerImage = picture}, Refused},
      {"another writer's version info beside resources of GIMP's kind", black,
       {.rle = true, .dpi = 72, .realMergedData = 1, .writer = QStringLiteral("MyApp 1.0"),
        .markResources = {1024, 1039}, .layerImage = picture},
       Refused},
      {"Photoshop's black picture", black, {.rle = true, .realMergedData = 1, .layerImage = black}, Black},
      {"Photoshop's clear picture", clear,
       {.rle = true, .alpha = true, .clearKept = true, .realMergedData = 1, .layerImage = clear}, Clear},
      {"ag-psd, layers alone, with another writer's version info", black,
       {.rle = true, .realMergedData = 1, .writer = QStringLiteral("MyApp 1.0"), .markResources = agPsd,
        .layerImage = picture},
       Refused},
      {"ag-psd's black picture, with another writer's version info", black,
       {.rle = true, .realMergedData = 1, .writer = QStringLiteral("MyApp 1.0"), .markResources = agPsd,
        .layerImage = black},
       Black},
      {"ag-psd, layers alone, with the resources of a GIMP file it read", black,
       {.rle = true, .markResources = {1006, 1024, 1077, 1026, 1072}, .layerImage = picture}, Refused},
      {"ag-psd, layers alone, with Photoshop's version info", black,
       {.rle = true, .realMergedData = 1, .markResources = agPsd, .layerImage = picture}, Refused},
      {"ag-psd, layers alone, with Photoshop's version info: black art on clear", black,
       {.rle = true, .realMergedData = 1, .markResources = agPsd, .layerImage = blackArt}, Refused},
      {"layers whose records are left out", black, {.rle = true, .layers = 1}, Refused},
      {"no layers", black, {.rle = true}, Black},
      {"16 bits, no layers", black, {.depth = 16}, Black},
      {"no layers, zeros past the global mask", black, {.rle = true, .moreBlocks = QByteArray(4, '\0')}, Black},
      {"no layers, bytes past the global mask that are no block", black,
       {.rle = true, .moreBlocks = QByteArray("\0\0\0\1", 4)}, Refused},
      {"ImageMagick's black picture: a grey document, its layers RGB, their keys reversed", black,
       {.mode = PsdMode::Gray, .dpi = 72, .layerStack = imageMagicksLayers(black, 8)}, Black},
      {"ImageMagick's black picture: 16 bits", black,
       {.depth = 16, .mode = PsdMode::Gray, .dpi = 72, .layerStack = imageMagicksLayers(black, 16)}, Black},
      {"ImageMagick's clear picture: a grey document, its layers RGB, their keys reversed", clear,
       {.mode = PsdMode::Gray, .dpi = 72, .alpha = true, .straight = true, .layerStack = imageMagicksLayers(clear, 8)},
       Clear},
      {"ImageMagick's clear picture: 16 bits", clear,
       {.depth = 16, .mode = PsdMode::Gray, .dpi = 72, .alpha = true, .straight = true,
        .layerStack = imageMagicksLayers(clear, 16)},
       Clear},
      {"a grey document, its layers RGB, their green full", black,
       {.mode = PsdMode::Gray, .dpi = 72, .layerStack = imageMagicksLayers(black, 8, "mron", '\xff')}, Refused},
      {"a grey document, a layer's green kept without its blue", black,
       {.mode = PsdMode::Gray, .dpi = 72, .layerStack = {blackBelowBut({.moreChannels = {{1, rawMask}}})}}, Refused},
      {"ImageMagick's black picture in RGB, its key reversed", black,
       {.rle = true, .dpi = 72, .layerStack = {blackBelowBut({.blendMode = "mron"})}}, Black},
      {"black multiplied, its key reversed", black,
       {.rle = true, .dpi = 72, .layerStack = {blackBelowBut({.blendMode = " lum"})}}, Refused},
      {"black of a blend key of no mode", black,
       {.rle = true, .dpi = 72, .layerStack = {blackBelowBut({.blendMode = "xxxx"})}}, Refused},
      {"its last sample 1", lastLit, {.rle = true, .markResources = agPsd, .layerImage = picture}, LastLit},
      {"16 bits, its last sample 1", lastLit,
       {.depth = 16, .markResources = agPsd, .layerImage = picture, .layersBlock = "Lr16"}, LastLit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = dir.qpath() + "/zeros.psd";
    WritePsd(file, c.image, c.options);
    expectZerosRead(file, c.image, c.outcome);
  }
}

// ag-psd stores an empty merged image of a CMYK document as the rich black it turns no colour into,
// the same in every pixel (stored ink inverted: 66, 100, 143, 3 at 8 bits), not as zeros. Such a
// merged image is the picture only where the layers make it, beside ag-psd's marks or without them
// (ImageMagick's -strip drops them and keeps the merged image), and as ImageMagick keeps it re-saved
// at the other depth: a layer of that stored colour over the canvas, and above it only that colour
// or nothing. A red disc, a white layer or an empty document are refused, at 8 and 16 bits and in a
// PSB. A merged image of one colour is read as it is where it is another colour (Photoshop's files
// bear the same marks), or in another mode.
TEST(PsdReader, AgPsdsEmptyCmykMergedImageIsAPictureOnlyWhereItsLayersMakeIt) {
  TempDir dir;
  QImage black(40, 20, QImage::Format_RGB32);
  black.fill(Qt::black);
  QImage white(40, 20, QImage::Format_RGB32);
  white.fill(Qt::white);
  const std::vector<int> richBlack{66, 100, 143, 3}, richBlack16{16985, 25710, 36777, 655};
  // As ImageMagick re-saves it at the other depth: 8 bits widened, 16 narrowed.
  const std::vector<int> widened{16962, 25700, 36751, 771}, narrowed{67, 101, 144, 3};
  const std::vector<quint16> agPsd{1026, 1072};
  const PsdLayer cover{.image = black, .storedColour = richBlack};
  const QImage redArt = discOn40x20(qRgb(210, 30, 30)), blackArt = discOn40x20(qRgb(0, 0, 0));
  QImage halfClear(40, 20, QImage::Format_ARGB32);
  halfClear.fill(qRgba(0, 0, 0, 128));
  const struct {
    const char* what;
    PsdOptions options;
    bool read;
    QImage merged = QImage();  // its transparency; none: opaque
  } cases[] = {
      {"a red disc", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd, .storedColour = richBlack,
                      .layerImage = redArt}, false},
      {"a white layer", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd, .storedColour = richBlack,
                         .layerImage = white}, false},
      {"an empty document", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd, .storedColour = richBlack,
                             .layerStack = {{}}}, false},
      {"a red disc, 16 bits", {.depth = 16, .mode = PsdMode::Cmyk, .markResources = agPsd, .storedColour = richBlack16,
                               .layerImage = redArt, .layerCompression = 3, .layersBlock = "Lr16"}, false},
      {"a red disc, PSB", {.mode = PsdMode::Cmyk, .rle = true, .version = 2, .markResources = agPsd,
                           .storedColour = richBlack, .layerImage = redArt}, false},
      {"a layer of another black", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd, .storedColour = richBlack,
                                    .layerStack = {{.image = black, .storedColour = {66, 100, 143, 4}}}}, false},
      {"its black over the canvas", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd,
                                     .storedColour = richBlack, .layerStack = {cover}}, true},
      {"its black over the canvas, 16 bits",
       {.depth = 16, .mode = PsdMode::Cmyk, .markResources = agPsd, .storedColour = richBlack16,
        .layerStack = {{.image = black, .compression = 3, .storedColour = richBlack16}}, .layersBlock = "Lr16"},
       true},
      {"its black art over its black", {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd,
                                        .storedColour = richBlack,
                                        .layerStack = {cover, {.image = blackArt, .storedColour = richBlack}}}, true},
      {"its black over the canvas, the merged image half transparent",
       {.mode = PsdMode::Cmyk, .rle = true, .alpha = true, .straight = true, .markResources = agPsd,
        .storedColour = richBlack, .layerStack = {cover}},
       true, halfClear},
      {"a white page beside the same marks (Photoshop's too), a fill layer",
       {.mode = PsdMode::Cmyk, .rle = true, .markResources = agPsd, .storedColour = {255, 255, 255, 255},
        .layerStack = {{.flags = 0x18, .blocks = {{"SoCo", QByteArray(4, '\0')}}}}},
       true},
      {"a red disc, without ag-psd's marks (ImageMagick's -strip)",
       {.mode = PsdMode::Cmyk, .rle = true, .dpi = 72, .storedColour = richBlack, .layerImage = redArt}, false},
      {"a red disc, re-saved at 16 bits", {.depth = 16, .mode = PsdMode::Cmyk, .dpi = 72, .storedColour = widened,
                                            .layerImage = redArt, .layersBlock = "Lr16"}, false},
      {"a red disc, re-saved at 8 bits", {.mode = PsdMode::Cmyk, .dpi = 72, .storedColour = narrowed,
                                          .layerImage = redArt}, false},
      {"its black over the canvas, re-saved at 16 bits",
       {.depth = 16, .mode = PsdMode::Cmyk, .dpi = 72, .storedColour = widened,
        .layerStack = {{.image = black, .storedColour = widened}}, .layersBlock = "Lr16"},
       true},
      {"its black over the canvas, without ag-psd's marks", {.mode = PsdMode::Cmyk, .rle = true, .dpi = 72,
                                                              .storedColour = richBlack, .layerStack = {cover}}, true},
      {"a red disc, in RGB", {.rle = true, .markResources = agPsd, .storedColour = {66, 100, 143}, .layerImage = redArt},
       true},
  };
  const QString file = dir.qpath() + "/cmyk.psd";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WritePsd(file, c.merged.isNull() ? black : c.merged, c.options);
    const ImageReadResult read = ReadImage(file);
    if (!c.read) {
      EXPECT_EQ(read.reason, "unsupported Photoshop file (its merged image may be a blank stand-in for its layers, which are not composited)");
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    EXPECT_EQ(read.picture->Image().pixel(20, 10), read.picture->Image().pixel(0, 0));  // one colour
  }
}

// Big-endian numbers in a file's bytes, for damaging it where a test means to.
qint64 NumberIn(const QByteArray& b, qint64 at, int n) {
  quint64 v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | uchar(b[at + i]);
  return qint64(v);
}
void PutNumber(QByteArray& b, qint64 at, quint64 value, int n) {
  for (int i = n - 1; i >= 0; --i, value >>= 8) b[at + i] = char(value & 0xff);
}
// Where an 8-bit PSD's layer and mask section begins: after its header, colour mode data and
// image resources.
qint64 SectionAt(const QByteArray& psd) {
  qint64 at = 26;
  at += 4 + NumberIn(psd, at, 4);  // colour mode data
  return at + 4 + NumberIn(psd, at, 4);  // image resources
}

// Damaged layer records beside a merged image of zeros are refused, whatever the layers would
// show: a count or a length beyond the section, edges at their limits, data that its decoder reads
// otherwise than its size asks. Two layers, black over the canvas (with its transparency) and black
// or red art above it, RLE, raw or deflated, each damaged in its count, its top layer's record or
// data, or its cover's data.
TEST(PsdReader, DamagedLayerRecordsBesideAMergedImageOfZerosAreRefused) {
  TempDir dir;
  QImage black(40, 20, QImage::Format_RGB32);
  black.fill(Qt::black);
  auto twoLayers = [&black](const QImage& art, int compression) {
    return MakePsd(black, {.rle = true, .markResources = {1026, 1072}, .layerStack = {{.image = black}},
                           .layerImage = art, .layerCompression = compression});
  };
  // Where the layer count lies, the top layer's record, and each layer's data.
  auto countAt = [](const QByteArray& psd) { return SectionAt(psd) + 8; };  // the section's length, the layer information's
  auto recordEnd = [](const QByteArray& psd, qint64 record) {
    const qint64 channels = NumberIn(psd, record + 16, 2);
    return record + 18 + 6 * channels + 16 + NumberIn(psd, record + 18 + 6 * channels + 12, 4);
  };
  auto topRecordAt = [&](const QByteArray& psd) { return recordEnd(psd, countAt(psd) + 2); };
  auto coverDataAt = [&](const QByteArray& psd) { return recordEnd(psd, topRecordAt(psd)); };
  auto topDataAt = [&](const QByteArray& psd) {
    const qint64 first = countAt(psd) + 2;
    qint64 at = coverDataAt(psd);
    for (qint64 c = 0; c < NumberIn(psd, first + 16, 2); ++c) at += NumberIn(psd, first + 18 + 6 * c + 2, 4);
    return at;
  };
  const auto put = PutNumber;
  const std::vector<int> any{0, 1, 2, 3}, rle{1};
  const struct {
    const char* what;
    std::vector<int> compressions;  // of the top layer, where the damage means something
    std::function<void(QByteArray&)> damage;
  } damages[] = {
      {"a layer count of 0", any, [&](QByteArray& b) { put(b, countAt(b), 0, 2); }},
      {"a layer count of 0x7fff", any, [&](QByteArray& b) { put(b, countAt(b), 0x7fff, 2); }},
      {"a layer count of 0x8001", any, [&](QByteArray& b) { put(b, countAt(b), 0x8001, 2); }},
      {"a layer count of 0xffff", any, [&](QByteArray& b) { put(b, countAt(b), 0xffff, 2); }},
      {"a channel count of 0xffff", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 16, 0xffff, 2); }},
      {"a channel count of 56", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 16, 56, 2); }},
      {"a channel count of 3", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 16, 3, 2); }},
      {"a channel length of 2^32-1", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 20, 0xffffffff, 4); }},
      {"an extra length of 2^32-1", any,
       [&](QByteArray& b) { put(b, topRecordAt(b) + 18 + 6 * 4 + 12, 0xffffffff, 4); }},
      {"a top edge at -2^31", any, [&](QByteArray& b) { put(b, topRecordAt(b), 0x80000000, 4); }},
      {"a left edge at -2^31", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 4, 0x80000000, 4); }},
      {"a bottom edge at -2^31", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 8, 0x80000000, 4); }},
      {"a bottom edge at 2^31-1", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 8, 0x7fffffff, 4); }},
      {"a right edge at 2^31-1", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 12, 0x7fffffff, 4); }},
      {"a bottom edge one less", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 8, 19, 4); }},
      {"a right edge one less", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 12, 39, 4); }},
      {"a compression of 7", any, [&](QByteArray& b) { put(b, topDataAt(b), 7, 2); }},
      {"a channel given twice", any, [&](QByteArray& b) { put(b, topRecordAt(b) + 18 + 6 * 1, 0xffff, 2); }},
      {"row lengths that do not add up to the data", rle,
       [&](QByteArray& b) { put(b, topDataAt(b) + 2, quint64(NumberIn(b, topDataAt(b) + 2, 2) + 1), 2); }},
      {"the cover's transparency in rows that lie but add up", rle, [&](QByteArray& b) {
         const qint64 lengths = coverDataAt(b) + 2;
         put(b, lengths + 2, quint64(NumberIn(b, lengths, 2) + NumberIn(b, lengths + 2, 2)), 2);
         put(b, lengths, 0, 2);
       }},
      {"edges moved together past 2^31", any, [&](QByteArray& b) {
         put(b, topRecordAt(b), 0x7ffffff0, 4);
         put(b, topRecordAt(b) + 8, 0x80000004, 4);
       }},
  };
  const QString file = dir.qpath() + "/damaged.psd";
  for (const int compression : any) {
    WriteBytes(file, twoLayers(discOn40x20(qRgb(0, 0, 0)), compression));
    expectZerosRead(file, black, ZerosRead::Black);  // undamaged, black art over black is black
  }
  for (const QRgb art : {qRgb(0, 0, 0), qRgb(210, 30, 30)})
    for (const auto& d : damages)
      for (const int compression : d.compressions) {
        SCOPED_TRACE(QString("%1, %2 art, its compression %3")
                         .arg(d.what, art == qRgb(0, 0, 0) ? "black" : "red").arg(compression).toStdString());
        const QByteArray sound = twoLayers(discOn40x20(art), compression);
        QByteArray psd = sound;
        d.damage(psd);
        ASSERT_NE(psd, sound);
        WriteBytes(file, psd);
        expectZerosRead(file, black, ZerosRead::Refused);
      }
}

// A layer and mask section whose lengths do not hold together beside a merged image of zeros is
// refused: its layers, wherever they are, cannot be looked at, and a reader that found none would
// read black. Black or red art over a black cover, its layers in the section (8 bits) or in an
// Lr16 block (16 bits), damaged in a length (a global mask that would pass over the Lr16 block
// among them); and a merged image that ends before every channel
// the header counts (which the rows' reader never reads) could be looked at. A few bytes of
// padding where writers leave them still read.
TEST(PsdReader, ALayerSectionThatDoesNotHoldTogetherBesideAMergedImageOfZerosIsRefused) {
  TempDir dir;
  QImage black(40, 20, QImage::Format_RGB32);
  black.fill(Qt::black);
  auto layers = [&black](const QImage& art, int depth) {
    return MakePsd(black, {.depth = depth, .markResources = {1026, 1072}, .layerStack = {{.image = black, .opaque = true}},
                           .layerImage = art, .layersBlock = depth == 16 ? "Lr16" : ""});
  };
  // Puts n zeros at `at` inside the section, its length (and the layer information's, where they
  // fall within it) grown to hold them.
  auto insert = [](QByteArray& b, qint64 at, int n, bool inLayerInfo) {
    const qint64 section = SectionAt(b);
    b.insert(at, QByteArray(n, '\0'));
    PutNumber(b, section, quint64(NumberIn(b, section, 4) + n), 4);
    if (inLayerInfo) PutNumber(b, section + 4, quint64(NumberIn(b, section + 4, 4) + n), 4);
  };
  auto sectionEnd = [](const QByteArray& b) { return SectionAt(b) + 4 + NumberIn(b, SectionAt(b), 4); };
  auto layerInfoEnd = [](const QByteArray& b) { return SectionAt(b) + 8 + NumberIn(b, SectionAt(b) + 4, 4); };
  auto lr16LengthAt = [](const QByteArray& b) { return SectionAt(b) + 4 + 4 + 4 + 8; };  // after the global mask
  enum Outcome { Refused, Black };
  const struct {
    const char* what;
    int depth;
    std::function<void(QByteArray&)> damage;
    Outcome outcome = Refused;
  } damages[] = {
      {"a layer information length of 0", 8, [](QByteArray& b) { PutNumber(b, SectionAt(b) + 4, 0, 4); }},
      {"a global mask length of 1", 8, [&](QByteArray& b) { PutNumber(b, layerInfoEnd(b), 1, 4); }},
      {"a global mask length of 1, before an Lr16 block", 16, [&](QByteArray& b) { PutNumber(b, layerInfoEnd(b), 1, 4); }},
      {"an Lr16 block of length 0", 16, [&](QByteArray& b) { PutNumber(b, lr16LengthAt(b), 0, 4); }},
      {"an Lr16 block of length 2^32-1", 16, [&](QByteArray& b) { PutNumber(b, lr16LengthAt(b), 0xffffffff, 4); }},
      {"the section four bytes past its blocks", 16, [&](QByteArray& b) { insert(b, sectionEnd(b), 4, false); }},
      {"the section three bytes past its blocks", 16, [&](QByteArray& b) { insert(b, sectionEnd(b), 3, false); },
       Black},
      {"the layer information four bytes past its records and data", 8,
       [&](QByteArray& b) { insert(b, layerInfoEnd(b), 4, true); }},
      {"the layer information three bytes past its records and data", 8,
       [&](QByteArray& b) { insert(b, layerInfoEnd(b), 3, true); }, Black},
      {"a global mask holding the Lr16 block", 16,
       [&](QByteArray& b) { PutNumber(b, layerInfoEnd(b), quint64(sectionEnd(b) - layerInfoEnd(b) - 4), 4); }},
      {"four channels in the header for three stored", 8, [](QByteArray& b) { PutNumber(b, 12, 4, 2); }},
      {"the layer information a byte longer than the section, which ends with it", 8, [&](QByteArray& b) {
         b.remove(layerInfoEnd(b), 4);  // the global mask's length
         PutNumber(b, SectionAt(b), quint64(NumberIn(b, SectionAt(b), 4) - 4), 4);
         PutNumber(b, SectionAt(b) + 4, quint64(NumberIn(b, SectionAt(b) + 4, 4) + 1), 4);
       }},
      {"a section of two bytes, too few for its layer information's length", 8, [](QByteArray& b) {
         b.replace(SectionAt(b), 4 + NumberIn(b, SectionAt(b), 4), QByteArray("\0\0\0\2\0\0", 6));
       }},
  };
  const QString file = dir.qpath() + "/damaged.psd";
  for (const QRgb art : {qRgb(0, 0, 0), qRgb(210, 30, 30)})
    for (const auto& d : damages) {
      SCOPED_TRACE(QString("%1, %2 art").arg(d.what, art == qRgb(0, 0, 0) ? "black" : "red").toStdString());
      const QByteArray sound = layers(discOn40x20(art), d.depth);
      WriteBytes(file, sound);
      expectZerosRead(file, black, art == qRgb(0, 0, 0) ? ZerosRead::Black : ZerosRead::Refused);
      QByteArray psd = sound;
      d.damage(psd);
      ASSERT_NE(psd, sound);
      WriteBytes(file, psd);
      expectZerosRead(file, black, d.outcome == Black && art == qRgb(0, 0, 0) ? ZerosRead::Black : ZerosRead::Refused);
    }
}

// PackBits codes n bytes in at most 2n: a writer that codes each pair of equal bytes as a run
// makes rows longer than the bytes they hold, and they are read.
TEST(PsdReader, RowsPackedAtTheLongestPackBitsMakesAreRead) {
  TempDir dir;
  auto grey300 = [](const QByteArray& packed) {
    QByteArray psd("8BPS");
    AppendBE(psd, 1, 2);
    psd += QByteArray(6, '\0');
    for (auto [value, bytes] : {std::pair{1, 2}, {1, 4}, {300, 4}, {8, 2}, {1, 2}, {0, 4}, {0, 4}, {0, 4}, {1, 2}})
      AppendBE(psd, quint64(value), bytes);  // channels, height, width, depth, grey; no mode data,
                                             // resources, layers; RLE
    AppendBE(psd, quint64(packed.size()), 2);
    return psd + packed;
  };
  // A literal of one 0, then a run of two 1s, a hundred times: 300 bytes in 400.
  const QByteArray pairs = QByteArray("\x00\x00\xff\x01", 4).repeated(100);
  const QString file = dir.qpath() + "/pairs.psd";
  WriteBytes(file, grey300(pairs));
  const ImageReadResult read = ReadImage(file);
  ASSERT_TRUE(read.ok()) << read.reason.toStdString();
  for (int x = 0; x < 300; ++x) ASSERT_EQ(qRed(read.picture->Image().pixel(x, 0)), x % 3 ? 1 : 0) << x;
  // Longer than any coding of its bytes: corrupt.
  WriteBytes(file, grey300(QByteArray(300, '\x80') + QByteArray("\x00\x00\xff\x01", 4).repeated(100)));
  EXPECT_TRUE(ReadImage(file).reason.contains("corrupt")) << ReadImage(file).reason.toStdString();
}
