/*
 * Builds test pictures and encodes them as the bytes of JPEG, PSD, PSB, PNG and TIFF files, partly
 * through libjpeg and Qt and partly field by field. The hand-made formats rest on AppendBE for
 * big-endian fields, and a length is written once the bytes it counts are complete. MakePsd joins
 * header, resources, layer section and merged image; layers and merged image take their samples
 * from storedSample and their coding from codedRows. No state is kept between calls, so a result
 * follows from the arguments alone. Failures that pass through Require end in an exception.
 */
#include "support/ImageFixtures.h"

#include "platform/picture/Graphics.h"
#include "support/ColourFixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace testsupport {
namespace {

// One Photoshop image resource record: signature, id, an empty name, the data padded to even.
QByteArray photoshopResource(quint16 id, const QByteArray& data) {
  QByteArray r("8BIM");
  AppendBE(r, id, 2);
  AppendBE(r, 0, 2);  // empty name, padded
  AppendBE(r, quint64(data.size()), 4);
  r += data;
  // The length above counts the data without this byte: 5 bytes of data declare 5 and take 6.
  if (data.size() % 2) r.append('\0');
  return r;
}

// A Photoshop image resource block holding just the resolution.
QByteArray resolutionResource(int dpi) {
  QByteArray data;
  for (int axis = 0; axis < 2; ++axis) {
    // 300 dpi becomes 0x012C0000. With its two unit fields an axis takes 8 bytes, so the record's
    // data is 16 bytes and needs no padding.
    AppendBE(data, quint64(dpi) << 16, 4);  // pixels per inch, 16.16 fixed point
    AppendBE(data, 1, 2);
    AppendBE(data, 1, 2);
  }
  return photoshopResource(0x03ED, data);
}

// The version-info resource (0x0421): version, hasRealMergedData, writer and reader names as
// Unicode strings (a count, then UTF-16 big-endian), file version.
QByteArray versionInfoResource(int realMergedData, const QString& writer) {
  QByteArray data;
  AppendBE(data, 1, 4);
  data.append(char(realMergedData));
  for (const QString& name : {writer, QStringLiteral("Adobe Photoshop 2024")}) {
    // The count is of UTF-16 units, not bytes, and no terminator follows the text.
    AppendBE(data, quint64(name.size()), 4);
    for (const QChar c : name) AppendBE(data, c.unicode(), 2);
  }
  AppendBE(data, 1, 4);
  return photoshopResource(0x0421, data);
}

// Codes a row from left to right, taking a run wherever at least two equal bytes stand and a
// literal stretch otherwise. The bytes A A A B C become FE A 01 B C. Runs and literals stop at 128
// bytes, so the header 0x80, which PackBits reserves as a no-op, does not occur. An empty row
// gives no bytes.
QByteArray packBits(const QByteArray& row) {
  QByteArray out;
  int i = 0;
  const int n = int(row.size());
  while (i < n) {
    int run = 1;
    while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out.append(char(1 - run));
      out.append(row[i]);
      i += run;
      continue;
    }
    // The first byte is known to differ from its successor, so it is taken unchecked and the loop
    // moves on by at least one. The stretch ends before the next equal pair, which is left for a
    // run: A B B becomes 00 A FF B.
    int literal = 1;
    while (i + literal < n && literal < 128 &&
           !(i + literal + 1 < n && row[i + literal] == row[i + literal + 1]))
      ++literal;
    out.append(char(literal - 1));
    out.append(row.mid(i, literal));
    i += literal;
  }
  return out;
}

// One block of the layer and mask section's additional information; a PSB gives the length of
// the layers' and the transparency's blocks in 8 bytes. Padding follows it, uncounted.
QByteArray layerBlock(const QByteArray& key, const QByteArray& data, const PsdOptions& o) {
  // Only the first two letters of the key decide, so Lr16 and Mt16 both get the long form in a
  // PSB. A length of the wrong width would make a reader lose its place for whatever follows.
  const bool longLength = o.version == 2 && (key.startsWith("Lr") || key.startsWith("Mt"));
  QByteArray b = "8BIM" + key;
  AppendBE(b, quint64(data.size()), longLength ? 8 : 4);
  return b + data + QByteArray(o.blockPadding, '\0');
}

// Modes other than grey and RGB count as four inks. The number is also the index by which
// storedSample knows the transparency.
int colorChannelsOf(PsdMode mode) { return mode == PsdMode::Gray ? 1 : mode == PsdMode::Rgb ? 3 : 4; }

