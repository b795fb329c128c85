#include "support/HostileInputs.h"

#include "support/ImageFixtures.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {
namespace {

// A marker segment: FF, the marker, the length (counting itself) and the payload.
QByteArray segment(uchar marker, const QByteArray& payload) {
  QByteArray out;
  out.append(char(0xFF)).append(char(marker));
  AppendBE(out, quint64(payload.size() + 2), 2);
  return out + payload;
}

// A Huffman table (class 0 DC, 1 AC; number 0) of one code, "0", for symbol 0.
QByteArray huffmanTable(int tableClass) {
  QByteArray table(1, char(tableClass << 4));
  table += QByteArray(1, '\1') + QByteArray(15, '\0');
  return segment(0xC4, table + QByteArray(1, '\0'));
}

// SOI, one quantisation table of ones (none for a lossless frame), Huffman tables, and a frame
// header (SOF2 progressive, SOF0 baseline, SOF3 lossless), every component sampled 1 x 1 and using
// table 0.
QByteArray frameStart(int width, int height, int components, uchar frameMarker) {
  QByteArray out("\xFF\xD8", 2);
  if (frameMarker != 0xC3) out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
  out += huffmanTable(0) + huffmanTable(1);
  QByteArray frame;
  AppendBE(frame, 8, 1);
  AppendBE(frame, quint64(height), 2);
  AppendBE(frame, quint64(width), 2);
  AppendBE(frame, quint64(components), 1);
  for (int c = 1; c <= components; ++c) frame.append(char(c)).append(char(0x11)).append(char(0));
  return out + segment(frameMarker, frame);
}

QByteArray progressiveStart(int width, int height, int components) {
  return frameStart(width, height, components, 0xC2);
}

// A scan header for components 1..components over the spectral band first..last, refining from
// bit `high` (0: a first pass) down to bit `low`; no data after it.
QByteArray emptyScan(int components, int first, int last, int high = 0, int low = 0) {
  QByteArray scan;
  AppendBE(scan, quint64(components), 1);
  for (int c = 1; c <= components; ++c) scan.append(char(c)).append(char(0));
  scan.append(char(first)).append(char(last)).append(char(high << 4 | low));
  return segment(0xDA, scan);
}

const QByteArray kEnd("\xFF\xD9", 2);

// An AC Huffman table (number 0) of the fifteen end-of-band-run symbols 0x00, 0x10 .. 0xE0, each
// a 4-bit code: symbol r codes runs of 2^r to 2^(r + 1) - 1 blocks with r more bits.
QByteArray acRunTable() {
  QByteArray table(1, char(1 << 4));
  table += QByteArray(3, '\0') + QByteArray(1, char(15)) + QByteArray(12, '\0');
  for (int r = 0; r < 15; ++r) table.append(char(r << 4));
  return segment(0xC4, table);
}

// Entropy-coded bits, written most significant first, an 0xFF byte followed by a stuffed 0.
class BitWriter {
public:
  void Put(quint32 value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      byte_ = (byte_ << 1) | ((value >> i) & 1);
      if (++filled_ == 8) flush();
    }
  }
  QByteArray Finish() {
    while (filled_) Put(1, 1);  // padded with ones
    return out_;
  }

private:
  void flush() {
    out_.append(char(byte_));
    if (byte_ == 0xFF) out_.append('\0');
    byte_ = 0;
    filled_ = 0;
  }
  QByteArray out_;
  quint32 byte_ = 0;
  int filled_ = 0;
};

// The data of an AC scan that ends the band of every one of `blocks` blocks at once: a few runs.
QByteArray endOfBandRuns(int blocks) {
  BitWriter bits;
  for (int left = blocks; left > 0;) {
    const int run = std::min(left, 32767);
    int r = 0;
    while ((2 << r) <= run) ++r;
    bits.Put(quint32(r), 4);
    bits.Put(quint32(run - (1 << r)), r);
    left -= run;
  }
  return bits.Finish();
}

// The fixed header of a Photoshop file: signature, version, reserved, channels, rows, columns,
// depth, colour mode.
QByteArray psdHeader(int version, int channels, int height, int width, int depth, int mode) {
  QByteArray out("8BPS");
  AppendBE(out, quint64(version), 2);
  out.append(QByteArray(6, '\0'));
  AppendBE(out, quint64(channels), 2);
  AppendBE(out, quint64(height), 4);
  AppendBE(out, quint64(width), 4);
  AppendBE(out, quint64(depth), 2);
  AppendBE(out, quint64(mode), 2);
  return out;
}

}  // namespace

QByteArray ProgressiveScanBomb(int width, int height, int acScans, ScanKind kind) {
  const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
  // Every block's DC difference is 0, the one code "0" of the DC table.
  const QByteArray dc = QByteArray((blocks + 7) / 8, '\0');
  QByteArray out = progressiveStart(width, height, 1) + emptyScan(1, 0, 0) + dc + acRunTable();
  const QByteArray runs = endOfBandRuns(blocks);
  // Refining: a first pass down to bit 13, then one scan for each bit below, again and again; each
  // refinement walks all 63 coefficients of every block in the run.
  constexpr int kTopBit = 13;
  for (int i = 0; i < acScans; ++i) {
    const int high = kind == ScanKind::Refining ? (kTopBit + 1 - i % (kTopBit + 1)) % (kTopBit + 1) : 0;
    const int low = kind == ScanKind::Refining ? (high ? high - 1 : kTopBit) : 0;
    out += emptyScan(1, 1, 63, high, low) + runs;
  }
  return out + kEnd;
}

