// Paths as bytes: every name the file system may hold comes back as the very bytes it was, what is
// shown is text, and URLs and command-line arguments keep the bytes.
#include "platform/files/NativePath.h"
#include "support/HostileInputs.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using nativepath::FromNative;
using nativepath::Shown;
using nativepath::ToNative;

namespace {

constexpr QChar kReplacement = QChar::ReplacementCharacter;

}  // namespace

TEST(NativePath, TextIsDecodedAsUtf8) {
  for (const QByteArray& text : {QByteArray(""), QByteArray("a.jpg"), QByteArray("/home/me/caf\xc3\xa9.jpg"),
                                 QByteArray("\xe2\x82\xac \xf0\x9f\x93\xb7.jpg")}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(FromNative(text), QString::fromUtf8(text));
    EXPECT_TRUE(nativepath::IsText(FromNative(text)));
    EXPECT_EQ(ToNative(FromNative(text)), text);
  }
}

TEST(NativePath, NamesThatAreNotUtf8KeepTheirBytesAndShowAReplacementForEach) {
  for (const testsupport::NameNotUtf8& name : testsupport::NamesNotUtf8()) {
    SCOPED_TRACE(name.label);
    const QString path = FromNative(name.bytes);
    EXPECT_EQ(ToNative(path), name.bytes);
    EXPECT_FALSE(nativepath::IsText(path));
    // A kept byte is never read as a slash or a NUL, which would name another file.
    EXPECT_EQ(path.count(u'/'), 0);
    EXPECT_EQ(path.count(QChar(0)), 0);
    const QString shown = Shown(path);
    EXPECT_EQ(shown.count(kReplacement), name.keptBytes) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(".jpg"));
    EXPECT_TRUE(nativepath::IsText(shown));
  }
  EXPECT_EQ(Shown(FromNative("caf\xe9.jpg")), QString("caf") + kReplacement + ".jpg");
  EXPECT_EQ(Shown(FromNative("caf\xc3\xa9 caf\xe9.jpg")), QString("caf\u00e9 caf") + kReplacement + ".jpg");
}

TEST(NativePath, EveryTwoAndEveryRandomByteStringComesBackAsItWas) {
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second) {
      const QByteArray bytes{char(first), char(second)};
      ASSERT_EQ(ToNative(FromNative(bytes)), bytes) << first << " " << second;
    }
  QRandomGenerator random(7);
  for (int i = 0; i < 20000; ++i) {
    QByteArray bytes(int(random.bounded(1, 12)), Qt::Uninitialized);
    for (char& byte : bytes) byte = char(random.bounded(256));
    ASSERT_EQ(ToNative(FromNative(bytes)), bytes) << bytes.toHex().toStdString();
  }
}

TEST(NativePath, ALoneSurrogateThatKeepsNoByteIsWrittenAsText) {
  // Only a message from outside (a later start's list) can hold one.
  const QString path = QString("a") + QChar(0xD800) + "b" + QChar(0xDC10);
  EXPECT_EQ(ToNative(path), QByteArray("a\xef\xbf\xbd" "b\xef\xbf\xbd"));
  EXPECT_EQ(Shown(path), QString("a") + kReplacement + "b" + kReplacement);
}

TEST(NativePath, FileUrlsCarryTheBytes) {
  const QString path = FromNative("/tmp/caf\xe9 #1%.jpg");
  const QUrl url = nativepath::LocalUrl(path);
  EXPECT_EQ(url.toEncoded(), QByteArray("file:///tmp/caf%E9%20%231%25.jpg"));
  EXPECT_EQ(nativepath::FromLocalUrl(url), path);
  // As a desktop's drag lists them (text/uri-list), and as Qt makes them from text.
  EXPECT_EQ(ToNative(nativepath::FromLocalUrl(QUrl::fromEncoded("file:///tmp/%FF%FE.jpg"))), "/tmp/\xff\xfe.jpg");
  EXPECT_EQ(nativepath::FromLocalUrl(QUrl::fromLocalFile("/tmp/caf\u00e9.jpg")), "/tmp/caf\u00e9.jpg");
  EXPECT_EQ(nativepath::FromLocalUrl(QUrl("https://example.com/a.jpg")), "");
}

TEST(NativePath, ArgumentsAreMadeAbsoluteAsBytes) {
  testsupport::TempDir dir;
  const QByteArray folder = ToNative(dir.qpath()) + "/\xe9t\xe9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(folder.constData()), 0);
  const QString relative = nativepath::AbsoluteArgument("./sub/../caf\xe9.jpg");
  const QString absolute = nativepath::AbsoluteArgument("/tmp//x/\xff.jpg");
  const QString empty = nativepath::AbsoluteArgument("");
  ASSERT_EQ(::chdir(before), 0);
  EXPECT_EQ(ToNative(relative), folder + "/caf\xe9.jpg");
  EXPECT_EQ(ToNative(absolute), "/tmp/x/\xff.jpg");
  EXPECT_EQ(empty, "");  // never the current folder
}