// A sample of channel c (of the colour channels, then transparency) of a pixel as Photoshop
// stores it: ink inverted.
int storedSample(const PsdOptions& o, int c, QRgb p) {
  // This test comes first because the index of the transparency depends on the mode: 1 for grey, 3
  // for RGB, 4 for ink. The grey branch ignores c and would otherwise return grey for it.
  if (c == colorChannelsOf(o.mode)) return qAlpha(p);
  if (o.mode == PsdMode::Gray) return qGray(p);
  if (o.mode == PsdMode::Rgb) return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
  // Inverted, 255 means no ink and 0 full ink, so white is 255 in each of the modes.
  return 255 - NaiveInk(p)[size_t(c)];
}

// A row of big-endian samples of `sampleBytes` each, every sample stored as its difference from
// the one before it (the first as it is), as ZIP with prediction stores them.
QByteArray predicted(const QByteArray& row, int sampleBytes) {
  QByteArray out;
  // Starting from 0 stores the first sample unchanged. The function sees one row at a time, so
  // prediction begins afresh with each row.
  quint64 before = 0;
  const quint64 mask = sampleBytes == 2 ? 0xffff : 0xff;
  for (qsizetype at = 0; at + sampleBytes <= row.size(); at += sampleBytes) {
    quint64 sample = 0;
    for (int i = 0; i < sampleBytes; ++i) sample = sample << 8 | uchar(row[at + i]);
    // Negative differences wrap within the sample's width: the 8-bit samples 10, 12, 11 are stored
    // as 10, 2, 255, and a reader's sum modulo 256 gives them back.
    AppendBE(out, (sample - before) & mask, sampleBytes);
    before = sample;
  }
  return out;
}

// Rows of `bytes` coded by `compression` (raw 0, RLE 1, ZIP 2, ZIP with prediction 3, of samples
// of `sampleBytes`), after their compression: RLE's row lengths first.
QByteArray codedRows(const std::vector<QByteArray>& rows, int compression, int version, int sampleBytes = 1) {
  QByteArray out;
  // A number other than 1, 2 or 3 is declared as given over rows stored raw.
  AppendBE(out, quint64(compression), 2);
  if (compression == 2 || compression == 3) {
    // The rows are joined before deflating, so the channel is one zlib stream without row lengths.
    QByteArray raw;
    for (const QByteArray& row : rows) raw += compression == 3 ? predicted(row, sampleBytes) : row;
    return out + qCompress(raw).mid(4);  // Qt's length prefix off: a zlib stream
  }
  std::vector<QByteArray> coded = rows;
  if (compression == 1) {
    for (QByteArray& row : coded) row = packBits(row);
    // The lengths of the whole set of rows stand before the first coded byte, which is why packing
    // and writing are separate loops. They take 2 bytes in a PSD and 4 in a PSB.
    for (const QByteArray& row : coded) AppendBE(out, quint64(row.size()), version == 1 ? 2 : 4);
  }
  for (const QByteArray& row : coded) out += row;
  return out;
}

// The layers of the options, bottom first: the stack, then the one layer of layerImage on top.
std::vector<PsdLayer> layersOf(const PsdOptions& o) {
  std::vector<PsdLayer> layers = o.layerStack;
  if (!o.layerImage.isNull())
    layers.push_back({.image = o.layerImage, .at = o.layerAt, .compression = o.layerCompression,
                      .opacity = o.layerOpacity, .hidden = o.layerHidden});
  return layers;
}

