/*
 * Reads image files into sRGB pictures, or tells their size and format without decoding the
 * pixels. Each request first looks at the file type and first bytes, then reads the header, and
 * only then decodes with the JPEG, PSD or Qt reader that the signature selects. A caller that has
 * already examined a file may pass that earlier header back; if the file no longer matches it, the
 * result is marked as changed. Failures travel as text in the results: a bare reason, and a full
 * sentence naming the file. Calls share nothing here but Qt's allocation limit, which is raised
 * once.
 */
#include "platform/ImageReader.h"

#include "platform/ImageColour.h"
#include "platform/ImageReaderJpeg.h"
#include "platform/ImageReaderTags.h"
#include "platform/PsdReader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Other is no error: it stands for any signature not recognised here, and Qt's readers then decide
// whether the file is an image.
enum class Kind { Jpeg, Png, Tiff, Psd, Other };

Kind kindOf(const QByteArray& head) {
  if (head.startsWith("\xFF\xD8\xFF")) return Kind::Jpeg;
  if (head.startsWith("\x89PNG")) return Kind::Png;
  // The explicit length 4 keeps the zero byte in the signature. Without it the second literal
  // would end at its zero and match every file that begins with "MM".
  if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
    return Kind::Tiff;
  if (head.startsWith("8BPS")) return Kind::Psd;
  return Kind::Other;
}

QString failure(const QString& path, const QString& reason) {
  // Both values go into one arg() call, so a path that itself contains "%2" is not filled in with
  // the reason.
  return QStringLiteral("The image \"%1\" cannot be read: %2.")
      .arg(QDir::toNativeSeparators(path), reason);
}

QString tooLarge(int width, int height) {
  return QStringLiteral("the image is too large (%1 x %2 pixels)").arg(width).arg(height);
}

// Qt refuses images beyond its allocation limit (256 MB by default); ours is 1 GiB.
void raiseQtAllocationLimit() {
  static std::once_flag once;
  // The limit holds for the whole process and is counted in megabytes, hence the shift: 1 GiB >>
  // 20 gives 1024.
  std::call_once(once, [] { QImageReader::setAllocationLimit(int(Picture::kMaxBytes >> 20)); });
}

// What sniff() found; kind has a meaning only while error is empty.
struct Sniffed {
  Kind kind = Kind::Other;
  QString error;
};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What the path is, told by the file system and the first bytes; an error for anything that is
// no file with content. A named pipe or device is never opened: reading one could wait for ever.
Sniffed sniff(const QString& path) {
  Sniffed s;
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  // stat() follows symbolic links, so a link is judged by its target.
  if (::stat(name.constData(), &st) != 0) {
    s.error = errno == ENOENT ? QStringLiteral("the file does not exist") : systemError(errno);
    return s;
  }
  if (S_ISDIR(st.st_mode)) s.error = QStringLiteral("it is a folder");
  else if (S_ISFIFO(st.st_mode)) s.error = QStringLiteral("it is a named pipe, not a file");
  else if (!S_ISREG(st.st_mode)) s.error = QStringLiteral("it is not a file");
  else if (st.st_size == 0) s.error = QStringLiteral("the file is empty");
  if (!s.error.isEmpty()) return s;
  // O_NONBLOCK covers the moment between stat() and open(): if a pipe has taken the path's place
  // by then, opening it for reading returns at once instead of waiting for a writer.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    s.error = systemError(errno);
    return s;
  }
  char head[8] = {};
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  // A failed read gives -1, which is clamped to no bytes and so to Kind::Other; Qt's reader then
  // opens the file itself and reports what is wrong. A file shorter than 8 bytes is matched by the
  // bytes it has.
  s.kind = kindOf(QByteArray(head, int(std::max<ssize_t>(n, 0))));
  return s;
}

// Qt's readers say "Unknown error" for most damage; their error kind tells more.
QString qtReason(const QImageReader& reader) {
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError: return QStringLiteral("it is not an image file");
    case QImageReader::InvalidDataError:
    case QImageReader::UnknownError: return QStringLiteral("the image data is damaged or incomplete");
    default: return reader.errorString();
  }
}

