// The resize job on the headless host with many workers: written files (names, sizes, quality,
// density, dates), the results rows, the end-of-job state, and every way a job ends early.
#include "JobFixture.h"
#include "engine/OutputNaming.h"

#include "platform/text/Text.h"
#include "support/FileTimes.h"
#include "ui/main/JobTexts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <utime.h>

using namespace jobtest;
using jobtexts::Box;
using jobtexts::BoxLabel;
using mainwintest::ReadBytes;

namespace {

void SetModificationTime(const QString& path, qint64 secondsSinceEpoch) {
  const utimbuf times{secondsSinceEpoch, secondsSinceEpoch};
  ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

qint64 ModificationTime(const QString& path) {
  return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

QString WrittenSize(const QString& path) {
  return jobtexts::WrittenSizeText(static_cast<uint64_t>(QFileInfo(path).size()));
}

}  // namespace

class ResizeJobTest : public JobTest {
protected:
  // The images are written into their own folder, and "a" in a name becomes "b": the output of
  // "a.jpg" is the file of the source "b.jpg".
  void WriteIntoTheSourcesRenamingAToB() {
    Open().DefaultTargetFolder = SourcePath();
    Open().RenameMenuIndex = "4";
    Open().NameFind = "a";
    Open().NameReplace = "b";
  }
};

TEST_F(ResizeJobTest, ThreeImagesAreWrittenNamedSizedAndListed) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.ResizeMenuIndex = "4";
  w.LSide = 400;
  w.BildQualitaet = 70;
  w.ZielFotoRes = 150;
  w.OFDateStatus = true;
  const int startNumber = w.NameNummer;
  const QSize storedSize(w.ZielFotoBreite, w.ZielFotoHoehe);
  const QString a = SourceJpeg("a.jpg", 800, 600);
  const QString b = SourceJpeg("b.jpg", 600, 800, 300);
  const QString c = SourceJpeg("c.jpg", 1000, 500);
  SetModificationTime(b, 1400000000);

  DropAndResize({c, a, b});

  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg", "03.jpg"}));
  const struct {
    QString name;
    QSize size;
    QString source;
  } expected[] = {{"01.jpg", {400, 300}, a}, {"02.jpg", {300, 400}, b}, {"03.jpg", {400, 200}, c}};
  QStringList rows;
  for (const auto& file : expected) {
    const JpegHeader header = ReadJpegHeader(TargetPath(file.name));
    ASSERT_TRUE(header.ok) << file.name.toStdString();
    EXPECT_EQ(QSize(header.width, header.height), file.size) << file.name.toStdString();
    EXPECT_EQ(header.luminance, LuminanceTableFor(70)) << file.name.toStdString();
    EXPECT_EQ(header.densityUnit, 1);
    EXPECT_EQ(header.xDensity, 150);
    EXPECT_EQ(header.yDensity, 150);
    // "Copy dates": the source's modification time (Linux keeps no settable creation time).
    EXPECT_EQ(ModificationTime(TargetPath(file.name)), ModificationTime(file.source));
    rows << file.name + " | " + WrittenSize(TargetPath(file.name));
  }
  EXPECT_EQ(Rows(), rows);
  EXPECT_TRUE(rows[0].contains(" |  ")) << "the kilobyte form has its leading blank";
  EXPECT_EQ(Host().updatedFiles,
            QStringList({TargetPath("01.jpg"), TargetPath("02.jpg"), TargetPath("03.jpg")}));

  ExpectEndedThroughEndJob();
  EXPECT_EQ(w.NameNummer, startNumber);
  EXPECT_EQ(w.NameNrLast, startNumber + 3 * w.NameIncrement);
  EXPECT_TRUE(ReadBytes(PresetPath())
                  .contains("<key>NameLastIndexValue</key><string>" +
                            QByteArray::number(w.NameNrLast) + "</string>"));
  EXPECT_EQ(QSize(w.ZielFotoBreite, w.ZielFotoHoehe), storedSize) << "size mode 4 puts them back";
  // The boxes show the last image.
  EXPECT_EQ(Label(Box::Source, BoxLabel::Name), "c.jpg");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Width), "1000");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Height), "500");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Quality), "Source Quality");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Resolution), "72");
  EXPECT_EQ(Label(Box::Source, BoxLabel::FileSize), jobtexts::SizeText(uint64_t(QFileInfo(c).size())));
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Name), "03.jpg");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Quality), "70");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::Resolution), "150");
  EXPECT_EQ(Label(Box::Destination, BoxLabel::FileSize), WrittenSize(TargetPath("03.jpg")));
  ASSERT_TRUE(Host().picture);
  EXPECT_EQ(Host().picture->Width(), 400);
  EXPECT_TRUE(dialogs.Log().empty());
  EXPECT_FALSE(Host().quitRequested);
}

