#pragma once
// Image files for tests, made on the spot: a pattern of four coloured quadrants (so any turn or
// mirror shows), written as JPEG (RGB, grey or CMYK, baseline or progressive, with or without
// density, EXIF orientation and restart markers), PNG, TIFF and PSD (8/16 bits, grey/RGB/CMYK,
// raw/RLE, PSD or PSB).
#include "platform/picture/Color.h"
#include "platform/picture/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace testsupport {

// Quadrant colours of QuadrantImage, far apart from each other and from white.
inline constexpr QRgb kTopLeft = 0xffdc1e1e;      // red
inline constexpr QRgb kTopRight = 0xff1ec828;     // green
inline constexpr QRgb kBottomLeft = 0xff1e28dc;   // blue
inline constexpr QRgb kBottomRight = 0xfff0dc14;  // yellow

// width x height, Format_RGB32, each quadrant one flat colour.
QImage QuadrantImage(int width, int height);
// The colour at the centre of each quadrant of an image, in the order TL, TR, BL, BR.
struct Quadrants {
  QRgb topLeft, topRight, bottomLeft, bottomRight;
};
Quadrants QuadrantsOf(const QImage& image);
// Every channel within tolerance.
bool Near(QRgb a, QRgb b, int tolerance);
// Format_ARGB32: the left half `left` (opaque), the right half `right` with its own alpha.
QImage HalfTransparentImage(int width, int height, QRgb left, QRgb right);
// A new picture filled with one colour.
PicturePtr SolidPicture(int width, int height, Color color);
// Black and white squares of `cell` pixels.
QImage Checkerboard(int width, int height, int cell);

// The image's pixels as Adobe RGB holds the same colours, with that colour space attached (Qt's
// PNG and TIFF writers embed it); and the Adobe RGB profile itself, to embed by hand.
QImage InAdobeRgb(const QImage& srgb);
QByteArray AdobeRgbProfile();

enum class JpegColor { Rgb, Gray, Cmyk };
struct JpegOptions {
  int quality = 95;
  int dpi = 0;           // 0: no density (JFIF unit 0, aspect 1:1); CMYK: a Photoshop segment
  int orientation = 0;   // 0: no EXIF block; 1..8: an EXIF block with this orientation
  JpegColor color = JpegColor::Rgb;
  bool exifLittleEndian = false;  // "II" byte order in the EXIF block (else "MM")
  QByteArray iccProfile{};        // embedded in APP2 segments when not empty
  bool progressive = false;       // several scans, as libjpeg's simple progression writes them
  // CMYK: Adobe's marker, with its ink as YCCK; else its ink as it is, with no marker (as GDAL
  // writes it).
  bool adobeMarker = true;
  int restartInterval = 0;  // MCUs between restart markers; 0: none
};
// Written with libjpeg; CMYK in Adobe's inverted form.
QByteArray MakeJpeg(const QImage& image, const JpegOptions& options = {});
void WriteJpeg(const QString& path, const QImage& image, const JpegOptions& options = {});
// The APP1 segment (marker, length, "Exif\0\0", a TIFF block with one orientation tag).
QByteArray ExifOrientationSegment(int orientation, bool littleEndian = false);

void WritePng(const QString& path, const QImage& image, int dpi = 72);
void WriteTiff(const QString& path, const QImage& image, int dpi = 72);

enum class PsdMode { Gray = 1, Rgb = 3, Cmyk = 4 };
// One layer of a Photoshop file, as PsdOptions' layerStack lists them.
struct PsdLayer {
  QImage image{};  // its colours and their transparency; null: an empty layer, as a fill's is
  QPoint at{};     // its top left corner on the canvas
  int compression = -1;  // raw (0), RLE (1), ZIP (2) or ZIP with prediction (3); -1: as the merged image
  int opacity = 255;
  bool hidden = false;
  int flags = 0;        // flags beside hidden's (0x18: its pixels are not what it shows)
  bool opaque = false;  // no transparency channel, as a background layer has none
  std::vector<std::pair<QByteArray, QByteArray>> blocks{};  // its additional information: key, data
  QByteArray blendMode = "norm";
  bool clipped = false;
  QByteArray mask{};       // its layer mask data (rectangle, default colour, flags); none where empty
  QByteArray ranges{};     // its blending ranges; none where empty
  QByteArray extraTail{};  // bytes after its blocks, in its extra data
  // Each colour channel's samples all this stored value (at the file's depth), in place of the
  // picture's colours: as ag-psd stores black in CMYK. Empty: from the picture.
  std::vector<int> storedColour{};
  // Channels after its own, each its id and its data as stored (its compression first).
  std::vector<std::pair<int, QByteArray>> moreChannels{};
  QByteArray channelTail{};  // bytes after each of its own channels' coded data, counted in its length
  int rowsBeyondPicture = 0;  // rows its record gives it beyond its picture's (fewer where negative)
};

