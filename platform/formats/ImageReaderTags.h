#pragma once
// Header facts of image files read without decoding pixels: the TIFF tag directory (TIFF files
// and the EXIF block of JPEG files, PNG eXIf chunks), Photoshop resources, and the EXIF
// orientation applied to pixels.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace imagetags {

// What the first tag directory of a TIFF structure says; 0 where a tag is missing.
struct TiffTags {
  bool valid = false;
  int width = 0;
  int height = 0;
  int orientation = 0;        // EXIF / TIFF orientation 1..8
  double xResolution = 0;     // in the unit below
  double yResolution = 0;
  int resolutionUnit = 2;     // 1 none, 2 inch, 3 centimetre
};

// Reads `length` bytes at `offset` of the structure; fewer (or none) past its end.
using ByteSource = std::function<QByteArray(qint64 offset, int length)>;
TiffTags ReadTiffTags(const ByteSource& bytes);
TiffTags ReadTiffTags(const QByteArray& data);
// The EXIF block of a JPEG APP1 segment ("Exif\0\0" then a TIFF structure).
TiffTags ReadExifTags(const QByteArray& app1);

// Dots per inch from a resolution in the given TIFF unit; 0 when there is none.
int DpiFromTiff(double resolution, int unit);
// Dots per inch from dots per metre, rounded.
int DpiFromDotsPerMetre(double dotsPerMetre);

struct Resolution {
  int dpiX = 0;  // 0: none given
  int dpiY = 0;
};
// Where the data of a resource lies in a block of Photoshop image resources ("8BIM" records), as
// PSD files and the APP13 segment of JPEG files ("Photoshop 3.0\0" then the block) hold them.
struct ResourcePlace {
  qint64 at = -1;  // from the block's start; -1: not found
  quint32 size = 0;
  bool Found() const { return at >= 0; }
};
// The place of the first resource with each of `ids` in a block of `length` bytes read through
// `bytes`, found by the resources' headers alone: their data is not read, whatever its size. A
// resource whose data runs past the block is none. The first kMaxPhotoshopResources resources are
// walked (a file holds a few dozen); `walkedIds`, when given, gets the id of each, in the block's order.
std::vector<ResourcePlace> FindPhotoshopResources(const ByteSource& bytes, qint64 length,
                                                  const std::vector<quint16>& ids,
                                                  std::vector<quint16>* walkedIds = nullptr);
inline constexpr int kMaxPhotoshopResources = 10000;
// The data of the first resource with this id in such a block; empty when there is none.
QByteArray ReadPhotoshopResource(const QByteArray& resources, quint16 id);
// Photoshop image resources by id: those read (the resolution, the colour profile, a PSD's version
// info) and those whose presence marks a PSD's writer (psd/PsdWriterMarks.h).
inline constexpr quint16 kPhotoshopResolution = 1005;       // 0x03ED
inline constexpr quint16 kPhotoshopChannelNames = 1006;
inline constexpr quint16 kPhotoshopLayerState = 1024;
inline constexpr quint16 kPhotoshopLayerGroups = 1026;
inline constexpr quint16 kPhotoshopIptc = 1028;
inline constexpr quint16 kPhotoshopIccProfile = 1039;       // 0x040F
inline constexpr quint16 kPhotoshopVersionInfo = 1057;      // 0x0421
inline constexpr quint16 kPhotoshopXmp = 1060;
inline constexpr quint16 kPhotoshopLayerGroupIds = 1072;
inline constexpr quint16 kPhotoshopDisplayInfo = 1077;
// The resolution in the data of a resolution resource (0x03ED).
Resolution PhotoshopResolution(const QByteArray& info);
// The resolution resource in such a block.
Resolution ReadPhotoshopResolution(const QByteArray& resources);
Resolution ReadPhotoshopApp13Resolution(const QByteArray& app13);

// The pixels turned as an EXIF orientation (1..8) asks, so that they show upright; other values
// leave them as they are. Orientations 5..8 exchange width and height.
QImage ApplyOrientation(QImage image, int orientation);
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
// The rectangle of the stored pixels that shows as `upright` once they are turned as the
// orientation asks; uprightSize is the size of the turned picture. Pixel edges map onto pixel
// edges, so a rectangle of whole pixels stays one.
QRectF StoredRect(int orientation, const QRectF& upright, const QSizeF& uprightSize);
// The reverse: where the rectangle `stored` of a stored picture of storedSize pixels shows once
// the picture is turned as the orientation asks.
QRectF UprightRect(int orientation, const QRectF& stored, const QSizeF& storedSize);

}  // namespace imagetags