// "Copy dates" gives each output its source's modification time to the nanosecond: an output is
// never older than its source to a tool that compares the two (make, rsync -u).
TEST_F(ResizeJobTest, CopyDatesGivesEachOutputItsSourcesModificationTimeToTheNanosecond) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.OFDateStatus = true;
  const struct {
    const char* source;
    int64_t modified;  // nanoseconds since 1970
  } cases[] = {
      {"a.jpg", 1500864000'765432110},  // cut to milliseconds, it was 0.001432110 s older
      {"b.jpg", 946684799'999999999},   // the last nanosecond before 2000 (UTC)
      {"c.jpg", 1700000000'000000001},
      {"d.jpg", 1234567890'500000000},
  };
  QStringList sources;
  for (const auto& c : cases) {
    sources << SourceJpeg(c.source, 40, 30);
    ASSERT_TRUE(testsupport::SetModifiedNanoseconds(sources.back(), c.modified));
  }

  DropAndResize(sources);

  ASSERT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg", "03.jpg", "04.jpg"}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(testsupport::ModifiedNanoseconds(TargetPath(TargetFiles()[i])), cases[i].modified) << cases[i].source;
}

TEST_F(ResizeJobTest, NumberingContinuesFromTheLastJobAndQuitFollowsTheJob) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  w.NameNrLastStatus = true;
  w.NameNrLast = 41;
  w.QuitAfterJob = true;
  const int startNumber = w.NameNummer;

  DropAndResize({SourceJpeg("a.jpg", 200, 150), SourceJpeg("b.jpg", 200, 150)});

  EXPECT_EQ(TargetFiles(), QStringList({"41.jpg", "42.jpg"}));
  EXPECT_EQ(w.NameNrLast, 43);
  EXPECT_EQ(w.NameNummer, startNumber);
  EXPECT_TRUE(Host().quitRequested);
}

TEST_F(ResizeJobTest, OverwriteQuestionYesReplaceAllAndCancel) {
  Open();
  for (const QString name : {"01.jpg", "02.jpg", "03.jpg"}) mainwintest::WriteBytes(TargetPath(name), "old");
  const QStringList sources = {SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120),
                               SourceJpeg("c.jpg", 160, 120)};
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Yes", "The file ''01.jpg'' still exists in the folder.")
        .Press("Replace all", "''02.jpg''");
    DropAndResize(sources);
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(dialogs.Log().size(), 2u) << "no question after Replace all";
  }
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg", "03.jpg"})) << "no temporary file left";
  for (const QString name : {"01.jpg", "02.jpg", "03.jpg"})
    EXPECT_TRUE(ReadJpegHeader(TargetPath(name)).ok) << name.toStdString();
  EXPECT_EQ(Rows().size(), 3);

  // The next job asks again; Cancel ends it at once, with nothing written and no row.
  mainwintest::WriteBytes(TargetPath("01.jpg"), "old again");
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel", "''01.jpg''");
    DropAndResize(sources);
    EXPECT_EQ(dialogs.Pending(), 0);
  }
  EXPECT_EQ(ReadBytes(TargetPath("01.jpg")), "old again");
  EXPECT_TRUE(Rows().isEmpty());
  ExpectEndedThroughEndJob();
  EXPECT_EQ(Host().updatedFiles.size(), 3);
}