// One layer's record, and its channels' data after it: its colours and their transparency (-1,
// first) from its picture, coded as asked or as the merged image; an empty layer's channels each
// only their compression.
std::pair<QByteArray, QByteArray> layerRecord(const PsdOptions& o, const PsdLayer& layer) {
  const QImage image = layer.image.convertToFormat(QImage::Format_ARGB32);
  const int colorChannels = colorChannelsOf(o.mode);
  QByteArray record, data;
  const QPoint at = layer.at;
  // The order is top, left, bottom, right. Negative positions keep their two's complement: a
  // picture of 4 rows at y = -2 gives 0xFFFFFFFE and 2. rowsBeyondPicture stretches the declared
  // rectangle without adding rows of data.
  for (int v : {at.y(), at.x(), at.y() + image.height() + layer.rowsBeyondPicture, at.x() + image.width()})
    AppendBE(record, quint64(quint32(v)), 4);
  const int first = layer.opaque ? 0 : -1;
  // Starting at -1 adds the transparency to the count: an RGB layer has 3 - (-1) = 4 channels, an
  // opaque one 3 - 0 = 3, before the additional ones.
  AppendBE(record, quint64(colorChannels - first + int(layer.moreChannels.size())), 2);
  // Writes a channel's entry and its data in one step, so both lists keep the same order, the only
  // link between them. The length includes the compression word and any tail; the id -1 is stored
  // as 0xFFFF.
  const auto addChannel = [&](int id, const QByteArray& channel) {
    AppendBE(record, quint64(quint16(qint16(id))), 2);
    AppendBE(record, quint64(channel.size()), o.version == 1 ? 4 : 8);
    data += channel;
  };
  for (int c = first; c < colorChannels; ++c) {
    std::vector<QByteArray> rows;
    for (int y = 0; y < image.height(); ++y) {
      QByteArray row;
      for (int x = 0; x < image.width(); ++x) {
        // A stored colour is already at the file's depth and is not scaled; it needs an entry for
        // each colour channel and leaves transparency to the picture. Other samples are 8-bit, and
        // times 257 they fill 16 bits exactly: 255 becomes 65535.
        const int stored = c >= 0 && !layer.storedColour.empty()
                               ? layer.storedColour[size_t(c)]
                               : storedSample(o, c < 0 ? colorChannels : c, image.pixel(x, y)) * (o.depth == 16 ? 257 : 1);
        AppendBE(row, quint64(stored), o.depth / 8);
      }
      rows.push_back(row);
    }
    // A negative layer compression means following the merged image. A null picture is forced to
    // raw, since it has no rows to code.
    const int compression = image.isNull() ? 0 : layer.compression >= 0 ? layer.compression : o.rle ? 1 : 0;
    addChannel(c, codedRows(rows, compression, o.version, o.depth / 8) + layer.channelTail);
  }
  // These bytes go in as they are, without codedRows, so they must bring their own compression
  // word.
  for (const auto& [id, channel] : layer.moreChannels) addChannel(id, channel);
  record += "8BIM" + layer.blendMode;
  record += char(layer.opacity);
  record += char(layer.clipped ? 1 : 0);
  // Bit 1 marks a hidden layer. The caller's flags are added to it and can set bits but not clear
  // this one.
  record += char((layer.hidden ? 0x02 : 0) | layer.flags);
  record += '\0';
  QByteArray extra;
  // Both parts are written even when empty, as a zero length, because a reader finds the name by
  // passing over them.
  for (const QByteArray& part : {layer.mask, layer.ranges}) {
    AppendBE(extra, quint64(part.size()), 4);
    extra += part;
  }
  // The length byte and three letters make four bytes, the multiple to which the format pads a
  // layer's name; another length would need padding. A name beginning with a hexadecimal digit
  // would be swallowed by the escape.
  extra += QByteArray("\x03one", 4);  // a name
  for (const auto& [key, blockData] : layer.blocks) {
    extra += "8BIM" + key;
    AppendBE(extra, quint64(blockData.size()), 4);
    extra += blockData;
  }
  extra += layer.extraTail;
  // Taken after the tail is added, so the declared length covers the mask, ranges, name, blocks
  // and tail together.
  AppendBE(record, quint64(extra.size()), 4);
  return {record + extra, data};
}

// The layer information: the records, then every layer's channels' data.
QByteArray layerRecords(const PsdOptions& o, const std::vector<PsdLayer>& layers) {
  QByteArray records, data;
  for (const PsdLayer& layer : layers) {
    // The file holds no pointer from a record to its channel data; a reader pairs them by order,
    // so both are gathered in the same pass.
    const auto [record, channels] = layerRecord(o, layer);
    records += record;
    data += channels;
  }
  return records + data;
}

