#include "platform/formats/ImageReader.h"

#include "platform/files/FileVersion.h"
#include "platform/files/FileWrites.h"
#include "platform/files/RegularFile.h"
#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/ImageRows.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "platform/formats/png/ImageReaderPng.h"
#include "platform/formats/psd/PsdReader.h"
#include "platform/formats/tiff/ImageReaderTiff.h"
#include "platform/picture/GraphicsResample.h"

#include <QDir>
#include <chrono>
#include <functional>
#include <new>
#include <optional>

namespace {

enum class Kind { Jpeg, Png, Tiff, Psd, Other };

Kind kindOf(const QByteArray& head) {
  if (head.startsWith("\xFF\xD8\xFF")) return Kind::Jpeg;
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return Kind::Png;
  // Classic TIFF (42) and BigTIFF (43), in either byte order.
  for (const char* magic : {"II*\0", "MM\0*", "II+\0", "MM\0+"})
    if (head.startsWith(QByteArray(magic, 4))) return Kind::Tiff;
  if (head.startsWith("8BPS")) return Kind::Psd;
  return Kind::Other;
}

QString failure(const QString& path, const QString& reason) {
  return QStringLiteral("The image \"%1\" cannot be read: %2.")
      .arg(QDir::toNativeSeparators(path), reason);
}

struct Sniffed {
  Kind kind = Kind::Other;
  QString error;
  std::optional<FileVersion> version;  // looked at before the file was opened
  std::shared_ptr<FileWrites> writes;  // heard from before the version was looked at
};

std::function<void(const QString&)> kindToldHook;
std::function<void(const QString&)> halfReadHook;
std::function<void(const QString&)> changeAwaitedHook;
std::function<bool(const QString&)> streamDeclinedHook;

// How long a read that found its file written over in place waits for the writer to close it. A
// copy or a save of a picture file ends well within it (cp cuts a 21 MB TIFF short and copies it
// in 15 ms here); a writer slower than that leaves the file "changed", and its next reader waits
// again.
constexpr std::chrono::milliseconds kWriterBound{1000};

// A reader's rows handed on, the half-read hook called once half of them are.
class HookedRows : public imagerows::Source {
public:
  HookedRows(std::unique_ptr<imagerows::Source> rows, QString path) : rows_(std::move(rows)), path_(std::move(path)) {
    layout_ = rows_->layout();
  }
  int64_t HeldBytes() const override { return rows_->HeldBytes(); }
  bool Next(uchar* row) override {
    if (next_++ == layout_.stored.height() / 2 && halfReadHook) halfReadHook(path_);
    return rows_->Next(row) || failed();
  }
  bool Finish() override { return rows_->Finish() || failed(); }

private:
  bool failed() {
    error_ = rows_->Error();
    return false;
  }
  std::unique_ptr<imagerows::Source> rows_;
  QString path_;
  int next_ = 0;
};

// What the file at path is, told by the file opened and its first bytes; an error for anything that
// is no file with content.
Sniffed look(const QString& path) {
  Sniffed s;
  s.version = FileVersionAt(path);
  RegularFile file(path);
  s.error = file.Reason();
  if (s.error.isEmpty() && file.Size() == 0) s.error = QStringLiteral("the file is empty");
  if (!s.error.isEmpty()) return s;
  char head[8] = {};
  s.kind = kindOf(QByteArray(head, int(file.Read(head, sizeof head))));
  if (s.kind == Kind::Other) s.error = imagebounds::NotAnImage();
  return s;
}

// The file looked at for a reader to open next, its writes heard from before the look: the hook
// hears of it.
Sniffed sniff(const QString& path) {
  auto writes = std::make_shared<FileWrites>(path);
  Sniffed s = look(path);
  s.writes = std::move(writes);
  if (s.error.isEmpty() && kindToldHook) kindToldHook(path);
  return s;
}

// Whether the file `now` is no longer the one `told` looked at: another file put in its place, or
// this one written over (its kind told again, as a rewrite within the clock's tick keeps the times).
bool changedSince(const Sniffed& told, const Sniffed& now) {
  return now.version != told.version || now.kind != told.kind;
}

bool sameFile(const std::optional<FileVersion>& a, const std::optional<FileVersion>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

// A file found changed: where it was written over in place (the same file still at the path), its
// writer is waited for to close it, so that a look afresh finds it whole rather than cut short or
// half written. A file put in its place by a rename was whole when it came.
void awaitWriter(const QString& path, const Sniffed& told, const Sniffed& now) {
  if (!told.writes || !sameFile(told.version, now.version)) return;
  if (changeAwaitedHook) changeAwaitedHook(path);
  told.writes->AwaitDone(kWriterBound, decodeinterrupt::Interrupted);
}

void setResolution(ImageInfo& info, int dpiX, int dpiY) {
  if (dpiX > 0 && dpiY > 0) {
    info.horizontalResolution = dpiX;
    info.verticalResolution = dpiY;
  }
}

// PNG, TIFF and PSD files hand out their rows.
bool handsOutRows(Kind kind) { return kind == Kind::Png || kind == Kind::Tiff || kind == Kind::Psd; }

imagerows::Opened openRows(const QString& path, Kind kind) {
  imagerows::Opened opened = kind == Kind::Psd   ? psd::Open(path)
                             : kind == Kind::Png ? pngread::Open(path)
                                                 : tiffread::Open(path, Picture::kMaxBytes);
  if (halfReadHook && opened.rows) opened.rows = std::make_unique<HookedRows>(std::move(opened.rows), path);
  return opened;
}

// The header of a file opened for its rows.
void rowsInfo(const imagerows::Opened& opened, Kind kind, ImageInfo& info) {
  info.format = kind == Kind::Png ? "png" : kind == Kind::Tiff ? "tiff" : "psd";
  if (!opened.rows) {
    info.error = opened.error;
    return;
  }
  const imagerows::Layout& layout = opened.rows->layout();
  const QSize upright = layout.Upright();
  info.width = upright.width();
  info.height = upright.height();
  info.orientation = layout.orientation;
  info.alpha = layout.alpha;
  info.readerBytes = opened.rows->HeldBytes();
  setResolution(info, opened.dpiX, opened.dpiY);
}

void rowsHeader(const QString& path, Kind kind, ImageInfo& info) {
  rowsInfo(openRows(path, kind), kind, info);
}

ImageInfo headerInfo(const QString& path, Kind kind) {
  ImageInfo info;
  switch (kind) {
    case Kind::Jpeg: {
      const jpegread::Header h = jpegread::ReadHeader(path);
      info.error = h.error;
      info.format = "jpeg";
      info.orientation = h.orientation;
      info.progressive = h.progressive;
      const bool swap = imagetags::OrientationSwapsSides(h.orientation);
      info.width = swap ? h.height : h.width;
      info.height = swap ? h.width : h.height;
      setResolution(info, h.dpiX, h.dpiY);
      break;
    }
    case Kind::Psd: {
      // Read as far as the pixels, which a whole read first weighs by the picture's size.
      const psd::Header h = psd::ReadHeader(path);
      info.error = h.error;
      info.format = "psd";
      info.width = h.width;
      info.height = h.height;
      info.alpha = h.alpha;
      info.readerBytes = h.heldBytes;
      setResolution(info, h.dpiX, h.dpiY);
      break;
    }
    case Kind::Png:
    case Kind::Tiff:
      rowsHeader(path, kind, info);
      break;
    case Kind::Other:
      info.error = imagebounds::NotAnImage();
      break;
  }
  return info;
}

jpegread::Steps jpegSteps(JpegScales scales) {
  return scales == JpegScales::Eighths ? jpegread::Steps::Eighths : jpegread::Steps::PowersOfTwo;
}

// The header a JPEG's decoder must find for the judged one: as stored, before the orientation.
std::optional<jpegread::Header> storedHeader(const ImageInfo* judged) {
  if (!judged) return std::nullopt;
  jpegread::Header header;
  const bool swap = imagetags::OrientationSwapsSides(judged->orientation);
  header.width = swap ? judged->height : judged->width;
  header.height = swap ? judged->width : judged->height;
  header.orientation = judged->orientation;
  header.progressive = judged->progressive;
  return header;
}

// Whether the file still has the header its memory was counted by.
bool sameHeader(const ImageInfo& now, const ImageInfo* judged) {
  return !judged ||
         (now.format == judged->format && now.width == judged->width &&
          now.height == judged->height && now.orientation == judged->orientation &&
          now.progressive == judged->progressive && now.alpha == judged->alpha &&
          now.readerBytes == judged->readerBytes);
}

ImageReadResult withError(const QString& path, const QString& reason) {
  ImageReadResult result;
  result.reason = reason;
  result.error = failure(path, reason);
  return result;
}

ImageReadResult changedFile(const QString& path) {
  ImageReadResult result = withError(path, QStringLiteral("the file changed while it was read"));
  result.changed = true;
  return result;
}

struct Decoded {
  PicturePtr picture;
  QString error;
  double scale = 1.0;
  QPointF origin;
  bool changed = false;
};

Decoded decodeJpeg(const QString& path, const ImageInfo& info, int minWidth, int minHeight,
                   JpegScales scales, const ImageInfo* judged) {
  Decoded result;
  // The decoded picture and, turned upright, its copy.
  const qint64 budget = info.orientation != 1 ? Picture::kMaxBytes / 2 : Picture::kMaxBytes;
  const std::optional<jpegread::Header> expected = storedHeader(judged);
  jpegread::Decoded decoded = jpegread::Decode(path, minWidth, minHeight, budget, jpegSteps(scales),
                                               expected ? &*expected : nullptr);
  if (decoded.changed) {
    result.changed = true;
    return result;
  }
  QImage image = decoded.image;
  result.error = decoded.error;
  result.scale = decoded.eighths / 8.0;
  result.origin = decoded.origin;
  if (image.isNull()) {
    if (result.error.isEmpty()) result.error = QStringLiteral("unknown error");
    return result;
  }
  result.picture = imagerows::AdoptStraightAlpha(std::move(image), result.error);
  return result;
}

// The picture read or drawn, with the file's resolution.
ImageReadResult withPicture(PicturePtr picture, const ImageInfo& info) {
  ImageReadResult result;
  result.picture = std::move(picture);
  result.picture->HorizontalResolution = info.horizontalResolution;
  result.picture->VerticalResolution = info.verticalResolution;
  return result;
}

// A PNG or TIFF opened once for its rows, with the header it has now; `refused` when it cannot be
// read or is no longer the file judged.
struct JudgedRows {
  imagerows::Opened opened;
  ImageInfo info;
  std::optional<ImageReadResult> refused;
};

JudgedRows openJudgedRows(const QString& path, Kind kind, const ImageInfo* judged) {
  JudgedRows rows{openRows(path, kind), {}, std::nullopt};
  rowsInfo(rows.opened, kind, rows.info);
  if (!rows.info.ok()) rows.refused = withError(path, rows.info.error);
  else if (!sameHeader(rows.info, judged)) rows.refused = changedFile(path);
  return rows;
}

QString notEnoughMemory(const ImageInfo& info) {
  return imagebounds::NotEnoughMemory(uint64_t(info.width), uint64_t(info.height));
}

ImageReadResult readRowsWhole(const QString& path, Kind kind, const ImageInfo* judged) {
  const JudgedRows rows = openJudgedRows(path, kind, judged);
  if (rows.refused) return *rows.refused;
  QString error;
  PicturePtr picture;
  try {
    picture = imagerows::ReadWhole(*rows.opened.rows, Picture::kMaxBytes, error);
  } catch (const std::bad_alloc&) {
    error = notEnoughMemory(rows.info);
  }
  if (!picture) return withError(path, error);
  return withPicture(std::move(picture), rows.info);
}

ImageReadResult readKind(const QString& path, const Sniffed& sniffed, int minWidth, int minHeight,
                         JpegScales scales, const ImageInfo* judged) {
  if (sniffed.kind == Kind::Png || sniffed.kind == Kind::Tiff)
    return readRowsWhole(path, sniffed.kind, judged);
  const ImageInfo info = headerInfo(path, sniffed.kind);
  if (!info.ok()) return withError(path, info.error);
  if (!sameHeader(info, judged)) return changedFile(path);
  // A JPEG's full-size picture: its decode is bounded at the scale it decodes at. A PSD beyond
  // the picture limit is refused before its pixel data is looked at.
  if (imagebounds::Bytes(uint64_t(info.width), uint64_t(info.height), 4) > Picture::kMaxBytes)
    return withError(path, imagebounds::TooLarge(uint64_t(info.width), uint64_t(info.height)));
  if (sniffed.kind == Kind::Psd) return readRowsWhole(path, sniffed.kind, judged);
  Decoded decoded;
  try {
    decoded = decodeJpeg(path, info, minWidth, minHeight, scales, judged);
  } catch (const std::bad_alloc&) {
    decoded.error = notEnoughMemory(info);
  }
  if (decoded.changed) return changedFile(path);
  if (!decoded.picture) return withError(path, decoded.error);
  ImageReadResult result = withPicture(std::move(decoded.picture), info);
  result.scale = decoded.scale;
  result.origin = decoded.origin;
  return result;
}

// A read of a file that changed after its kind was told says so, whether the read failed or not:
// a file written over while it was decoded gave a picture of its old content and its new, or
// failed on their mix. So does a read that failed on a file that is no longer the one `judged`:
// what it read was another file's start, or a file still being written. Either waits for the
// writer first (awaitWriter), so that the look afresh finds the file whole. A header other than
// the judged one, read from a file that did not change while it was read, says so already: the
// file changed before the read began, most often long done, and is not waited for.
ImageReadResult unlessChanged(const QString& path, const Sniffed& told, ImageReadResult result,
                              const ImageInfo* judged) {
  const Sniffed now = look(path);
  const bool failed = !result.ok() && !result.changed;
  const bool failedSinceJudged = failed && judged && judged->version && now.version != judged->version;
  if (!changedSince(told, now) && !failedSinceJudged) return result;
  awaitWriter(path, told, now);
  return changedFile(path);
}

ImageReadResult read(const QString& path, int minWidth, int minHeight, JpegScales scales,
                     const ImageInfo* judged) {
  const Sniffed sniffed = sniff(path);
  return unlessChanged(path, sniffed,
                       sniffed.error.isEmpty() ? readKind(path, sniffed, minWidth, minHeight, scales, judged)
                                               : withError(path, sniffed.error),
                       judged);
}

std::optional<ImageReadResult> resampledJpeg(const QString& path, int minWidth, int minHeight,
                                             JpegScales scales, const QRectF& from, QSize output,
                                             const ImageInfo* judged) {
  if (streamDeclinedHook && streamDeclinedHook(path)) return std::nullopt;
  const ImageInfo info = headerInfo(path, Kind::Jpeg);
  if (!info.ok() ||
      imagebounds::Bytes(uint64_t(info.width), uint64_t(info.height), 4) > Picture::kMaxBytes)
    return std::nullopt;
  if (!sameHeader(info, judged)) return changedFile(path);
  const std::optional<jpegread::Header> expected = storedHeader(judged);
  const jpegread::Resampled drawn =
      jpegread::DecodeResampled(path, minWidth, minHeight, Picture::kMaxBytes, jpegSteps(scales),
                                from, output, expected ? &*expected : nullptr);
  if (drawn.streamed && drawn.changed) return changedFile(path);
  if (drawn.ReadWholeInstead()) return std::nullopt;
  if (!drawn.error.isEmpty()) return withError(path, drawn.error);
  ImageReadResult result = withPicture(std::make_shared<Picture>(drawn.image), info);
  result.scale = drawn.eighths / 8.0;
  return result;
}

ImageReadResult resampledRows(const QString& path, Kind kind, const QRectF& from, QSize output,
                              const ImageInfo* judged) {
  const JudgedRows rows = openJudgedRows(path, kind, judged);
  if (rows.refused) return *rows.refused;
  QString error;
  QImage drawn;
  try {
    drawn = imagerows::DrawResampled(*rows.opened.rows, from, output, Picture::kMaxBytes, error);
  } catch (const std::bad_alloc&) {
    error = notEnoughMemory(rows.info);
  }
  if (drawn.isNull()) return withError(path, error);
  return withPicture(std::make_shared<Picture>(drawn), rows.info);
}

// Whether a picture of `output` pixels may be drawn.
bool outputWithinLimit(QSize output) {
  return !output.isEmpty() &&
         imagebounds::Bytes(uint64_t(output.width()), uint64_t(output.height()), 4) <= Picture::kMaxBytes;
}

// The region from a picture read whole at its scale.
QImage regionOfWhole(const QString& path, int minWidth, int minHeight, const QRectF& from,
                     QSize output, QString& error) {
  const ImageReadResult read = ReadImageScaled(path, minWidth, minHeight);
  if (!read.ok()) {
    error = read.reason;
    return QImage();
  }
  QImage source = read.picture->ToImage();
  if (source.hasAlphaChannel()) source.convertTo(QImage::Format_ARGB32_Premultiplied);
  else source.convertTo(QImage::Format_RGB32);
  const QRectF scaled(from.x() * read.scale + read.origin.x(), from.y() * read.scale + read.origin.y(),
                      from.width() * read.scale, from.height() * read.scale);
  QImage out = resample::ScaleWhole(source, scaled, output);
  if (out.isNull()) error = imagebounds::NotEnoughMemory(uint64_t(output.width()), uint64_t(output.height()));
  return out;
}

}  // namespace

QImage ReadImageRegion(const QString& path, int minWidth, int minHeight, const QRectF& from,
                       QSize output, QString& error) {
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty()) {
    error = sniffed.error;
    return QImage();
  }
  if (!outputWithinLimit(output)) {
    error = imagebounds::TooLarge(uint64_t(std::max(output.width(), 0)), uint64_t(std::max(output.height(), 0)));
    return QImage();
  }
  try {
    if (sniffed.kind == Kind::Jpeg) {
      const jpegread::Resampled streamed =
          jpegread::DecodeResampled(path, minWidth, minHeight, Picture::kMaxBytes, jpegread::Steps::PowersOfTwo,
                                    from, output);
      if (!streamed.ReadWholeInstead()) {
        error = streamed.error;
        return streamed.image;
      }
    } else if (handsOutRows(sniffed.kind)) {
      const JudgedRows rows = openJudgedRows(path, sniffed.kind, nullptr);
      if (rows.refused) {
        error = rows.refused->reason;
        return QImage();
      }
      return imagerows::DrawResampled(*rows.opened.rows, from, output, Picture::kMaxBytes, error, true);
    }
    return regionOfWhole(path, minWidth, minHeight, from, output, error);
  } catch (const std::bad_alloc&) {
    error = imagebounds::NotEnoughMemory(uint64_t(output.width()), uint64_t(output.height()));
    return QImage();
  }
}