// Size and orientation as Qt's reader of the format sees them, without decoding.
void qtHeader(const QString& path, ImageInfo& info) {
  raiseQtAllocationLimit();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid()) {
    info.error = qtReason(reader);
    return;
  }
  info.format = QString::fromLatin1(reader.format());
  const QImage::Format format = reader.imageFormat();
  info.alpha = QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
  // Depth is told from the whole pixel: a 64-bit RGBA format counts as 16 bits a sample, a 32-bit
  // one as 8. Grayscale16 has only 16 bits a pixel and must be named separately.
  info.sampleBits = QImage::toPixelFormat(format).bitsPerPixel() > 32 ||
                            format == QImage::Format_Grayscale16
                        ? 16
                        : 8;
  // size() gives the stored sides even with auto-transform on, so they are swapped here. The
  // Rotate90 bit is also part of the 270-degree and the mirrored quarter turns, so one test covers
  // all four.
  const bool quarter = reader.transformation() & QImageIOHandler::TransformationRotate90;
  info.width = quarter ? size.height() : size.width();
  info.height = quarter ? size.width() : size.height();
}

// Takes the resolution only when both axes are known; otherwise the defaults of ImageInfo stay.
void setResolution(ImageInfo& info, int dpiX, int dpiY) {
  if (dpiX > 0 && dpiY > 0) {
    info.horizontalResolution = dpiX;
    info.verticalResolution = dpiY;
  }
}

// Gathers the header by the reader that suits the kind. On failure info.error holds the bare
// reason, which callers wrap with the path, and the other fields are not to be relied on.
ImageInfo headerInfo(const QString& path, Kind kind) {
  ImageInfo info;
  switch (kind) {
    case Kind::Jpeg: {
      const jpegread::Header h = jpegread::ReadHeader(path);
      info.error = h.error;
      info.format = "jpeg";
      info.orientation = h.orientation;
      info.progressive = h.progressive;
      // Width and height are reported as seen after turning: a stored 4000 x 3000 whose
      // orientation swaps the sides becomes 3000 x 4000. storedHeader() undoes this swap.
      const bool swap = imagetags::OrientationSwapsSides(h.orientation);
      info.width = swap ? h.height : h.width;
      info.height = swap ? h.width : h.height;
      setResolution(info, h.dpiX, h.dpiY);
      break;
    }
    case Kind::Psd: {
      const psd::Image h = psd::ReadHeader(path);
      info.error = h.error;
      info.format = "psd";
      info.width = h.width;
      info.height = h.height;
      setResolution(info, h.dpiX, h.dpiY);
      break;
    }
    case Kind::Png: {
      qtHeader(path, info);
      const imagetags::PngHeader png = imagetags::ReadPngHeader(path);
      // Qt gives no size for a picture beyond its allocation limit; the header still tells it,
      // so that the picture limit refuses it by name.
      if (!info.ok() && png.valid && qint64(png.width) * png.height * 4 > Picture::kMaxBytes) {
        // For example, 20000 x 20000 pixels need 1,600,000,000 bytes, above 1 GiB. With the error
        // cleared the header counts as read, and read() then refuses the picture with its size.
        // Alpha and sampleBits keep their defaults, as qtHeader() returned early.
        info.error.clear();
        info.format = "png";
        info.width = png.width;
        info.height = png.height;
      }
      setResolution(info, png.dpiX, png.dpiY);
      break;
    }
    case Kind::Tiff: {
      qtHeader(path, info);
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        const imagetags::TiffTags tags = imagetags::ReadTiffTags([&file](qint64 at, int length) {
          return file.seek(at) ? file.read(length) : QByteArray();
        });
        // Only recorded: qtHeader() has already swapped the sides for a quarter turn, so swapping
        // again here would undo it. Values outside 1..8 leave the default.
        if (tags.orientation >= 1 && tags.orientation <= 8) info.orientation = tags.orientation;
        setResolution(info, imagetags::DpiFromTiff(tags.xResolution, tags.resolutionUnit),
                      imagetags::DpiFromTiff(tags.yResolution, tags.resolutionUnit));
      }
      break;
    }
    case Kind::Other:
      qtHeader(path, info);
      break;
  }
  return info;
}