// The layer and mask section: the layer information (its count alone, or a layer's record and
// data), an empty global mask, and the additional blocks asked for; none where the options ask for
// nothing of it.
QByteArray layerSection(const PsdOptions& o) {
  const int lengthSize = o.version == 1 ? 4 : 8;
  // A negative count tells a reader that the merged image's first extra channel is transparency.
  // Where a transparency block is asked for, that block says it and the count stays positive.
  const bool negative = o.alpha && o.transparencyBlock.isEmpty();
  const std::vector<PsdLayer> stack = layersOf(o);
  // Real layers decide the number if there are any; otherwise o.layers is declared with no records
  // behind it.
  const int layers = stack.empty() ? o.layers : int(stack.size());
  // Zero has no negative, so transparency without layers is declared as -1; with two layers it is
  // -2, stored as 0xFFFE.
  const int count = negative ? -std::max(layers, 1) : layers;
  QByteArray section;
  if (o.alpha || layers || !o.layersBlock.isEmpty() || !o.transparencyBlock.isEmpty() || !o.emptyBlocks.empty() ||
      !o.moreBlocks.isEmpty()) {
    QByteArray counted;
    AppendBE(counted, quint64(quint16(qint16(count))), 2);
    counted += layerRecords(o, stack);
    if (o.layersBlock.isEmpty()) {
      AppendBE(section, quint64(counted.size()), lengthSize);
      section += counted;
    } else {
      // The ordinary layer information is left empty here, because the count and records go into
      // the additional block after the mask.
      AppendBE(section, 0, lengthSize);
    }
    AppendBE(section, 0, 4);  // no global layer mask
    // The two zero bytes are inside the block's length, unlike the padding that layerBlock adds.
    if (!o.layersBlock.isEmpty()) section += layerBlock(o.layersBlock, counted + QByteArray(2, '\0'), o);
    if (!o.transparencyBlock.isEmpty()) section += layerBlock(o.transparencyBlock, {}, o);
    for (const QByteArray& key : o.emptyBlocks) section += layerBlock(key, {}, o);
    section += o.moreBlocks;
  }
  QByteArray out;
  // The length is written even for an empty section, as 4 or 8 zero bytes, since the merged image
  // is found by passing over it.
  AppendBE(out, quint64(section.size()), lengthSize);
  return out + section;
}

}  // namespace

QImage QuadrantImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // With an odd size the middle column and row go right and down: of 5 columns, 0 and 1 are
      // left, 2 to 4 right.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      row[x] = bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
    }
  }
  return image;
}

// Samples the middle of each quarter, away from the borders where scaling or JPEG coding mixes
// colours. At 100 x 100 that is 25 and 75 on both axes, so pictures of different sizes can be
// compared.
Quadrants QuadrantsOf(const QImage& image) {
  const int w = image.width(), h = image.height();
  return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
          image.pixel(3 * w / 4, 3 * h / 4)};
}

// Compares channel by channel with the tolerance included, and ignores alpha.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The left colour is made opaque whatever its alpha, while the right one keeps its own. With an
// odd width the right half is the wider.
QImage HalfTransparentImage(int width, int height, QRgb left, QRgb right) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? left | 0xff000000u : right);
  return image;
}

PicturePtr SolidPicture(int width, int height, Color color) {
  PicturePtr p = NewPicture(width, height);
  Require(p != nullptr, "cannot make a picture");
  p->Graphics().ForeColor = color;
  p->Graphics().FillRect(0, 0, width, height);
  return p;
}

// The top left cell is black. The cell size divides the coordinates, so it must not be zero.
QImage Checkerboard(int width, int height, int cell) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, ((x / cell + y / cell) % 2) ? 0xffffffffu : 0xff000000u);
  return image;
}

QByteArray ExifOrientationSegment(int orientation, bool littleEndian) {
  // Fields are reversed one at a time, because byte order applies within a field and not to their
  // sequence.
  auto put = [littleEndian](QByteArray& out, quint64 value, int bytes) {
    QByteArray field;
    AppendBE(field, value, bytes);
    if (littleEndian) std::reverse(field.begin(), field.end());
    out += field;
  };
  QByteArray tiff = littleEndian ? QByteArray("II\x2a\0", 4) : QByteArray("MM\0\x2a", 4);
  // Offsets count from the byte-order mark, not from the Exif prefix added later.
  put(tiff, 8, 4);            // first directory right after the header
  put(tiff, 1, 2);            // one entry
  put(tiff, 0x0112, 2);       // Orientation
  put(tiff, 3, 2);            // SHORT
  put(tiff, 1, 4);            // one value
  put(tiff, orientation, 2);  // value, left-justified in the 4-byte field
  put(tiff, 0, 2);
  put(tiff, 0, 4);            // no next directory
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  // The JPEG length is big-endian whatever the order inside the TIFF, and counts itself: 26 bytes
  // of TIFF and 6 of prefix give 34.
  AppendBE(segment, quint64(payload.size() + 2), 2);
  return segment + payload;
}

