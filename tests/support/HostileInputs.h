#pragma once
// Small crafted files that once cost minutes or gigabytes: each declares far more than it holds.
// Made by code, for the regression tests and as seeds of the fuzz targets.
#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

// A progressive greyscale JPEG of width x height: a DC scan, then `acScans` AC scans of the whole
// band, each ending every block's band at once: a few bytes a scan, every block walked. First
// passes only, or mostly refinements (a valid succession of bits, begun again after bit 0), each
// of which walks every coefficient of every block.
enum class ScanKind { FirstPasses, Refining };
QByteArray ProgressiveScanBomb(int width, int height, int acScans, ScanKind kind = ScanKind::FirstPasses);
// A baseline JPEG of width x height pixels of one colour, 2 bits a block: a photo's size in a few
// hundred kilobytes. One component is grey, three YCbCr, four CMYK (no Adobe marker, as GDAL writes
// it); with a colour profile, in one APP2 segment.
QByteArray FlatJpeg(int width, int height, int components = 1, const QByteArray& iccProfile = {});
// A lossless JPEG (SOF3, the process of `ffmpeg -c:v ljpeg` and of DICOM's lossless files): width x
// height grey samples of 128, each coded as its difference from the sample to its left.
QByteArray LosslessJpeg(int width, int height);
// A progressive JPEG of width x height with `components` components (1 or 3, no subsampling):
// its header and one empty DC scan, a few hundred bytes whatever the size.
QByteArray ProgressiveHeaderOnly(int width, int height, int components);

// A large-document (PSB) file of 44 bytes: 300000 rows of 56 RLE-compressed channels, with not
// one of their 16.8 million row lengths present.
QByteArray PsbCountsMissing();
// A 40-byte PSD declaring width x height raw RGB pixels that it does not hold.
QByteArray PsdPixelsMissing(int width, int height);
// A PSB whose layer-section length is near 2^63.
QByteArray PsbHugeLayerSection();
// An RGB Photoshop file of width x height pixels (a PSB beyond 30000 pixels a side), RLE
// compressed: four upright bands, each a ramp from top to bottom, in a few hundred bytes a row.
QByteArray BandedRlePsd(int width, int height);

// A text of words (with kerning pairs and a ligature), `characters` long, as the text watermark of a
// preset.
QString LongWatermarkText(qsizetype characters);

// A status file whose values and remembered preset name are texts of `length` characters each.
QByteArray StatusWithLongTexts(int length);

// A property list that declares one entity of `entityLength` characters and uses it `uses` times.
QByteArray EntityExpansionPlist(int entityLength, int uses);

// File names that are not UTF-8, each a valid name ending in ".jpg", as old archives, camera cards
// and network shares hold them, and as a hostile folder would: what a lax decoder reads as "/" or
// NUL, an encoded surrogate, a truncated sequence, code points beyond Unicode, a name of the
// longest length of bytes none of which is text.
struct NameNotUtf8 {
  const char* label;
  QByteArray bytes;
  int keptBytes;  // the bytes that are no part of a valid sequence
};
QList<NameNotUtf8> NamesNotUtf8();

// The folder of a user's archive: `caf\xe9.jpg` (Latin-1), `\xff\xfe.jpg` and `ok.jpg`.
QList<QByteArray> Latin1FolderNames();

// Writes `content` into a file of that name (bytes as they are) in folder (a path as bytes).
void WriteNamedFile(const QByteArray& folder, const QByteArray& name, const QByteArray& content);

}  // namespace testsupport