QImage readWithQt(const QString& path, QString& error) {
  raiseQtAllocationLimit();
  QImageReader reader(path);
  // Turns the pixels upright, so that they agree with the sides qtHeader() reported.
  reader.setAutoTransform(true);
  QImage image;
  if (!reader.read(&image)) error = qtReason(reader);
  return image;
}

jpegread::Steps jpegSteps(JpegScales scales) {
  return scales == JpegScales::Eighths ? jpegread::Steps::Eighths : jpegread::Steps::PowersOfTwo;
}

// The header a JPEG's decoder must find for the judged one: as stored, before the orientation.
std::optional<jpegread::Header> storedHeader(const ImageInfo* judged) {
  // With no earlier header there is nothing to hold the decoder to.
  if (!judged) return std::nullopt;
  jpegread::Header header;
  const bool swap = imagetags::OrientationSwapsSides(judged->orientation);
  header.width = swap ? judged->height : judged->width;
  header.height = swap ? judged->width : judged->height;
  header.orientation = judged->orientation;
  header.progressive = judged->progressive;
  return header;
}

// Compares the upright sizes, format, orientation and progressive flag; resolution, alpha and
// depth take no part.
bool sameHeader(const ImageInfo& now, const ImageInfo& judged) {
  return now.format == judged.format && now.width == judged.width &&
         now.height == judged.height && now.orientation == judged.orientation &&
         now.progressive == judged.progressive;
}

const QString kChanged = QStringLiteral("the file changed while it was read");

// The common path of ReadImage and ReadImageScaled. The minimum sides and scales affect JPEGs
// only; other kinds are decoded at full size with scale 1.
ImageReadResult read(const QString& path, int minWidth, int minHeight, JpegScales scales,
                     const ImageInfo* judged) {
  ImageReadResult result;
  // Returns a copy of result, so result.changed must be set before this is called.
  auto fail = [&](const QString& reason) {
    result.reason = reason;
    result.error = failure(path, reason);
    return result;
  };
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty()) return fail(sniffed.error);
  const ImageInfo info = headerInfo(path, sniffed.kind);
  if (!info.ok()) return fail(info.error);
  if (judged && !sameHeader(info, *judged)) {
    result.changed = true;
    return fail(kChanged);
  }
  // Judges the full-size picture, even when a reduced decode would fit. The product is formed in
  // 64 bits because it can exceed an int; 16384 x 16384 x 4 is exactly 1 GiB and still passes.
  if (qint64(info.width) * info.height * 4 > Picture::kMaxBytes)
    return fail(tooLarge(info.width, info.height));

  QImage image;
  QString error;
  double scale = 1.0;
  QPointF origin;
  if (sniffed.kind == Kind::Jpeg) {
    const std::optional<jpegread::Header> expected = storedHeader(judged);
    // The decoder gets the path and reads the header anew, so it is given the expected one too:
    // the file may be replaced after the comparison above.
    jpegread::Decoded decoded = jpegread::Decode(path, minWidth, minHeight, Picture::kMaxBytes,
                                                 jpegSteps(scales), expected ? &*expected : nullptr);
    if (decoded.changed) {
      result.changed = true;
      return fail(kChanged);
    }
    image = decoded.image;
    error = decoded.error;
    // Four eighths, for instance, give a scale of 0.5.
    scale = decoded.eighths / 8.0;
    origin = decoded.origin;
    AttachIccProfile(image, decoded.iccProfile);
  } else if (sniffed.kind == Kind::Psd) {
    psd::Image psd = psd::Read(path, Picture::kMaxBytes);
    image = psd.pixels;
    error = psd.error;
    AttachIccProfile(image, psd.iccProfile);
  } else {
    image = readWithQt(path, error);  // Qt's readers attach the colour space themselves
  }
  // The missing image decides, not the error text: an error that comes with pixels is not
  // reported.
  if (image.isNull()) {
    fail(error.isEmpty() ? QStringLiteral("unknown error") : error);
    return result;
  }
  // Must follow the attaching of the profile, since the conversion starts from the colour space
  // the image carries.
  ConvertToSrgb(image);
  try {
    result.picture = std::make_shared<Picture>(image);
  } catch (const std::exception&) {
    return fail(tooLarge(image.width(), image.height()));
  }
  // The file's own resolution, not adjusted for a reduced decode.
  result.picture->HorizontalResolution = info.horizontalResolution;
  result.picture->VerticalResolution = info.verticalResolution;
  result.scale = scale;
  result.origin = origin;
  return result;
}

}  // namespace