QByteArray FlatJpeg(int width, int height, int components, const QByteArray& iccProfile) {
  const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8) * components;
  QByteArray out = frameStart(width, height, components, 0xC0);
  if (!iccProfile.isEmpty()) out.insert(2, segment(0xE2, QByteArray("ICC_PROFILE\0\1\1", 14) + iccProfile));
  // Each block: the DC code "0" (no difference) and the AC code "0" (end of block).
  return out + emptyScan(components, 0, 63) + QByteArray((blocks * 2 + 7) / 8, '\0') + kEnd;
}

QByteArray LosslessJpeg(int width, int height) {
  // Predictor 1 (the sample to the left); every difference 0, the one code "0" of the table.
  return frameStart(width, height, 1, 0xC3) + emptyScan(1, 1, 0) +
         QByteArray((qint64(width) * height + 7) / 8, '\0') + kEnd;
}

QByteArray ProgressiveHeaderOnly(int width, int height, int components) {
  return progressiveStart(width, height, components) + emptyScan(components, 0, 0) + kEnd;
}

QByteArray PsbCountsMissing() {
  QByteArray out = psdHeader(2, 56, 300000, 1, 8, 3);
  AppendBE(out, 0, 4);  // colour mode data
  AppendBE(out, 0, 4);  // image resources
  AppendBE(out, 0, 8);  // layer and mask information
  AppendBE(out, 1, 2);  // RLE
  return out;
}

QByteArray PsdPixelsMissing(int width, int height) {
  QByteArray out = psdHeader(1, 3, height, width, 8, 3);
  AppendBE(out, 0, 4);
  AppendBE(out, 0, 4);
  AppendBE(out, 0, 4);
  AppendBE(out, 0, 2);  // raw
  return out;
}

QByteArray PsbHugeLayerSection() {
  QByteArray out = psdHeader(2, 3, 4, 4, 8, 3);
  AppendBE(out, 0, 4);
  AppendBE(out, 0, 4);
  AppendBE(out, 0x7FFFFFFFFFFFFFF0ull, 8);
  AppendBE(out, 0, 8);
  AppendBE(out, 0, 2);
  return out;
}

QString LongWatermarkText(qsizetype characters) {
  const QString words = QStringLiteral("© Pelbrix photo, all rights reserved. AVAWAY fi Tj. ");
  return words.repeated(characters / words.size() + 1).left(characters);
}

QByteArray BandedRlePsd(int width, int height) {
  const int version = std::max(width, height) > 30000 ? 2 : 1;
  const int lengthBytes = version == 1 ? 4 : 8, countBytes = version == 1 ? 2 : 4;
  QByteArray out = psdHeader(version, 3, height, width, 8, 3);
  AppendBE(out, 0, 4);            // colour mode data
  AppendBE(out, 0, 4);            // image resources
  AppendBE(out, 0, lengthBytes);  // layer and mask information
  AppendBE(out, 1, 2);            // RLE
  // A row of a channel: one PackBits run after another, at most 128 bytes each.
  auto packedRow = [width, height](int channel, int y) {
    QByteArray row;
    for (int band = 0; band < 4; ++band) {
      const uchar value = uchar(band * 35 + channel * 30 + y * 90 / std::max(height, 2));
      for (int left = width * (band + 1) / 4 - width * band / 4; left > 0; left -= 128) {
        const int run = std::min(left, 128);
        row.append(char(run == 1 ? 0 : 257 - run)).append(char(value));
      }
    }
    return row;
  };
  QByteArray counts, data;
  for (int channel = 0; channel < 3; ++channel)
    for (int y = 0; y < height; ++y) {
      const QByteArray row = packedRow(channel, y);
      AppendBE(counts, quint64(row.size()), countBytes);
      data += row;
    }
  return out + counts + data;
}

QByteArray StatusWithLongTexts(int length) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>";
  for (const char* key : {"PresetStatus", "WinPosLeft", "WinPosTop", "PresetName"})
    out += QByteArray("<key>") + key + "</key><string>" + QByteArray(length, key[0] == 'P' ? '7' : '1') + "</string>";
  return out + "</dict></plist>";
}

QByteArray EntityExpansionPlist(int entityLength, int uses) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist [<!ENTITY e \"" +
                   QByteArray(entityLength, 'x') + "\">]>\n<plist version=\"1.0\">\n<dict>";
  out += "<key>NamePrefix</key><string>";
  for (int i = 0; i < uses; ++i) out += "&e;";
  return out + "</string></dict></plist>";
}

QList<NameNotUtf8> NamesNotUtf8() {
  return {
      {"Latin-1", "caf\xe9.jpg", 1},
      {"two bytes that never start UTF-8", "\xff\xfe.jpg", 2},
      {"a lone continuation byte", "\x80.jpg", 1},
      {"an overlong slash", "a\xc0\xaf" "b.jpg", 2},
      {"an overlong NUL", "a\xc0\x80" "b.jpg", 2},
      {"an encoded surrogate", "\xed\xa0\x80.jpg", 3},
      {"a sequence cut short", "\xe2\x82.jpg", 2},
      {"a code point beyond Unicode", "\xf4\x90\x80\x80.jpg", 4},
      {"Latin-1 beside UTF-8", "caf\xc3\xa9 caf\xe9.jpg", 1},
      {"255 bytes, none of them text", QByteArray(251, '\xff') + ".jpg", 251},
  };
}

QList<QByteArray> Latin1FolderNames() { return {"caf\xe9.jpg", "\xff\xfe.jpg", "ok.jpg"}; }

void WriteNamedFile(const QByteArray& folder, const QByteArray& name, const QByteArray& content) {
  const QByteArray path = folder + "/" + name;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Require(fd >= 0, "cannot make " + QString::fromLatin1(path) + ": " + std::strerror(errno));
  const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
  ::close(fd);
  Require(written, "cannot write " + QString::fromLatin1(path));
}

}  // namespace testsupport
