// Writes the seed inputs of every fuzz target: `fuzz_seeds FOLDER` fills FOLDER/NAME/ for each
// target with files the program itself writes (presets, JPEGs), files made the way other
// programs make them (PSD, TIFF, EXIF), and the crafted inputs of the regression tests.
#include "platform/formats/jpeg/JpegExport.h"
#include "platform/process/InstanceMessage.h"
#include "settings/PresetKeys.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "support/ColourFixtures.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

using namespace testsupport;

namespace {

// The absolute output folder. main sets it before it calls the seed functions, which build their
// output paths on it.
QString root;

// Writes one input as root/target/name, making the target's folder when it is not there yet. A
// name may be used once in a target: the path is all that tells two seeds apart.
void seed(const char* target, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(root + "/" + target);
  WriteBytes(root + "/" + target + "/" + name, bytes);
}

// Reads back what a helper wrote to disk. A file that cannot be opened gives the same empty array
// as an empty file.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pairs of the factory preset, the first `count` of them in slot order: an old preset.
QByteArray factoryPlist(int count) {
  const PresetSlots factory = FactorySlots();
  std::vector<PlistPair> pairs;
  // Keys and factory values share their slot order, so one index pairs them. Nothing here bounds
  // count: it must not exceed the number of slots.
  for (size_t slot = 0; slot < size_t(count); ++slot) pairs.push_back({PresetKeys()[slot].key, factory[slot]});
  return PropertyListText(pairs).toUtf8();
}

// Status files as the program writes them (with and without the preset's name), an older one
// of three pairs, one too short to read, hand-made ones at the edges of the numbers, and one of
// long texts.
void statusSeeds() {
  const QString scratch = root + "/.scratch";
  QDir().mkpath(scratch);
  // Set before the first status file is written, so that it goes into the scratch folder and not
  // among the user's own preferences. The variable stays set for the rest of the run.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch));
  FirstStatus("2", "340", "170", "Web");
  seed("status", "written.plist", fileBytes(StatusFile().AbsolutePath()));
  // This status goes to the same StatusFile as the one before, whose bytes therefore had to be
  // taken first.
  FirstStatus("0", "340.5", "170");
  seed("status", "first-run.plist", fileBytes(StatusFile().AbsolutePath()));
  const PlistPair shortDict[] = {{u"PresetStatus", "1"}, {u"WinPosLeft", "10"}};
  seed("status", "short.plist", PropertyListText(shortDict).toUtf8());
  // -2147483649 is one below the smallest 32-bit integer and 2147483647 is the largest; 1e308 is
  // still a finite double but far outside any integer type.
  const PlistPair edges[] = {{u"PresetStatus", "-2147483649"}, {u"WinPosLeft", "1e308"},
                             {u"WinPosTop", "2147483647"}, {u"PresetName", "Default Set"}};
  seed("status", "edges.plist", PropertyListText(edges).toUtf8());
  // Forms an XML editor or a person may leave: U+10000, the first character that takes two UTF-16
  // units in a QString, a number inside CDATA, an empty element in place of a number, and a
  // negative position.
  seed("status", "by-hand.plist",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PresetName</key><string>&#x10000;</string>"
       "<key>PresetStatus</key><string><![CDATA[3]]></string><key>WinPosLeft</key><string/>"
       "<key>WinPosTop</key><string>-44</string></dict></plist>");
  seed("status", "long-texts.plist", StatusWithLongTexts(10000));
  // The later functions use the same folder name, so removing it here lets the next one start
  // empty and keeps it from lying among the targets' folders.
  QDir(scratch).removeRecursively();
}

void presetSeeds() {
  const QString scratch = root + "/.scratch";
  QDir().mkpath(scratch);
  WriteFactoryPreset(GetFolderItem(scratch + "/Factory.plist"));
  seed("preset", "factory.plist", fileBytes(scratch + "/Factory.plist"));
  seed("preset", "old.plist", factoryPlist(30));
  // Well-formed, but with a status file's keys: the preset target also gets a property list of the
  // wrong kind.
  const PlistPair status[] = {{u"PresetStatus", "2"}, {u"WinPosLeft", "100"}, {u"WinPosTop", "170"}};
  seed("preset", "status.plist", PropertyListText(status).toUtf8());
  // The prefix mixes a named, a decimal and a hexadecimal reference with CDATA and reads as five
  // characters: less-than, é, A, carriage return, ampersand. The return is written as a reference
  // because an XML parser turns a bare one into a line feed.
  seed("preset", "references.plist",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><!-- by hand --><key>NamePrefix</key>"
       "<string>&lt;&#233;&#x41;&#13;<![CDATA[&]]></string><key>Width</key><string/></dict></plist>");
  seed("preset", "entities.plist", EntityExpansionPlist(8, 4));
  QDir(scratch).removeRecursively();
}

// Seeds three targets, jpeg, psd and tags, mostly from one small picture. Helpers that write to a
// path go through the scratch folder and fileBytes; those that return bytes go straight to seed.
void imageSeeds() {
  const QImage small = QuadrantImage(24, 16);
  const QString scratch = root + "/.scratch";
  QDir().mkpath(scratch);
  struct Jpeg {
    const char* name;
    JpegOptions options;
  };
  // Each entry names only the options that differ from the defaults of JpegOptions, so a changed
  // default changes these seeds too.
  for (const Jpeg& j : {Jpeg{"rgb.jpg", {.quality = 80, .dpi = 300}}, Jpeg{"grey.jpg", {.color = JpegColor::Gray}},
                        Jpeg{"cmyk.jpg", {.dpi = 150, .color = JpegColor::Cmyk}},
                        Jpeg{"turned.jpg", {.orientation = 6, .exifLittleEndian = true}}}) {
    WriteJpeg(scratch + "/" + j.name, small, j.options);
    seed("jpeg", j.name, fileBytes(scratch + "/" + j.name));
  }
  // This one goes through the program's own JPEG writer, where the four above come from the test
  // fixtures.
  Picture picture(small);
  SaveJpeg(picture, scratch + "/ours.jpg", 88);
  seed("jpeg", "ours.jpg", fileBytes(scratch + "/ours.jpg"));
  seed("jpeg", "scans.jpg", ProgressiveScanBomb(64, 48, 40));
  seed("jpeg", "refining.jpg", ProgressiveScanBomb(64, 48, 40, ScanKind::Refining));
  seed("jpeg", "flat.jpg", FlatJpeg(64, 48));
  seed("jpeg", "app1-flood.jpg", QByteArray("\xFF\xD8", 2) + QByteArray("\xFF\xE1\x00\x08Exif\0\0", 10).repeated(50) +
                                      FlatJpeg(64, 48).mid(2));
  seed("jpeg", "progressive.jpg", ProgressiveHeaderOnly(64, 48, 3));
  seed("jpeg", "lossless.jpg", LosslessJpeg(64, 48));

  struct Psd {
    const char* name;
    PsdOptions options;
  };
  for (const Psd& p : {Psd{"rgb.psd", {.dpi = 72}}, Psd{"grey16.psd", {.depth = 16, .mode = PsdMode::Gray}},
                       Psd{"cmyk-rle.psd", {.mode = PsdMode::Cmyk, .rle = true}},
                       Psd{"alpha.psb", {.rle = true, .version = 2, .alpha = true}},
                       Psd{"merged.psd", {.rle = true, .realMergedData = 1}},
                       Psd{"marked16.psb", {.depth = 16, .version = 2, .alpha = true, .markResources = {1026, 1072},
                                            .layers = 1, .layersBlock = "Lr16", .transparencyBlock = "Mt16"}},
                       Psd{"krita.psd", {.rle = true, .dpi = 72, .alpha = true, .straight = true,
                                         .markResources = {1039}, .emptyBlocks = {"Patt"}}}})
    seed("psd", p.name, MakePsd(small, p.options));
  // QImage leaves the pixels of a new picture uninitialised, so it is filled before use; otherwise
  // the seeds would differ from run to run and not be the zeros that the names promise.
  QImage black(24, 16, QImage::Format_RGB32);
  black.fill(Qt::black);
  seed("psd", "zeros.psd", MakePsd(black, {.rle = true, .layers = 1}));
  // Merged images of zeros beside a layer's record and data: RLE, deflated, and in a PSB's Lr16.
  seed("psd", "layers-rle.psd", MakePsd(black, {.rle = true, .markResources = {1026, 1072}, .layerImage = small}));
  seed("psd", "layers-zip.psd", MakePsd(black, {.rle = true, .layerImage = small, .layerCompression = 2}));
  // Black over the canvas, black art in a group above it: the layers make the picture of zeros.
  const PsdLayer divider{.flags = 0x18, .blocks = {{"lsct", QByteArray("\0\0\0\3", 4)}}};
  const PsdLayer group{.flags = 0x18, .blocks = {{"lsct", QByteArray("\0\0\0\1" "8BIMpass", 12)}, {"iOpa", "\xff\0\0\0"}}};
  // The stack runs from the bottom up, as a PSD stores its layers: the black canvas, the divider
  // that marks the group's lower end, the layer inside, and the group's own record last. Another
  // order would put the layer outside the group.
  seed("psd", "layers-group.psd",
       MakePsd(black, {.rle = true, .markResources = {1026, 1072},
                       .layerStack = {{.image = black, .opaque = true}, divider, {.image = small}, group}}));
  seed("psd", "layers16.psb",
       MakePsd(black, {.depth = 16, .version = 2, .layerImage = small, .layersBlock = "Lr16", .blockPadding = 2}));
  seed("psd", "counts.psb", PsbCountsMissing());
  seed("psd", "pixels.psd", PsdPixelsMissing(16384, 16384));
  seed("psd", "layers.psb", PsbHugeLayerSection());
  seed("psd", "banded.psd", BandedRlePsd(300, 20));

  // The ten bytes dropped are the segment's marker (2), its length (2) and the Exif identifier
  // (6), so the seed begins at the TIFF header inside.
  seed("tags", "exif-be", ExifOrientationSegment(8).mid(10));
  seed("tags", "exif-le", ExifOrientationSegment(3, true).mid(10));
  WriteTiff(scratch + "/image.tif", small, 240);
  // A TIFF file begins with that same header, so it goes in whole, with nothing cut off.
  seed("tags", "tiff", fileBytes(scratch + "/image.tif"));
  QDir(scratch).removeRecursively();
}

// PNG and TIFF files of every kind the readers take, crafted ones, and colour profiles right and
// degenerate.
void rowImageSeeds() {
  const QImage small = RampImage(24, 16, true);
  const QString scratch = root + "/.scratch";
  QDir().mkpath(scratch);
  const std::pair<const char*, PngOptions> pngs[] = {
      {"rgb.png", {.dpi = 300}}, {"rgba16.png", {.colour = PngColour::Rgba, .depth = 16}},
      {"grey2.png", {.colour = PngColour::Grey, .depth = 2}},
      {"palette.png", {.colour = PngColour::Palette, .depth = 4, .transparentColour = true}},
      {"interlaced.png", {.colour = PngColour::GreyAlpha, .interlaced = true}},
      {"turned.png", {.orientation = 6, .gamma = 1.0}}, {"adobe.png", {.iccProfile = AdobeRgbProfile()}}};
  for (const auto& [name, options] : pngs) {
    WritePngFile(scratch + "/" + name, small, options);
    seed("png", name, fileBytes(scratch + "/" + name));
  }
  seed("png", "flat.png", FlatPng(64, 48, 6, 8, QByteArray(4, '\x40')));
  // 40000 by 40000 is 1.6 billion pixels, about 6.4 GB at four bytes each, against the 16 MiB
  // budget that the PNG and TIFF targets share.
  seed("png", "huge.png", PngHeaderOnly(40000, 40000));
  using C = TiffCompression;
  // The sizes are chosen against a picture of 24 by 16. Strips of 5 rows leave a last strip of one
  // row (5, 5, 5, 1), and so do strips of 3; strips of 4 come out even. Tiles of side 16 need two
  // across, 32 columns for 24, so the second is half padding.
  const std::pair<const char*, TiffOptions> tiffs[] = {
      {"lzw.tif", {.compression = C::Lzw, .dpi = 150}}, {"jpeg.tif", {.compression = C::Jpeg}},
      {"packbits16.tif", {.compression = C::PackBits, .bits = 16, .alpha = true}},
      {"tiled.tif", {.compression = C::Deflate, .alpha = true, .associated = true, .tiled = true}},
      {"grey1.tif", {.colour = TiffColour::Grey, .bits = 1, .whiteIsZero = true}},
      {"palette.tif", {.colour = TiffColour::Palette, .orientation = 8}},
      {"planes.tif", {.separatePlanes = true, .iccProfile = AdobeRgbProfile()}},
      {"cmyk.tif", {.colour = TiffColour::Cmyk, .rowsPerStrip = 5}},
      {"cmyk-printer.tif", {.colour = TiffColour::Cmyk, .alpha = true, .rowsPerStrip = 5, .iccProfile = PrinterCmykProfile()}},
      {"grey16-profile.tif", {.colour = TiffColour::Grey, .bits = 16, .iccProfile = GreyProfile(1.0)}},
      {"deflate.tif", {.compression = C::Deflate, .rowsPerStrip = 3}},
      {"deflate16.tif", {.compression = C::Deflate, .bits = 16, .alpha = true, .rowsPerStrip = 4, .bigEndian = true}},
      {"cmyk16-planes.tif", {.compression = C::Lzw, .colour = TiffColour::Cmyk, .bits = 16, .separatePlanes = true, .rowsPerStrip = 5}},
      {"rgb4.tif", {.bits = 4, .alpha = true}},
      {"grey10-planes.tif", {.colour = TiffColour::Grey, .bits = 10, .alpha = true, .separatePlanes = true, .rowsPerStrip = 3}},
      {"cmyk2-tiled.tif", {.colour = TiffColour::Cmyk, .bits = 2, .tiled = true, .tileSide = 16}},
      {"rgb16-planes-tiled.tif", {.compression = C::Deflate, .bits = 16, .tiled = true, .separatePlanes = true, .signedSamples = true}},
      {"grey1-jbig.tif", {.compression = C::Jbig, .colour = TiffColour::Grey, .bits = 1}},
      {"fax-g3-2d-tiled.tif",
       {.compression = C::Fax3, .colour = TiffColour::Grey, .bits = 1, .tiled = true, .tileSide = 16, .twoDimensional = true}},
      {"fax-g4.tif", {.compression = C::Fax4, .colour = TiffColour::Grey, .bits = 1, .whiteIsZero = true, .rowsPerStrip = 4}}};
  for (const auto& [name, options] : tiffs) {
    WriteTiffFile(scratch + "/" + name, small, options);
    seed("tiff", name, fileBytes(scratch + "/" + name));
  }
  seed("tiff", "beyond.tif", TiffBeyondItsEnd(64, 64));
  // Uncompressed strips of sizes that differ, which libtiff 4.5 replaces with its guess.
  seed("tiff", "own-sizes.tif", BlocksTiff({8, 7, 8, 3, 1, 2, false, 2}, {QByteArray(48, 'a'), QByteArray(50, 'b'),
                                                                           QByteArray(48, 'c'), QByteArray(24, 'd')}));
  // Uncompressed strips whose counts are their offsets, as some writers put them.
  TiffBlocksLayout atOffsets{8, 7, 8, 3, 1, 2, false, 2};
  atOffsets.countsAreOffsets = true;
  // Eight pixels of three bytes make a row of 24, so a strip of two rows holds 48 bytes and the
  // seventh row alone fills the last one with 24. The data has the right lengths; only the counts
  // that describe it are off.
  seed("tiff", "counts-at-offsets.tif", BlocksTiff(atOffsets, {QByteArray(48, 'a'), QByteArray(48, 'b'),
                                                               QByteArray(48, 'c'), QByteArray(24, 'd')}));
  // CIE L*a*b*, contiguous and in planes.
  seed("tiff", "lab.tif", BlocksTiff({8, 4, 8, 3, 1, 8, false, 4}, {QByteArray(96, '\x40')}));
  // The same 8 by 4 pixels: 96 bytes in one strip when interleaved, 32 in each channel's own strip
  // here. The last two channels are signed in this colour space, so 0x10 is 16 and 0xf0 is -16.
  seed("tiff", "lab-planes.tif",
       BlocksTiff({8, 4, 8, 3, 1, 8, true, 4}, {QByteArray(32, '\x60'), QByteArray(32, '\x10'), QByteArray(32, '\xf0')}));
  // The TIFF's width and height repeat those of the JPEG inside, 64 by 48, so the two agree and
  // the reader gets as far as the scans.
  seed("tiff", "refining.tif", JpegInTiff(64, 48, ProgressiveScanBomb(64, 48, 40, ScanKind::Refining)));
  seed("tiff", "jpeg-strip.tif", JpegInTiff(64, 48, FlatJpeg(64, 48)));
  seed("icc", "adobe.icc", AdobeRgbProfile());
  seed("icc", "srgb.icc", QColorSpace(QColorSpace::SRgb).iccProfile());
  seed("icc", "gamma.icc", RgbProfileWithCurves(CurvGamma(1.8)));
  // Four points spread evenly over the input: a third of the way in gives 9000 of 65535, about
  // 0.14, and two thirds gives 30000, about 0.46.
  seed("icc", "points.icc", RgbProfileWithCurves(CurvPoints({0, 9000, 30000, 65535})));
  // Any positive value to the power of 0 is 1, so the curve is flat and has no inverse.
  seed("icc", "gamma0.icc", RgbProfileWithCurves(CurvGamma(0)));
  // The five parameters are the exponent, the slope and offset under it, the slope of the straight
  // part and the point where the two parts meet. With all of them zero, exponent and base are both
  // 0 for every input.
  seed("icc", "zeros.icc", RgbProfileWithCurves(ParaCurve(3, {0, 0, 0, 0, 0})));
  // From 0.5 upwards the curve is (30000x + 30000) to the power of 30000: at x = 1 that is 60000
  // to the 30000th, which overflows even a double to infinity.
  seed("icc", "huge.icc", RgbProfileWithCurves(ParaCurve(3, {30000, 30000, 30000, 30000, 0.5})));
  seed("icc", "prophoto.icc", ProPhotoProfile());
  seed("icc", "printer-cmyk.icc", PrinterCmykProfile());
  seed("icc", "grey.icc", GreyProfile(2.2));
  seed("icc", "table-claims.icc", CmykProfileClaimingTable(60));
  QDir(scratch).removeRecursively();
}

// JPEGs of each kind whose rows the streamed decode converts as they come: profiles of a wide RGB,
// of grey and of CMYK ink, CMYK with Adobe's marker and without, baseline and progressive, with
// restart markers, turned by EXIF. After each picture's end, where its decoder never reads, six
// bytes, as many as the target takes its choices from, other for each file.
void streamedJpegSeeds() {
  // The files are built in memory and gathered in one list first, because each one's place in the
  // list decides the bytes added to it.
  const QImage small = QuadrantImage(32, 24);
  const QByteArray wide = ProPhotoProfile();
  using C = JpegColor;
  const std::pair<const char*, JpegOptions> jpegs[] = {
      {"rgb.jpg", {}},
      {"prophoto.jpg", {.iccProfile = wide}},
      {"prophoto-progressive-turned.jpg", {.orientation = 6, .iccProfile = wide, .progressive = true}},
      {"grey-profile.jpg", {.color = C::Gray, .iccProfile = GreyProfile(1.8)}},
      {"grey-progressive-mirrored.jpg", {.orientation = 2, .color = C::Gray, .progressive = true}},
      {"cmyk-profile.jpg", {.color = C::Cmyk, .iccProfile = PostScriptCmykProfile()}},
      {"cmyk-no-marker.jpg", {.color = C::Cmyk, .adobeMarker = false}},
      {"cmyk-progressive-transposed.jpg", {.orientation = 5, .color = C::Cmyk, .progressive = true}},
      {"restarts.jpg", {.restartInterval = 1}},
      {"restarts-progressive-turned.jpg", {.orientation = 8, .progressive = true, .restartInterval = 2}}};
  std::vector<std::pair<const char*, QByteArray>> files;
  for (const auto& [name, options] : jpegs) files.push_back({name, MakeJpeg(small, options)});
  files.push_back({"flat-prophoto.jpg", FlatJpeg(64, 48, 3, wide)});
  files.push_back({"refining.jpg", ProgressiveScanBomb(64, 48, 40, ScanKind::Refining)});
  for (size_t i = 0; i < files.size(); ++i) {
    QByteArray choices;
    // File 0 gets 0, 11, 22, 33, 44, 55 and file 1 starts at 37. The conversion to char keeps the
    // low eight bits, so file 11 starts at 407 - 256 = 151; as 37 is odd, the first byte does not
    // repeat within 256 files.
    for (size_t j = 0; j < 6; ++j) choices.append(char(i * 37 + j * 11));
    seed("jpeg_streamed", files[i].first, files[i].second + choices);
  }
}

void channelSeeds() {
  // Fixed numbers rather than this process's own, so that each run writes the same seeds.
  const Launch launch{317967, 54125, 3179670000001};
  // An encoding without paths still has the whole head, so its first bytes serve for every message
  // below.
  const QByteArray head = instancemessage::Encode({}, launch).left(instancemessage::kStartHeadBytes);
  // What follows the head: a four-byte count, high byte first, then the paths. The two-message
  // seed drops the count of its first part with mid(4) and puts 0x80000001 there: one path, with
  // the top bit saying that another message follows.
  const auto paths = [&](const QStringList& list) { return instancemessage::Encode(list, launch).mid(head.size()); };
  seed("channel", "none", instancemessage::Encode({}, launch));
  // The byte in front is the fuzz target's choice, not part of the message: 7 makes it feed pieces
  // of 1 + 7 = 8 bytes and read answers as to 64 * 7 = 448 paths.
  seed("channel", "two", QByteArray(1, '\x07') + head + paths({"/photos/a.jpg", QString::fromUtf8("/fotos/ä ö")}));
  seed("channel", "empty-path", QByteArray(1, '\x01') + head + paths({""}));
  // The top bit announces another message and the other 31 claim 2147483647 paths, yet no path
  // follows: a reader must not reserve memory on the count's word.
  seed("channel", "count-bomb", QByteArray(1, '\x03') + head + QByteArray("\xFF\xFF\xFF\xFF", 4));
  // Without the head, the count stands where the head is expected.
  seed("channel", "form-before", QByteArray(1, '\x01') + paths({"/photos/a.jpg"}));
  // The same paths in two messages, the first saying that another follows.
  seed("channel", "two-messages",
       QByteArray(1, '\x05') + head + QByteArray("\x80\0\0\1", 4) + paths({"/photos/a.jpg"}).mid(4) +
           paths({QString::fromUtf8("/fotos/ä ö")}));
  seed("channel", "answer-taken", QByteArray(1, '\x01') + instancemessage::EncodeAnswer(instancemessage::Answer::Taken()));
  seed("channel", "answer-not-taken",
       QByteArray(1, '\x02') + instancemessage::EncodeAnswer(instancemessage::Answer::NotTaken("it is quitting")));
  // The leading 3 stands for 192 paths sent, so the refused places 0, 2 and 5 lie within them. Two
  // of the refusals share one reason.
  seed("channel", "answer-some-refused",
       QByteArray(1, '\x03') + instancemessage::EncodeAnswer(instancemessage::Answer::Taken(
                                   {{0, "it does not exist"}, {2, "Permission denied"}, {5, "it does not exist"}})));
  // More reasons than an answer carries: the last of those it does carry stands for the rest.
  QList<instancemessage::Refusal> manyReasons;
  // Each text is different, so there are two reasons more than the limit even if equal ones are
  // counted once.
  for (uint32_t i = 0; i < instancemessage::kMaxReasons + 2; ++i) manyReasons.append({i, QString::number(i)});
  // The leading 5 allows 320 paths; the highest place named, kMaxReasons + 1, has to stay below
  // that for the answer to be read.
  seed("channel", "answer-many-reasons",
       QByteArray(1, '\x05') + instancemessage::EncodeAnswer(instancemessage::Answer::Taken(manyReasons)));
  // Replies as a start reads them: an answer that took the paths, and the word that its own word
  // comes too late.
  seed("channel", "reply-too-late",
       QByteArray(1, '\x01') + instancemessage::FrameAnswer(instancemessage::Answer::Taken()) + instancemessage::kTooLate);
  // An answer that refuses some paths still counts as taking the rest, and only after a taking may
  // the closing byte come.
  seed("channel", "reply-some-refused-too-late",
       QByteArray(1, '\x03') +
           instancemessage::FrameAnswer(instancemessage::Answer::Taken({{1, "it does not exist"}})) +
           instancemessage::kTooLate);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  // Made absolute because the XDG rules have a relative XDG_CONFIG_HOME ignored, and statusSeeds
  // builds that variable on this path.
  root = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
  statusSeeds();
  presetSeeds();
  imageSeeds();
  channelSeeds();
  rowImageSeeds();
  streamedJpegSeeds();
  return 0;
}
