#pragma once
// Reading image files into pictures: JPEG (libjpeg, with reduced-size decoding), PNG (libpng),
// TIFF (libtiff) and PSD (our own reader of the merged image). The format is told by the file's
// first bytes, not by its name, and no other format is decoded. Pictures come out upright (the
// EXIF / TIFF orientation is applied), in sRGB (an embedded colour profile is converted, see
// ImageColour.h), with the file's resolution in dots per inch (72 when the file gives none), and
// with a mask when the file has transparency. No reading function throws. A file whose data is
// damaged or incomplete is refused, never given as a picture. A picture of more than
// Picture::kMaxBytes / 4 pixels, or one whose reading would hold more than Picture::kMaxBytes
// (alpha, 16-bit rows and every copy counted), is refused as too large before anything is taken
// for it.
#include "platform/files/FileVersion.h"
#include "platform/picture/Picture.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct ImageReadResult {
  PicturePtr picture;  // nullptr on failure
  QString error;       // names the file; empty on success
  QString reason;      // the error without the file: "the file is empty"
  double scale = 1.0;  // picture pixels per pixel of the file's picture (below 1: reduced)
  // Where the file's picture's top-left corner lies in the picture, in its pixels: a picture
  // reduced to a fraction of a pixel and turned upright may begin within its first pixel.
  QPointF origin;
  // Read with a judged header (below): the file no longer has it, it was replaced since; nothing
  // was decoded. Or the file changed while it was read (SetKindToldHook's note).
  bool changed = false;

  bool ok() const { return picture != nullptr; }
  operator PicturePtr() const { return picture; }
};

struct ImageInfo {
  QString error;                 // names the file; empty on success
  QString reason;                // the error without the file
  QString format;                // "jpeg", "png", "tiff" or "psd"
  int width = 0;                 // upright, after the orientation
  int height = 0;
  int horizontalResolution = 72; // dots per inch
  int verticalResolution = 72;
  int orientation = 1;           // EXIF orientation found (1..8), already applied to width/height
  bool progressive = false;      // a progressive JPEG: decoding holds all its coefficients at once
  bool alpha = false;            // PNG, TIFF, PSD: the pixels carry transparency
  // PNG, TIFF and PSD: what their reader holds while it hands out rows (its buffers and the
  // codec's, a strip or a row of tiles, the whole picture of an interlaced PNG, a PSD's row
  // lengths).
  int64_t readerBytes = 0;
  // The file's version looked at before the header was read: a read given this header as judged
  // that fails on a file no longer of this version says the file changed.
  std::optional<FileVersion> version;

  bool ok() const { return error.isEmpty(); }
};

// What is not a file with content (a folder, a named pipe, a device, an empty file) is refused
// with its reason, told by what each reader opens (RegularFile.h) before anything is read of it:
// a file replaced since it was looked at is judged as it is now.

// The picture in the file, or nullptr when it cannot be read.
PicturePtr OpenAsPicture(const QString& path);
// The picture, or an error text naming the file and the reason.
ImageReadResult ReadImage(const QString& path);
// The reductions the JPEG decoder may choose among: 1/8, 1/4 and 1/2, or every N/8.
enum class JpegScales { PowersOfTwo, Eighths };

// Like ReadImage, but a JPEG is decoded at the smallest of `scales` (or full size) that still
// gives an upright picture of at least minWidth x minHeight (0: no bound on that side); a side
// at N/8 is ceil(side x N / 8). Other formats are read at full size. The resolution is the
// file's, whatever the scale.
// `judged`: the header the caller judged the file by (ReadImageInfo's), and counted its memory
// for; a file whose header says otherwise now is not decoded (ImageReadResult::changed).
ImageReadResult ReadImageScaled(const QString& path, int minWidth, int minHeight,
                                JpegScales scales = JpegScales::PowersOfTwo,
                                const ImageInfo* judged = nullptr);