QByteArray MakeJpeg(const QImage& image, const JpegOptions& options) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int components = options.color == JpegColor::Gray ? 1 : options.color == JpegColor::Cmyk ? 4 : 3;
  // Rows are packed without padding, so row y starts at y * width * components, which the scanline
  // loop below relies on.
  std::vector<uchar> pixels(size_t(rgb.width()) * rgb.height() * components);
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      uchar* o = &pixels[(size_t(y) * rgb.width() + x) * components];
      if (components == 1) {
        o[0] = uchar(qGray(p));
      } else if (components == 3) {
        o[0] = uchar(qRed(p)), o[1] = uchar(qGreen(p)), o[2] = uchar(qBlue(p));
      } else {
        // Adobe CMYK: inverted ink.
        const std::array<int, 4> ink = NaiveInk(p);
        for (int c = 0; c < 4; ++c) o[c] = uchar(255 - ink[size_t(c)]);
      }
    }
  }

  // With a null buffer, libjpeg allocates the memory and may replace it as the output grows.
  // Pointer and size are therefore read after jpeg_finish_compress.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // This handler must be in place before jpeg_create_compress, which can already report errors.
  // Its default action on a fatal error is to exit the process, not to throw.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(rgb.width());
  cinfo.image_height = JDIMENSION(rgb.height());
  cinfo.input_components = components;
  // Must be set before jpeg_set_defaults, which derives the file's colour space from it. The call
  // also resets the other parameters, so the options are applied after it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  if (components == 4) {
    jpeg_set_colorspace(&cinfo, options.adobeMarker ? JCS_YCCK : JCS_CMYK);
    // jpeg_set_colorspace turns this marker on for both CMYK and YCCK, so the choice has to be
    // made after it.
    cinfo.write_Adobe_marker = options.adobeMarker;
  }
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // The scan script is built from the components and colour space, so those must be settled by
  // now.
  if (options.progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_interval = unsigned(options.restartInterval);
  // JFIF covers grey and YCbCr only. Without its header the density fields below are not written,
  // hence the separate resource for CMYK.
  cinfo.write_JFIF_header = components != 4;
  cinfo.density_unit = options.dpi > 0 ? 1 : 0;
  cinfo.X_density = cinfo.Y_density = UINT16(options.dpi > 0 ? options.dpi : 1);
  jpeg_start_compress(&cinfo, TRUE);
  // libjpeg accepts markers only between jpeg_start_compress and the first scanline.
  if (options.orientation > 0) {
    // The first 4 bytes, marker and length, are dropped because jpeg_write_marker writes its own.
    const QByteArray exif = ExifOrientationSegment(options.orientation, options.exifLittleEndian).mid(4);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                      unsigned(exif.size()));
  }
  if (!options.iccProfile.isEmpty())
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(options.iccProfile.constData()),
                           unsigned(options.iccProfile.size()));
  if (options.dpi > 0 && components == 4) {
    // No JFIF header beside Adobe's CMYK: the resolution goes into a Photoshop segment.
    const QByteArray app13 = QByteArray("Photoshop 3.0\0", 14) + resolutionResource(options.dpi);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 13, reinterpret_cast<const JOCTET*>(app13.constData()),
                      unsigned(app13.size()));
  }
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &pixels[size_t(cinfo.next_scanline) * rgb.width() * components];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copied before the release; jpeg_destroy_compress does not free the output buffer, which
  // belongs to the caller.
  const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
  free(buffer);
  return bytes;
}

void WriteJpeg(const QString& path, const QImage& image, const JpegOptions& options) {
  WriteBytes(path, MakeJpeg(image, options));
}

namespace {
void writeWithQt(const QString& path, const QImage& image, int dpi, const char* format) {
  QImage copy = image;
  // Qt keeps the resolution as whole dots per metre, so it is rounded: 300 dpi is 11811.02 and
  // becomes 11811, 72 dpi becomes 2835.
  copy.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
  copy.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
  QImageWriter writer(path, format);
  Require(writer.write(copy), "cannot write " + path + ": " + writer.errorString());
}
}  // namespace

QImage InAdobeRgb(const QImage& srgb) {
  QImage image = srgb;
  // This only labels the pixels, while the next call changes their values; without a source space
  // there would be nothing to convert from.
  image.setColorSpace(QColorSpace(QColorSpace::SRgb));
  image.convertToColorSpace(QColorSpace(QColorSpace::AdobeRgb));
  return image;
}

QByteArray AdobeRgbProfile() { return QColorSpace(QColorSpace::AdobeRgb).iccProfile(); }

void WritePng(const QString& path, const QImage& image, int dpi) { writeWithQt(path, image, dpi, "png"); }