struct PsdOptions {
  int depth = 8;          // 8 or 16
  PsdMode mode = PsdMode::Rgb;
  bool rle = false;
  int version = 1;        // 1 PSD, 2 PSB
  int dpi = 0;            // 0: no resolution resource
  bool alpha = false;     // an extra channel marked as the merged image's transparency, the
                          // colours stored composed over white as Photoshop stores them
  bool straight = false;  // with alpha: the colours stored as they are, as ImageMagick stores them
  // With alpha, composed over white: the pixels of no opacity keep their own colours, as ag-psd
  // stores them.
  bool clearKept = false;
  int colorModeOverride = -1;  // write another colour mode number (for unsupported-mode tests)
  QByteArray iccProfile{};  // an ICC profile resource when not empty
  // A version-info resource whose hasRealMergedData byte is this: 0 as Photoshop writes a file
  // saved without "Maximize Compatibility", 1 with it; -1: no such resource.
  int realMergedData = -1;
  QString writer = QStringLiteral("Adobe Photoshop");  // the version info's writer name
  // Image resources of these ids, four bytes of zeros each, after the others: the marks writers
  // leave (GIMP's channel names, layer state and display info; ag-psd's layer groups).
  std::vector<quint16> markResources{};
  // Each colour channel of the merged image all this stored value (at its depth), in place of the
  // picture's colours: as ag-psd leaves an empty merged image in CMYK. Empty: from the picture.
  std::vector<int> storedColour{};
  // The layers the file says it has beside its merged image (their records are left out). With
  // alpha and no transparencyBlock the count is negative, as Photoshop marks a transparent merged
  // image in an 8-bit file.
  int layers = 0;
  // Layers beside the merged image, bottom first, recorded with their data.
  std::vector<PsdLayer> layerStack{};
  // Where not null, one layer more on top, recorded with its data: its colours and
  // their transparency from this picture, coded as the merged image (raw or RLE) or, where
  // layerCompression is 0 on, raw (0), RLE (1) or ZIP (2); its top left corner on the canvas, its
  // opacity, and whether it is hidden.
  QImage layerImage{};
  int layerCompression = -1;
  QPoint layerAt{};
  int layerOpacity = 255;
  bool layerHidden = false;
  // Blocks of the layer and mask section's additional information: "Lr16" or "Lr32" holds the
  // layer count in place of the layer information, as 16 and 32-bit files keep it;
  // "Mtrn", "Mt16" or "Mt32" marks the merged image's transparency; others are empty (Krita's
  // "Patt").
  QByteArray layersBlock{};
  QByteArray transparencyBlock{};
  std::vector<QByteArray> emptyBlocks{};
  QByteArray moreBlocks{};  // blocks after those, as stored (signature, key, length, data)
  int blockPadding = 0;  // zeros after each block, which its length does not count
};
QByteArray MakePsd(const QImage& image, const PsdOptions& options);
void WritePsd(const QString& path, const QImage& image, const PsdOptions& options = {});

// A PNG whose header claims width x height, with no image data.
QByteArray PngHeaderOnly(quint32 width, quint32 height);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Pieces the crafted files are made of: an unsigned number of `bytes` bytes, big-endian; a PNG
// chunk (length, type, data, and the CRC of type and data); a failed step of making a fixture,
// thrown with what failed.
void AppendBE(QByteArray& out, quint64 value, int bytes);
QByteArray PngChunk(const char* type, const QByteArray& data);
void Require(bool ok, const QString& what);

}  // namespace testsupport