void SetKindToldHook(std::function<void(const QString& path)> hook) { kindToldHook = std::move(hook); }

void SetHalfReadHook(std::function<void(const QString& path)> hook) { halfReadHook = std::move(hook); }

void SetChangeAwaitedHook(std::function<void(const QString& path)> hook) { changeAwaitedHook = std::move(hook); }

void SetStreamDeclinedHook(std::function<bool(const QString& path)> hook) { streamDeclinedHook = std::move(hook); }

PicturePtr OpenAsPicture(const QString& path) { return ReadImage(path).picture; }

ImageReadResult ReadImage(const QString& path) {
  return read(path, 0, 0, JpegScales::PowersOfTwo, nullptr);
}

ImageReadResult ReadImageScaled(const QString& path, int minWidth, int minHeight,
                                JpegScales scales, const ImageInfo* judged) {
  return read(path, minWidth, minHeight, scales, judged);
}

std::optional<ImageReadResult> ReadImageResampled(const QString& path, int minWidth, int minHeight,
                                                  JpegScales scales, const QRectF& from,
                                                  QSize output, const ImageInfo* judged) {
  if (!outputWithinLimit(output)) return std::nullopt;
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty()) return unlessChanged(path, sniffed, withError(path, sniffed.error), judged);
  switch (sniffed.kind) {
    case Kind::Jpeg:
      if (auto drawn = resampledJpeg(path, minWidth, minHeight, scales, from, output, judged))
        return unlessChanged(path, sniffed, std::move(*drawn), judged);
      return std::nullopt;
    case Kind::Png:
    case Kind::Tiff:
    case Kind::Psd:
      return unlessChanged(path, sniffed, resampledRows(path, sniffed.kind, from, output, judged), judged);
    default: return std::nullopt;
  }
}