// The picture of `output` pixels that drawing the rectangle `from` (in pixels of the file's upright
// full-size picture) of ReadImageScaled's picture onto a new white picture gives, scale for scale;
// but the rows of a JPEG, PNG, TIFF or PSD flow from the decoder straight into the resampler (a
// CMYK JPEG's and a colour profile's converted as they come), so its decoded picture is never
// whole in memory. nullopt, having read nothing, where that does not apply (a JPEG
// ReadImageScaled refuses, an output beyond the picture limit): read the picture whole and draw it
// instead. A file that is no image,
// or a PNG, TIFF or PSD that cannot be read, gives its error here.
// A file that no longer has the `judged` header gives a result that says so (changed).
std::optional<ImageReadResult> ReadImageResampled(const QString& path, int minWidth, int minHeight,
                                                  JpegScales scales, const QRectF& from,
                                                  QSize output, const ImageInfo* judged = nullptr);
// The rectangle `from` (in pixels of the file's upright full-size picture) scaled onto a picture
// of `output` pixels, the file's transparency kept: Format_ARGB32_Premultiplied, or Format_RGB32
// for an opaque file. A JPEG is decoded at the smallest of 1/8, 1/4, 1/2 and 1 that still gives
// an upright picture of at least minWidth x minHeight; its rows (a CMYK file's and a colour
// profile's converted as they come), and a PNG's, TIFF's or PSD's, go straight into the resampler,
// so that only the rows the filter spans are held: a large picture costs what its part drawn
// costs. A JPEG the streamed decode does not take is read whole at its scale (ReadImageScaled,
// which refuses it likewise). A null image with `error` (without the file's name) on failure.
QImage ReadImageRegion(const QString& path, int minWidth, int minHeight, const QRectF& from,
                       QSize output, QString& error);

// Size, resolution and orientation from the file's header, without decoding the pixels.
ImageInfo ReadImageInfo(const QString& path);

// Each reader opens the file anew after its kind was told from its first bytes. A file that
// changes in between is read as it is now by ReadImageInfo, and refused as changed by ReadImage,
// ReadImageScaled and ReadImageResampled (ImageReadResult::changed), never as damaged; so is one
// that changes while it is decoded, its version (FileVersion.h) looked at before the first byte
// is read and again once the decode ends, whether it failed or not: never a picture of part of one
// content and part of another. A read given a `judged` header that fails on a file no longer of
// the version judged is refused as changed too: it read a file rewritten since, maybe not yet
// whole. Before a file written over in place is looked at afresh (by ReadImageInfo, or by the
// caller told it changed), its writer is waited for to close it, at most a second (FileWrites.h):
// a file cut short and rewritten is empty or half written until then.
// Called, where set, on the reading thread each time a file's kind was told, before its reader
// opens it: where a test puts another file in its place. Set while nothing is read.
void SetKindToldHook(std::function<void(const QString& path)> hook);
// Called, where set, on the reading thread once a PNG, TIFF or PSD reader has handed out half its
// rows: where a test writes over the file while it is decoded. Set while nothing is read.
void SetHalfReadHook(std::function<void(const QString& path)> hook);
// Called, where set, on the reading thread when a read found its file written over in place and
// is about to wait for the writer to close it: where a test ends the write it began. Set while
// nothing is read.
void SetChangeAwaitedHook(std::function<void(const QString& path)> hook);
// Asked, where set, on the reading thread before ReadImageResampled streams a JPEG: true leaves it
// to be read whole (nullopt), as a JPEG whose drawn output finds no memory to be turned upright
// is: where a test sends a file down that road. Set while nothing is read.
void SetStreamDeclinedHook(std::function<bool(const QString& path)> hook);

// The most ReadImageResampled holds at once for a PNG, TIFF or PSD file with this header drawn into an
// output of `output` pixels, the output picture itself not counted: the reader's rows, the
// resampler's, and the copies a turn or transparency takes. 0 for other formats.
int64_t ResampledReadBytes(const ImageInfo& info, QSize output);