// Gives an empty pointer on any failure; callers that need the reason use ReadImage.
PicturePtr OpenAsPicture(const QString& path) { return ReadImage(path).picture; }

ImageReadResult ReadImage(const QString& path) {
  // Minimum sides of 0 set no bound, so a JPEG is decoded at full size and the choice of steps has
  // no effect.
  return read(path, 0, 0, JpegScales::PowersOfTwo, nullptr);
}

ImageReadResult ReadImageScaled(const QString& path, int minWidth, int minHeight,
                                JpegScales scales, const ImageInfo* judged) {
  return read(path, minWidth, minHeight, scales, judged);
}

// Draws the part `from` of a JPEG at the output size while decoding. An empty optional means this
// way does not serve and the caller should read the picture whole, which also reports any error in
// the file; a returned result may still hold a failure or a change.
std::optional<ImageReadResult> ReadImageResampled(const QString& path, int minWidth, int minHeight,
                                                  JpegScales scales, const QRectF& from,
                                                  QSize output, const ImageInfo* judged) {
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty() || sniffed.kind != Kind::Jpeg) return std::nullopt;
  const ImageInfo info = headerInfo(path, sniffed.kind);
  if (!info.ok() || qint64(info.width) * info.height * 4 > Picture::kMaxBytes) return std::nullopt;
  if (judged && !sameHeader(info, *judged)) {
    ImageReadResult result;
    result.changed = true;
    result.reason = kChanged;
    result.error = failure(path, kChanged);
    return result;
  }
  const std::optional<jpegread::Header> expected = storedHeader(judged);
  const jpegread::Resampled drawn =
      jpegread::DecodeResampled(path, minWidth, minHeight, Picture::kMaxBytes, jpegSteps(scales),
                                from, output, expected ? &*expected : nullptr);
  // Without its output (no memory to turn it), the picture is read whole; that fails likewise.
  if (!drawn.streamed || (drawn.error.isEmpty() && drawn.image.isNull())) return std::nullopt;
  ImageReadResult result;
  result.changed = drawn.changed;
  if (!drawn.error.isEmpty()) {
    result.reason = drawn.error;
    result.error = failure(path, drawn.error);
    return result;
  }
  result.picture = std::make_shared<Picture>(drawn.image);
  result.picture->HorizontalResolution = info.horizontalResolution;
  result.picture->VerticalResolution = info.verticalResolution;
  // The decoder's reduction, as in read(), not the ratio between `from` and the output size.
  result.scale = drawn.eighths / 8.0;
  return result;
}

// Does not apply the picture size limit, so an oversized image can have valid info here and still
// be refused by read().
ImageInfo ReadImageInfo(const QString& path) {
  const Sniffed sniffed = sniff(path);
  ImageInfo info;
  if (sniffed.error.isEmpty()) info = headerInfo(path, sniffed.kind);
  else info.error = sniffed.error;
  if (!info.ok()) {
    // headerInfo() and sniff() leave the bare reason in error; it moves to reason before error
    // becomes the full sentence.
    info.reason = info.error;
    info.error = failure(path, info.reason);
  }
  return info;
}