void WriteTiff(const QString& path, const QImage& image, int dpi) { writeWithQt(path, image, dpi, "tiff"); }

QByteArray MakePsd(const QImage& image, const PsdOptions& o) {
  const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
  const int w = rgb.width(), h = rgb.height();
  const int colorChannels = colorChannelsOf(o.mode);
  const int channels = colorChannels + (o.alpha ? 1 : 0);

  QByteArray out("8BPS");
  AppendBE(out, quint64(o.version), 2);
  out.append(QByteArray(6, '\0'));
  AppendBE(out, quint64(channels), 2);
  AppendBE(out, quint64(h), 4);
  AppendBE(out, quint64(w), 4);
  AppendBE(out, quint64(o.depth), 2);
  // The override changes the declared mode alone; the channels are still counted and filled by
  // o.mode.
  AppendBE(out, quint64(o.colorModeOverride >= 0 ? o.colorModeOverride : int(o.mode)), 2);
  AppendBE(out, 0, 4);  // no colour mode data

  QByteArray resources = o.dpi > 0 ? resolutionResource(o.dpi) : QByteArray();
  if (!o.iccProfile.isEmpty()) resources += photoshopResource(0x040F, o.iccProfile);
  // A negative value leaves the resource out, which differs from 0: that writes one saying there
  // is no real merged image.
  if (o.realMergedData >= 0) resources += versionInfoResource(o.realMergedData, o.writer);
  for (quint16 id : o.markResources) resources += photoshopResource(id, QByteArray(4, '\0'));
  AppendBE(out, quint64(resources.size()), 4);
  out += resources;
  out += layerSection(o);

  // One plane per channel, each as rows of big-endian samples; with transparency, the colours
  // composed over white, as Photoshop stores them, unless stored straight (or, with clearKept, for
  // the pixels of no opacity).
  auto sample = [&](int c, QRgb p) -> int {
    if (c < colorChannels && !o.storedColour.empty()) return o.storedColour[size_t(c)];
    const int v = storedSample(o, c, p), a = qAlpha(p);
    if (!o.alpha || o.straight || c == colorChannels || (o.clearKept && a == 0)) return v;
    // The 127 rounds to nearest: value 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177,
    // and alpha 0 gives 255. Since ink is stored inverted, the same sum means white in CMYK too.
    return (v * a + 255 * (255 - a) + 127) / 255;
  };
  // The merged image has one compression word and one table of row lengths for its channels
  // together, so their rows are gathered in one list, channel after channel.
  std::vector<QByteArray> rows;
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < h; ++y) {
      QByteArray row;
      for (int x = 0; x < w; ++x) {
        const int v = sample(c, rgb.pixel(x, y));
        const bool stored = c < colorChannels && !o.storedColour.empty();  // already at the depth
        AppendBE(row, quint64(stored || o.depth == 8 ? v : v * 257), o.depth / 8);
      }
      rows.push_back(row);
    }
  }
  // The sample size can be left at its default, as only prediction uses it.
  return out + codedRows(rows, o.rle ? 1 : 0, o.version);
}

void WritePsd(const QString& path, const QImage& image, const PsdOptions& options) {
  WriteBytes(path, MakePsd(image, options));
}

QByteArray PngHeaderOnly(quint32 width, quint32 height) {
  QByteArray ihdr;
  AppendBE(ihdr, quint64(width), 4);
  AppendBE(ihdr, quint64(height), 4);
  // Depth 8, colour type 2 (RGB), then compression, filter and interlace 0. With no image data,
  // the file is 8 + 25 + 12 = 45 bytes whatever size it declares.
  ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IEND", {});
}

// Writes the lowest bytes of the value and silently drops the rest: 0x12345 in 2 bytes gives 23
// 45. At most 8 bytes can be asked for, as the shift must stay below 64.
void AppendBE(QByteArray& out, quint64 value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
  // Exactly four characters are read from type. The checksum covers them and the data, while the
  // length counts the data alone.
  const QByteArray typed = QByteArray(type, 4) + data;
  QByteArray out;
  AppendBE(out, quint64(data.size()), 4);
  out += typed;
  AppendBE(out, crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())), 4);
  return out;
}

// Unlike assert, this also checks in release builds.
void Require(bool ok, const QString& what) {
  if (!ok) throw std::runtime_error(what.toStdString());
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Opening for writing empties an existing file, so no old tail remains behind shorter content. A
  // write that takes fewer bytes than given counts as a failure.
  Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write " + path);
}

}  // namespace testsupport
