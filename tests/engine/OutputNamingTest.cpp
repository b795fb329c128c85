/*
 * Feeds MakeOutputName a settings object and a source name, then compares the two results it
 * returns: the file name and the number for the next image. A table covers the naming modes,
 * extension cutting, find and replace and separator clean-up, while the other tests look at a NUL
 * in a prefix, the advance of the number, its zero padding and its limits. The number lives in the
 * caller's settings, so a sequence of names comes about when nextNumber is copied back before the
 * next call.
 */
#include "engine/OutputNaming.h"

#include <gtest/gtest.h>

using engine::MakeOutputName;
using engine::NamingSettings;

namespace {

struct NamingCase {
  const char* mode;
  const char* source;
  const char* prefix;
  const char* suffix;
  const char* find;
  const char* replace;
  const char* expected;
};

NamingSettings SettingsFor(const NamingCase& c) {
  NamingSettings s;
  s.renameMode = c.mode;
  // The number settings are the same for every row, which is why rows that read as mode 0 all
  // expect 007.
  s.number = 7;
  s.numberFormat = "000";
  s.increment = 5;
  s.prefix = c.prefix;
  s.suffix = c.suffix;
  s.find = c.find;
  s.replace = c.replace;
  return s;
}

}  // namespace

TEST(OutputNaming, EveryModeAndExtension) {
  // The order of steps decides several rows. For "photo..jpg" in mode 4, the extension goes first
  // and leaves "photo."; replacing "o." with "O_" gives "photO_", and ".jpg" is added last.
  const NamingCase cases[] = {
      {"0", "whatever.png", "Trip-", "", "", "", "Trip-007.jpg"},
      {"0", "x.jpg", "a", "_z", "", "", "a007_z.jpg"},
      {"", "x.jpg", "", "", "", "", "007.jpg"},  // an empty mode reads as 0
      {"1", "beach.JPEG", "A_", "_b", "", "", "A_beach_b.jpg"},
      {"1", "beach.tif", "A_", "_b", "", "", "A_beach_b.jpg"},
      {"1", "beach.tiff", "A_", "_b", "", "", "A_beach_b.jpg"},
      {"2", "beach.png", "A_", "_b", "", "", "A_beach.jpg"},
      {"3", "beach.psd", "A_", "_b", "", "", "beach_b.jpg"},
      {"3", "a.b.jpeg", "", "", "", "", "a.b.jpg"},
      // ".jpg" is looked for before ".jpeg": only the last four characters go.
      {"3", "photo..jpg", "", "", "", "", "photo..jpg"},
      {"4", "photo..jpg", "", "", "o.", "O_", "photO_.jpg"},
      {"1", "photo.jpeg", "", "", "", "", "photo.jpg"},
      {"4", "IMG_0042.jpg", "", "", "IMG", "Rome", "Rome_0042.jpg"},
      {"4", "img_0042.jpg", "", "", "IMG", "Rome", "img_0042.jpg"},  // letter case counts
      {"4", "jpg_1.jpg", "", "", "jpg", "x", "x_1.jpg"},             // extension cut first
      {"4", "beach.jpg", "", "", "", "x", "beach.jpg"},
      {"4", "a-a-a.tiff", "", "", "-", "", "aaa.jpg"},
      // Separators never reach the file system.
      {"1", "10:30 shot.jpg", "a/b", "", "", "", "a-b10-30 shot.jpg"},
      {"4", "x.jpg", "", "", "x", "../etc/passwd", "..-etc-passwd.jpg"},
      // A name without an extension still gets its tail.
      {"3", "README", "", "_b", "", "", "README_b.jpg"},
      // Unknown modes name the image after its source.
      {"7", "beach.png", "A_", "_b", "", "", "beach.jpg"},
      {"-1", "photo.tiff", "A_", "_b", "", "", "photo.jpg"},
      {"x", "photo.jpg", "", "", "", "", "007.jpg"},  // "x" reads as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeOutputName(SettingsFor(c), c.source).outputName, QString(c.expected))
        << "mode " << c.mode << " source " << c.source;
  }
}

TEST(OutputNaming, NulBecomesDash) {
  NamingSettings s;
  s.renameMode = "2";
  // The NUL is appended as a QChar because a plain C string would end at it and lose the "b".
  s.prefix = QString("a") + QChar(u'\0') + "b";
  EXPECT_EQ(MakeOutputName(s, "c.jpg").outputName, "a-bc.jpg");
}

TEST(OutputNaming, NumberAdvancesByIncrementInEveryMode) {
  NamingSettings s;
  s.renameMode = "0";
  s.prefix = "Trip-";
  s.numberFormat = "000";
  s.number = 7;
  s.increment = 5;
  auto first = MakeOutputName(s, "a.jpg");
  EXPECT_EQ(first.outputName, "Trip-007.jpg");
  // Carrying the result over makes the second name 7 + 5 = 12, and the number after it 17.
  s.number = first.nextNumber;
  auto second = MakeOutputName(s, "b.jpg");
  EXPECT_EQ(second.outputName, "Trip-012.jpg");
  EXPECT_EQ(second.nextNumber, 17);

  // These modes leave the number out of the name, yet it still moves on from 3 to 8.
  for (const char* mode : {"1", "2", "3", "4", "9"}) {
    s.renameMode = mode;
    s.number = 3;
    EXPECT_EQ(MakeOutputName(s, "a.jpg").nextNumber, 8) << mode;
  }
}

TEST(OutputNaming, NumberFormat) {
  struct {
    int number;
    const char* format;
    const char* expected;
  } cases[] = {
      {123, "00", "123.jpg"}, {7, "00", "07.jpg"}, {7, "", "7.jpg"},
      {0, "0000", "0000.jpg"}, {-3, "00", "-03.jpg"},
  };
  // The format's length is a minimum count of digits: 123 with "00" stays whole, and -3 becomes
  // -03 because the sign is not counted.
  for (const auto& c : cases) {
    NamingSettings s;
    s.renameMode = "0";
    s.number = c.number;
    s.numberFormat = c.format;
    EXPECT_EQ(MakeOutputName(s, "a.jpg").outputName, QString(c.expected)) << c.format;
  }
}

TEST(OutputNaming, NumberNeverOverflows) {
  NamingSettings s;
  s.renameMode = "0";
  s.number = 2147483640;
  s.increment = 100;
  // The plain sum would pass the int maximum by 93, so the result stops at that maximum instead of
  // wrapping to a negative number.
  EXPECT_EQ(MakeOutputName(s, "a.jpg").nextNumber, 2147483647);
  s.number = -2147483640;
  s.increment = -100;
  // The int minimum is written as a difference because 2147483648 does not itself fit in an int.
  EXPECT_EQ(MakeOutputName(s, "a.jpg").nextNumber, -2147483647 - 1);
}
