// Every text the program puts into a label of the main window fits that label in the font the
// label's font name resolves to: a clipped status line reads "older contains no Image".
#include "engine/LimitFilter.h"
#include "engine/TargetSize.h"
#include "intake/IntakeDisplay.h"
#include "ui/main/JobTexts.h"
#include "ui/main/MainWinFixture.h"
#include "ui/main/OptionSummary.h"

#include <QFontMetrics>
#include <QLabel>

using namespace mainwintest;

namespace {

struct LabelText {
  QString label;
  QString text;
};

// The texts the summary writes into the destination box for each size mode.
std::vector<LabelText> SummaryTexts() {
  std::vector<LabelText> texts;
  for (const char* mode : {"0", "2", "4", "5", "6"}) {
    for (const char* side : {"W", "H"}) {
      CurrentSetting s;
      s.ResizeMenuIndex = mode;
      s.WHFix = side;
      s.ZielFotoProzent = 100;
      s.ZielFotoBreite = s.ZielFotoHoehe = s.LSide = 10000;
      const OptionSummary summary = SummarizeOptions(s);
      if (summary.widthText) texts.push_back({"ZielFotoBreiteFeld", *summary.widthText});
      if (summary.heightText) texts.push_back({"ZielFotoHoeheFeld", *summary.heightText});
    }
  }
  for (const char* order : {"Name", "Date C", "Date M"}) texts.push_back({"txtCMdate", order});
  return texts;
}

// The texts of the job's and the intake's status line and the job's box labels, with numbers as
// large as a big batch and a large picture give them.
std::vector<LabelText> JobTexts() {
  using namespace jobtexts;
  std::vector<LabelText> texts = {
      {"JobMonitorFeld", DropImagesText()},
      {"JobMonitorFeld", jobtexts::IntakeStatusText(IntakeStatus::NoImage, 0)},
      {"JobMonitorFeld", jobtexts::IntakeStatusText(IntakeStatus::SearchingSubfolders, 0)},
      {"JobMonitorFeld", jobtexts::IntakeStatusText(IntakeStatus::ImagesLoaded, 1)},
      {"JobMonitorFeld", jobtexts::IntakeStatusText(IntakeStatus::ImagesLoaded, 9999)},
      {"JobMonitorFeld", ReadyText()},
      {"JobMonitorFeld", ProgressText(9999, 9999)},
      {"QuellFotoQualityFeld", SourceQualityText()},
      {"QuellFotoResFeld", ResolutionText(7200, 7201)},
      {"QuellFileSizeFeld", SizeText(999'999'999'999)},
      {"ZielFileSizeFeld", WrittenSizeText(999'999)},
      {"ZielFotoNameFeld", NotResizedText()},
  };
  // Why an image was left alone, for every rule, with large limits.
  for (const engine::SkipCause cause :
       {engine::SkipCause::UnderLimit, engine::SkipCause::NotLandscape, engine::SkipCause::NotPortrait,
        engine::SkipCause::NotSquare, engine::SkipCause::DateLimit, engine::SkipCause::CreationDateRange,
        engine::SkipCause::ModificationRange}) {
    const SkipTexts skip = SkipTextsOf(engine::SkipReason{cause, 10000, 10000});
    texts.push_back({"ZielFotoBreiteFeld", skip.widthLabel});
    texts.push_back({"ZielFotoHoeheFeld", skip.heightLabel});
  }
  // Size labels of every mode, for a large picture.
  engine::SizeSettings s;
  s.width = s.height = s.longestSide = s.landscapeValue = s.portraitValue = 10000;
  s.percent = 100;
  s.cropFactor = 50;
  for (const char* mode : {"0", "1", "2", "3", "4", "5", "6"}) {
    for (const char* side : {"W", "H"}) {
      s.sizeMode = mode;
      s.fixedSide = s.landscapeSide = s.portraitSide = side;
      for (const auto& [w, h] : {std::pair{12000, 9000}, std::pair{9000, 12000}}) {
        const engine::TargetSize size = engine::ComputeTargetSize(s, w, h);
        if (size.widthLabel) texts.push_back({"ZielFotoBreiteFeld", SizeLabelText(*size.widthLabel, s.percent)});
        if (size.heightLabel) texts.push_back({"ZielFotoHoeheFeld", SizeLabelText(*size.heightLabel, s.percent)});
      }
    }
  }
  texts.push_back({"ZielFotoQualityFeld", "100"});
  texts.push_back({"ZielFotoResFeld", "7200"});
  return texts;
}

}  // namespace

class MainWinTextFitTest : public MainWinTest {};

TEST_F(MainWinTextFitTest, EveryFixedTextFitsItsLabel) {
  MainWinClass& window = OpenMain();
  // The texts of the form itself: captions, lamps, phase captions and the two name labels.
  std::vector<LabelText> texts;
  for (RectControl* control : window.Controls())
    if (auto* label = dynamic_cast<Label*>(control); label && !label->Text().isEmpty())
      texts.push_back({label->Name(), label->Text()});
  for (const auto& more : {SummaryTexts(), JobTexts()}) texts.insert(texts.end(), more.begin(), more.end());

  for (const auto& [name, text] : texts) {
    const Label* label = window.Get<Label>(name);
    const QFont font = label->Widget()->font();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    EXPECT_LE(width, label->Width()) << name.toStdString() << " \"" << text.toStdString() << "\" in "
                                     << font.family().toStdString() << " " << font.pixelSize() << "px";
  }
}