TEST_F(ResizeJobTest, ASourceStillToBeReadIsNeverReplacedUnasked) {
  Open();
  ScriptedDialogs dialogs;
  WriteIntoTheSourcesRenamingAToB();
  const QString zero = SourceJpeg("0.jpg", 160, 120);
  const QString a = SourceJpeg("a.jpg", 160, 120);
  const QString b = SourceJpeg("b.jpg", 160, 120);
  const QByteArray bBefore = ReadBytes(b);
  dialogs.Press("Replace all", "''0.jpg''").Press("Cancel", "''b.jpg''");

  DropAndResize({zero, a, b});

  EXPECT_EQ(dialogs.Pending(), 0) << "asked again for a waiting source after Replace all";
  EXPECT_EQ(ReadBytes(b), bBefore);
  EXPECT_EQ(Rows(), QStringList({"0.jpg | " + WrittenSize(zero)}));
  ExpectEndedThroughEndJob();
}

// A file that comes under an output's name after the job has looked there (another program
// writing into the same folder) is never replaced unasked: the question comes when the output is
// put in place, the output kept written beside it until it is answered. Here each image's file
// appears as its picture is handed over.
TEST_F(ResizeJobTest, AFileThatAppearsAfterTheLookIsAskedAboutBeforeItIsReplaced) {
  struct Case {
    QStringList answers;  // for 01.jpg, then 02.jpg
    bool firstReplaced;
    bool secondReplaced;
    int rows;
  };
  const Case cases[] = {
      {{"Yes", "Yes"}, true, true, 2},
      {{"Replace all"}, true, true, 2},  // no question for 02.jpg
      {{"Yes", "Cancel"}, true, false, 1},
      {{"Cancel"}, false, false, 0},  // the job ends before 02.jpg's picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.join(", ").toStdString());
    for (const QString& file : TargetFiles()) QFile::remove(TargetPath(file));
    Restart();
    int handedOver = 0;
    Host().onPicture = [&] { mainwintest::WriteBytes(TargetPath(QStringLiteral("0%1.jpg").arg(++handedOver)), "theirs"); };
    ScriptedDialogs dialogs;
    QList<QStringList> filesWhileAsked;
    for (int i = 0; i < c.answers.size(); ++i)
      dialogs.Then([&] { filesWhileAsked << TargetFiles(); })
          .Press(c.answers[i], QStringLiteral("The file ''0%1.jpg'' still exists in the folder.").arg(i + 1));

    DropAndResize({SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_EQ(filesWhileAsked.size(), c.answers.size());
    for (int i = 0; i < filesWhileAsked.size(); ++i) {
      // The output written, beside the file asked about.
      const QStringList written = filesWhileAsked[i].filter(QRegularExpression(QStringLiteral("^\\.0%1\\.jpg\\.").arg(i + 1)));
      EXPECT_EQ(written.size(), 1) << filesWhileAsked[i].join(' ').toStdString();
    }
    EXPECT_EQ(TargetFiles(), handedOver == 2 ? QStringList({"01.jpg", "02.jpg"}) : QStringList({"01.jpg"}))
        << "no temporary file stays";
    EXPECT_EQ(ReadBytes(TargetPath("01.jpg")) != "theirs", c.firstReplaced);
    EXPECT_EQ(handedOver == 2 && ReadBytes(TargetPath("02.jpg")) != "theirs", c.secondReplaced);
    EXPECT_EQ(Rows().size(), c.rows);
    ExpectEndedThroughEndJob();
  }
}

TEST_F(ResizeJobTest, AReplacedSourceIsReadAsItIsWhenItsTurnComes) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  WriteIntoTheSourcesRenamingAToB();
  w.ResizeMenuIndex = "4";
  w.LSide = 100;
  // "a" is written over "b" before "b" is read; "b" then resizes what "a" left there.
  dialogs.Press("Yes", "''b.jpg''").Press("Yes", "''b.jpg''");

  DropAndResize({SourceJpeg("a.jpg", 800, 400), SourceJpeg("b.jpg", 300, 600)});

  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_EQ(Label(Box::Source, BoxLabel::Width), "100");
  EXPECT_EQ(Label(Box::Source, BoxLabel::Height), "50");
  const JpegHeader b = ReadJpegHeader(SourcePath("b.jpg"));
  EXPECT_EQ(QSize(b.width, b.height), QSize(100, 50));
  ExpectEndedThroughEndJob();
}

TEST_F(ResizeJobTest, AFailedWriteIsReportedAndEndsTheJob) {
  CurrentSetting& w = Open();
  ScriptedDialogs dialogs;
  mainwintest::WriteBytes(TargetPath("02.jpg"), "old");
  const QString moved = work_.qpath() + "/moved";
  // While the overwrite question is open, the target folder goes away.
  dialogs.Then([&] { ASSERT_TRUE(QDir().rename(TargetPath(), moved)); })
      .Press("Yes", "''02.jpg''")
      .Press("OK", "could not be written");

  DropAndResize({SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120),
                 SourceJpeg("c.jpg", 160, 120)});

  EXPECT_EQ(dialogs.Pending(), 0);
  const QStringList messages = dialogs.Messages();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().contains(TargetPath("02.jpg"))) << messages.last().toStdString();
  EXPECT_EQ(Rows(), QStringList({"01.jpg | " + WrittenSize(moved + "/01.jpg")}));
  EXPECT_EQ(ReadBytes(moved + "/02.jpg"), "old");
  EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden), QStringList({"01.jpg", "02.jpg"}));
  ExpectEndedThroughEndJob();
  EXPECT_EQ(w.NameNrLast, w.NameNummer + 2 * w.NameIncrement) << "the failed image used its number";
}

