// The TIFF tag directory as TIFF files and EXIF blocks hold it, whole or damaged.
#include "platform/formats/ImageReaderTags.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

// A big-endian TIFF header and one directory of (tag, type, value) entries, values in place.
QByteArray Directory(std::initializer_list<std::array<quint32, 3>> entries) {
  auto put = [](QByteArray& out, quint32 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
  };
  QByteArray out("MM\0\x2a", 4);
  put(out, 8, 4);
  put(out, quint32(entries.size()), 2);
  for (const auto& [tag, type, value] : entries) {
    put(out, tag, 2);
    put(out, type, 2);
    put(out, 1, 4);
    put(out, type == 3 ? value << 16 : value, 4);  // a SHORT sits left in its field
  }
  return out;
}

}  // namespace

TEST(ImageReaderTags, DirectoriesWholeOrDamaged) {
  struct Case {
    const char* label;
    QByteArray data;
    bool valid;
    int width, height, orientation;
  };
  const QByteArray sized = Directory({{256, 3, 640}, {257, 4, 480}, {274, 3, 6}});
  const Case cases[] = {
      {"EXIF orientation, big-endian", testsupport::ExifOrientationSegment(8).mid(10), true, 0, 0, 8},
      {"EXIF orientation, little-endian", testsupport::ExifOrientationSegment(3, true).mid(10), true, 0, 0, 3},
      {"sizes and orientation", sized, true, 640, 480, 6},
      {"directory cut after its first entry", sized.left(10 + 12), true, 640, 0, 0},
      {"sizes beyond an int stay positive", Directory({{256, 4, 0xFFFFFFFF}, {257, 4, 0x80000000}}), true,
       INT32_MAX, INT32_MAX, 0},
      {"directory beyond the end", QByteArray("MM\0\x2a\x7f\xff\xff\xff", 8), false, 0, 0, 0},
      {"no TIFF header", QByteArray("PK\3\4 not a tiff"), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const imagetags::TiffTags tags = imagetags::ReadTiffTags(c.data);
    EXPECT_EQ(tags.valid, c.valid);
    EXPECT_EQ(tags.width, c.width);
    EXPECT_EQ(tags.height, c.height);
    EXPECT_EQ(tags.orientation, c.orientation);
  }
}
