#include "platform/ImageReader.h"

#include "platform/ImageReaderJpeg.h"
#include "platform/ImageReaderTags.h"
#include "platform/PsdReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <mutex>
#include <new>

namespace {

enum class Kind { Jpeg, Png, Tiff, Psd, Other };

Kind kindOf(const QByteArray& head) {
  if (head.startsWith("\xFF\xD8\xFF")) return Kind::Jpeg;
  if (head.startsWith("\x89PNG")) return Kind::Png;
  if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
    return Kind::Tiff;
  if (head.startsWith("8BPS")) return Kind::Psd;
  return Kind::Other;
}

QString failure(const QString& path, const QString& reason) {
  return QStringLiteral("The image \"%1\" cannot be read: %2.")
      .arg(QDir::toNativeSeparators(path), reason);
}

QString tooLarge(int width, int height) {
  return QStringLiteral("the image is too large (%1 x %2 pixels)").arg(width).arg(height);
}

// Qt refuses images beyond its allocation limit (256 MB by default); ours is 1 GiB.
void raiseQtAllocationLimit() {
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(int(Picture::kMaxBytes >> 20)); });
}

struct Sniffed {
  Kind kind = Kind::Other;
  QString error;
};

Sniffed sniff(const QString& path) {
  Sniffed s;
  QFile file(path);
  if (!QFileInfo(path).isFile()) {
    s.error = QFileInfo::exists(path) ? "it is not a file" : "the file does not exist";
    return s;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    s.error = file.errorString();
    return s;
  }
  s.kind = kindOf(file.read(8));
  return s;
}

// Size and orientation as Qt's reader of the format sees them, without decoding.
void qtHeader(const QString& path, ImageInfo& info) {
  raiseQtAllocationLimit();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid()) {
    info.error = reader.errorString();
    return;
  }
  info.format = QString::fromLatin1(reader.format());
  const bool quarter = reader.transformation() & QImageIOHandler::TransformationRotate90;
  info.width = quarter ? size.height() : size.width();
  info.height = quarter ? size.width() : size.height();
}

void setResolution(ImageInfo& info, int dpiX, int dpiY) {
  if (dpiX > 0 && dpiY > 0) {
    info.horizontalResolution = dpiX;
    info.verticalResolution = dpiY;
  }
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
  reader.setAutoTransform(true);
  QImage image;
  if (!reader.read(&image)) error = reader.errorString();
  return image;
}

ImageReadResult read(const QString& path, int minWidth, int minHeight, JpegScales scales) {
  ImageReadResult result;
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty()) {
    result.error = failure(path, sniffed.error);
    return result;
  }
  const ImageInfo info = headerInfo(path, sniffed.kind);
  if (!info.ok()) {
    result.error = failure(path, info.error);
    return result;
  }
  if (qint64(info.width) * info.height * 4 > Picture::kMaxBytes) {
    result.error = failure(path, tooLarge(info.width, info.height));
    return result;
  }

  QImage image;
  QString error;
  double scale = 1.0;
  if (sniffed.kind == Kind::Jpeg) {
    const jpegread::Steps steps = scales == JpegScales::Eighths ? jpegread::Steps::Eighths
                                                                : jpegread::Steps::PowersOfTwo;
    jpegread::Decoded decoded =
        jpegread::Decode(path, minWidth, minHeight, Picture::kMaxBytes, steps);
    image = decoded.image;
    error = decoded.error;
    scale = decoded.eighths / 8.0;
  } else if (sniffed.kind == Kind::Psd) {
    psd::Image psd = psd::Read(path, Picture::kMaxBytes);
    image = psd.pixels;
    error = psd.error;
  } else {
    image = readWithQt(path, error);
  }
  if (image.isNull()) {
    result.error = failure(path, error.isEmpty() ? QStringLiteral("unknown error") : error);
    return result;
  }
  try {
    result.picture = std::make_shared<Picture>(image);
  } catch (const std::exception&) {
    result.error = failure(path, tooLarge(image.width(), image.height()));
    return result;
  }
  result.picture->HorizontalResolution = info.horizontalResolution;
  result.picture->VerticalResolution = info.verticalResolution;
  result.scale = scale;
  return result;
}

}  // namespace

PicturePtr OpenAsPicture(const QString& path) { return ReadImage(path).picture; }

ImageReadResult ReadImage(const QString& path) { return read(path, 0, 0, JpegScales::PowersOfTwo); }

ImageReadResult ReadImageScaled(const QString& path, int minWidth, int minHeight,
                                JpegScales scales) {
  return read(path, minWidth, minHeight, scales);
}

ImageInfo ReadImageInfo(const QString& path) {
  const Sniffed sniffed = sniff(path);
  if (!sniffed.error.isEmpty()) {
    ImageInfo info;
    info.error = failure(path, sniffed.error);
    return info;
  }
  ImageInfo info = headerInfo(path, sniffed.kind);
  if (!info.ok()) info.error = failure(path, info.error);
  return info;
}