// A name is one file's name of at most 255 bytes: a prefix that makes it longer ends the job with
// the message of a write that fails for that reason, before anything is written under it.
TEST_F(ResizeJobTest, ANameTooLongForAFileEndsTheJobWithTheWriteMessage) {
  const QString euro = QString::fromUtf8("\xE2\x82\xAC");  // three bytes
  struct Case {
    QString prefix;  // numbered: prefix, "01", ".jpg"
    bool written;
  };
  const Case cases[] = {
      {QString(249, u'p'), true},
      {QString(250, u'p'), false},
      {euro.repeated(83), true},  // 249 bytes
      {euro.repeated(83) + "p", false},
      {QString(2'000'000, u'p'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix.size());
    for (const QString& file : TargetFiles()) QFile::remove(TargetPath(file));
    Restart().NamePrefix = c.prefix;
    const QString name = c.prefix + "01.jpg";
    ScriptedDialogs dialogs;
    if (!c.written) dialogs.Press("OK", engine::NameTooLongReason());
    DropAndResize({SourceJpeg("a.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    if (c.written) {
      EXPECT_EQ(TargetFiles(), QStringList{name});
      continue;
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{jobtexts::WriteFailedMessage(TargetPath(name), engine::NameTooLongReason())});
    EXPECT_EQ(TargetFiles(), QStringList());  // no temporary file either
    ExpectEndedThroughEndJob();
  }
}

// Also a PSD saved without its merged image, or with one of zeros beside its layers: refused as
// unreadable, never drawn from its stand-in.
TEST_F(ResizeJobTest, AnUnreadableImageEndsTheJobWithItsMessage) {
  QImage black(160, 120, QImage::Format_RGB32);
  black.fill(Qt::black);
  const struct {
    QString name;
    QByteArray bytes;
    QString reason;
  } cases[] = {
      {"b.jpg", "not an image at all", "it is not a JPEG, PNG, TIFF or PSD image"},
      {"b.psd", testsupport::MakePsd(testsupport::QuadrantImage(160, 120), {.realMergedData = 0}),
       "unsupported Photoshop file (it holds no merged image: saved without \"Maximize Compatibility\")"},
      {"b.psd",
       testsupport::MakePsd(black, {.rle = true, .markResources = {1026, 1072}, .layerImage = testsupport::QuadrantImage(160, 120)}),
       "unsupported Photoshop file (its merged image may be a blank stand-in for its layers, which are not composited)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    for (const QString& file : TargetFiles()) QFile::remove(TargetPath(file));
    CurrentSetting& w = Restart();
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "There is a problem with some images.");
    const QString a = SourceJpeg("a.jpg", 160, 120);

    DropAndResize({a, SourceFile(c.name, c.bytes), SourceJpeg("c.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    // The message, then the file and the reason on a line of their own.
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages().first(),
              jobtexts::UnreadableImageMessage() + EndOfLine() + SourcePath(c.name) + ": " + c.reason);
    EXPECT_EQ(TargetFiles(), QStringList({"01.jpg"}));
    EXPECT_EQ(Rows(), QStringList({"01.jpg | " + WrittenSize(TargetPath("01.jpg"))}));
    EXPECT_EQ(Label(Box::Source, BoxLabel::Name), "a.jpg") << "the source box keeps the last image read";
    EXPECT_FALSE(Host().picture);
    ExpectEndedThroughEndJob();
    EXPECT_EQ(w.NameNrLast, w.NameNummer + w.NameIncrement);
  }
}

TEST_F(ResizeJobTest, EscAsksBeforeTheNextImage) {
  for (const QString answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer.toStdString());
    Open();
    ScriptedDialogs dialogs;
      // Esc, pressed while the first image is being written.
    Host().onUpdate = [&](const QString&) {
      if (Host().updatedFiles.size() == 1) Host().stopRequested = true;
    };
    dialogs.Press(answer, "Do you want to continue with the Resizing process?");

    DropAndResize({SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120),
                   SourceJpeg("c.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(Rows().size(), answer == "No" ? 1 : 3);
    EXPECT_FALSE(Host().stopRequested);
    ExpectEndedThroughEndJob();
    Restart();
    for (const QString& file : TargetFiles()) QFile::remove(TargetPath(file));
  }
}

TEST_F(ResizeJobTest, TheFolderQuestionChoosesTheTargetOrEmptiesTheBatch) {
  CurrentSetting& w = Open();
  w.UseTarget = false;
  w.DefaultTargetFolder = SourcePath();
  const QString a = SourceJpeg("a.jpg", 160, 120);
  {
    ScriptedDialogs dialogs;
    dialogs.ChooseFolder(TargetPath());
    DropAndResize({a});
    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_EQ(dialogs.Log().size(), 1u);
    const ScriptedDialogs::Shown& chooser = dialogs.Log().front();
    EXPECT_EQ(chooser.title, "Folder Selection");
    EXPECT_EQ(chooser.text, "Please select a folder, to put the new images into.");
    EXPECT_EQ(chooser.buttons, QStringList({"Select"}));
  }
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg"}));
  EXPECT_EQ(w.DefaultTargetFolder, TargetPath());
  EXPECT_FALSE(w.UseTarget);

  const QStringList rowsBefore = Rows();
  {
    ScriptedDialogs dialogs;
    dialogs.ChooseFolder("");
    DropAndResize({a});
    EXPECT_EQ(dialogs.Pending(), 0);
  }
  EXPECT_EQ(Host().jobs.AnzahlDatei(), 0);
  EXPECT_EQ(Host().statusText, "Drop images here.");
  EXPECT_TRUE(Host().preferencesEnabled);
  EXPECT_FALSE(Host().resizeEnabled);
  EXPECT_EQ(Rows(), rowsBefore);
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg"}));
}

TEST_F(ResizeJobTest, AMissingTargetFolderEndsTheJob) {
  // A folder that is gone, and a "folder" that is a file: each said as it is.
  for (const QString kind : {"gone", "file"}) {
    SCOPED_TRACE(kind.toStdString());
    CurrentSetting& w = Open();
    ScriptedDialogs dialogs;
    const QString target = work_.qpath() + "/not-a-folder-" + kind;
    if (kind == "file") mainwintest::WriteBytes(target, "plain file");
    w.DefaultTargetFolder = target;
    dialogs.Press("OK", kind == "file" ? "The \"Destination Folder\" is not a folder:\n" + target
                                       : QString("The \"Destination Folder\" does not exist."));

    DropAndResize({SourceJpeg("a.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_TRUE(Rows().isEmpty());
    ExpectEndedThroughEndJob();
    Restart();
  }
}

TEST_F(ResizeJobTest, AMissingOrUnreadableWatermarkPictureStopsBeforeTheFirstImage) {
  for (const QString kind : {"missing", "unreadable"}) {
    SCOPED_TRACE(kind.toStdString());
    CurrentSetting& w = Open();
    ScriptedDialogs dialogs;
    w.WMimgStatus = true;
    w.WMimgPath = work_.qpath() + "/mark-" + kind + ".png";
    if (kind == "unreadable") mainwintest::WriteBytes(w.WMimgPath, "no picture");
    // A picture that is there but is none is named with the reason.
    dialogs.Press("OK", kind == "missing" ? QString("The photo for the image watermark does not exist.")
                                          : "The photo for the image watermark cannot be used:\n" + w.WMimgPath +
                                                ": it is not a JPEG, PNG, TIFF or PSD image");

    DropAndResize({SourceJpeg("a.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_TRUE(TargetFiles().isEmpty());
    EXPECT_EQ(Host().jobs.AnzahlDatei(), 1) << "the batch stays for another try";
    EXPECT_TRUE(Host().preferencesEnabled);
    EXPECT_TRUE(Host().resizeEnabled) << "left as it was";
    Restart();
  }
}

// An output beyond what a JPEG or a picture may be is refused by its size, known from the source's
// header, before anything is decoded: the source has a header and no pixel data, so a decode would
// name it as damaged. The message names the output size asked for (not the side a picture is kept
// within) and the limit, and the job ends there.
TEST_F(ResizeJobTest, AnOutputTooLargeIsRefusedFromTheHeaderBeforeAnyDecode) {
  const QString whole = SourceJpeg("whole.jpg", 160, 120);
  QByteArray header = ReadBytes(whole);
  const qsizetype scan = header.indexOf("\xff\xda");
  ASSERT_GT(scan, 0);
  header.truncate(scan + 2 + (uchar(header[scan + 2]) << 8 | uchar(header[scan + 3])));
  const QString headerOnly = SourceFile("header.jpg", header);
  const QString jpegSides = "too large: a JPEG's sides are at most 65,500 pixels.";
  const QString pixels = "too large: a picture has at most 268,435,456 pixels (16384 x 16384).";
  const struct {
    int width, height;
    QString reason;  // empty: written from the whole file, at the size asked
  } cases[] = {
      {65500, 16, ""},
      {65501, 16, "A picture of 65501 x 16 pixels is " + jpegSides},
      {16, 90000, "A picture of 16 x 90000 pixels is " + jpegSides},
      {70000, 10, "A picture of 70000 x 10 pixels is " + jpegSides},
      {65535, 65535, "A picture of 65535 x 65535 pixels is " + jpegSides},
      {16384, 16385, "A picture of 16384 x 16385 pixels is " + pixels},
      {60000, 60000, "A picture of 60000 x 60000 pixels is " + pixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 x %2").arg(c.width).arg(c.height).toStdString());
    CurrentSetting& w = Restart();
    w.ResizeMenuIndex = "3";  // free size
    w.ZielFotoBreite = c.width;
    w.ZielFotoHoehe = c.height;
    ScriptedDialogs dialogs;
    if (!c.reason.isEmpty()) dialogs.Press("OK", c.reason);

    DropAndResize({c.reason.isEmpty() ? whole : headerOnly, SourceJpeg("b.jpg", 160, 120)});

    EXPECT_EQ(dialogs.Pending(), 0);
    if (c.reason.isEmpty()) {
      const JpegHeader written = ReadJpegHeader(TargetPath("01.jpg"));
      EXPECT_EQ(QSize(written.width, written.height), QSize(c.width, c.height));
      QFile::remove(TargetPath("01.jpg"));
      QFile::remove(TargetPath("02.jpg"));
      continue;
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{jobtexts::JobFailedMessage(c.reason)});
    EXPECT_TRUE(TargetFiles().isEmpty());
    EXPECT_TRUE(Rows().isEmpty());
    ExpectEndedThroughEndJob();
  }
}