ImageInfo ReadImageInfo(const QString& path) {
  // A file that changed while its header was read (its kind told, or the header itself failing)
  // is looked at afresh once its writer is done, as it is now; one that keeps changing is refused
  // as changed.
  constexpr int kLooks = 3;
  Sniffed sniffed = sniff(path);
  ImageInfo info;
  for (int attempt = 1;; ++attempt) {
    info = sniffed.error.isEmpty() ? headerInfo(path, sniffed.kind) : ImageInfo();
    if (!sniffed.error.isEmpty()) info.error = sniffed.error;
    if (info.ok()) break;
    const Sniffed now = look(path);
    if (!changedSince(sniffed, now)) break;
    if (attempt == kLooks) {
      info.error = changedFile(path).reason;
      break;
    }
    awaitWriter(path, sniffed, now);
    sniffed = sniff(path);
  }
  info.version = sniffed.version;
  if (!info.ok()) {
    info.reason = info.error;
    info.error = failure(path, info.reason);
  }
  return info;
}

int64_t ResampledReadBytes(const ImageInfo& info, QSize output) {
  if (info.format != QLatin1String("png") && info.format != QLatin1String("tiff") &&
      info.format != QLatin1String("psd"))
    return 0;
  imagerows::Layout layout;
  layout.orientation = info.orientation;
  layout.alpha = info.alpha;
  const QSize upright(info.width, info.height);
  layout.stored = imagetags::OrientationSwapsSides(info.orientation) ? upright.transposed() : upright;
  return imagebounds::Add(info.readerBytes, imagerows::DrawBytes(layout, output));
}
