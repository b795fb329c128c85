#pragma once
// The preferences window in tests: built as the form makes it (no opening step), and what a test
// reads of any control (its kind, its text, its bound events).
#include "platform/text/Text.h"
#include "settings/PresetLoader.h"
#include "ui/main/BundlePictures.h"
#include "ui/main/MainWinFixture.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <iostream>

namespace prefwintest {

// The preferences window built from its form, before its opening step fills it.
class BuiltPrefWin : public PrefWinClass {
public:
  void Event_Open() override {}
};

// Points the program at the build tree's bundle pictures for one test, and back afterwards.
struct BuildResources {
  BuildResources() {
    const QString binary =
        qEnvironmentVariable("PELBRIX_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..");
    SetApplicationResourceFolder(GetFolderItem(QDir(binary + "/resources").absolutePath()));
  }
  ~BuildResources() { SetApplicationResourceFolder(FolderItem()); }
};

// Waits, as the user does, until the watermark well shows what was being drawn: the thumbnail, or
// the placeholder for a file that gives none.
inline testing::AssertionResult ThumbnailArrived(PrefWinClass& w, int timeoutMs = 10000) {
  return testsupport::WaitUntil([&] { return w.WMimageMonitor->Image() != prefedit::ThumbnailBeingDrawn(); },
                                timeoutMs);
}

// The form's kind name of a control ("RoundRectangle").
inline const char* KindName(RectControl* c) {
  if (dynamic_cast<BevelButton*>(c)) return "BevelButton";
  if (dynamic_cast<PushButton*>(c)) return "PushButton";
  if (dynamic_cast<RoundRectangle*>(c)) return "RoundRectangle";
  if (dynamic_cast<Rectangle*>(c)) return "Rectangle";
  if (dynamic_cast<Label*>(c)) return "Label";
  if (dynamic_cast<TextField*>(c)) return "TextField";
  if (dynamic_cast<CheckBox*>(c)) return "CheckBox";
  if (dynamic_cast<Slider*>(c)) return "Slider";
  if (dynamic_cast<PopupMenu*>(c)) return "PopupMenu";
  if (dynamic_cast<TabPanel*>(c)) return "TabPanel";
  if (dynamic_cast<Line*>(c)) return "Line";
  if (dynamic_cast<Separator*>(c)) return "Separator";
  if (dynamic_cast<Placard*>(c)) return "Placard";
  if (dynamic_cast<ImageWell*>(c)) return "ImageWell";
  if (dynamic_cast<DisclosureTriangle*>(c)) return "DisclosureTriangle";
  return "?";
}

// The caption, text or selected row a control shows.
inline QString TextOf(RectControl* c) {
  if (auto* label = dynamic_cast<Label*>(c)) return label->Text();
  if (auto* button = dynamic_cast<PushButton*>(c)) return button->Caption();
  if (auto* box = dynamic_cast<CheckBox*>(c)) return box->Caption();
  if (auto* field = dynamic_cast<TextField*>(c)) return field->Text();
  if (auto* popup = dynamic_cast<PopupMenu*>(c)) return popup->Text();
  return QString();
}

// The events of a control that have a handler bound.
inline int BoundEvents(RectControl* c) {
  int n = bool(c->Open) + bool(c->Close) + bool(c->MouseDown) + bool(c->MouseUp) + bool(c->MouseEnter) +
          bool(c->MouseExit) + bool(c->GotFocus) + bool(c->LostFocus) + bool(c->KeyDown) + bool(c->DropObject);
  if (auto* button = dynamic_cast<PushButton*>(c)) n += bool(button->Action);
  if (auto* box = dynamic_cast<CheckBox*>(c)) n += bool(box->Action);
  if (auto* triangle = dynamic_cast<DisclosureTriangle*>(c)) n += bool(triangle->Action);
  if (auto* slider = dynamic_cast<Slider*>(c)) n += bool(slider->ValueChanged);
  if (auto* popup = dynamic_cast<PopupMenu*>(c)) n += bool(popup->Change);
  if (auto* tabs = dynamic_cast<TabPanel*>(c)) n += bool(tabs->Change);
  if (auto* field = dynamic_cast<TextField*>(c)) n += bool(field->TextChange) + bool(field->SelChange);
  return n;
}

// Replaces the field's text by typing, as the user does; no keys: the text is deleted.
inline void Retype(TextField& field, const QString& keys) {
  auto* edit = qobject_cast<QLineEdit*>(field.Widget());
  edit->selectAll();
  if (keys.isEmpty()) {
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    QApplication::sendEvent(edit, &backspace);
  }
  for (QChar c : keys) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// Replaces the field's text by pasting, as the user does.
inline void PasteOver(TextField& field, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(field.Widget());
  edit->selectAll();
  QApplication::clipboard()->setText(text);
  edit->paste();
}

// Saves a picture into the test output folder and prints its path.
inline void SavePicture(const QImage& picture, const QString& name) {
  QDir().mkpath("test-output");
  ASSERT_FALSE(picture.isNull());
  const QString path = QDir("test-output").absoluteFilePath(name + ".png");
  ASSERT_TRUE(picture.save(path));
  std::cout << "window picture: " << path.toStdString() << "\n";
}

// What a picture of the window shows, checked on the controls it draws: every shown control lies
// within the window, and every shown caption or one-line label fits its control's width (a text
// cut short is drawn cut short). Names the controls that do not.
inline QStringList DrawingFaults(Window& window) {
  QStringList faults;
  const QRect inside(QPoint(0, 0), window.TopLevel()->size());
  for (RectControl* c : window.Controls()) {
    QWidget* widget = c->Widget();
    if (!widget || !widget->isVisible()) continue;
    const QRect drawn(widget->mapTo(window.TopLevel(), QPoint(0, 0)), widget->size());
    if (!inside.contains(drawn)) faults << c->Name() + " outside the window";
    QString text;
    int room = widget->width();
    if (auto* label = dynamic_cast<Label*>(c); label && !qobject_cast<QLabel*>(widget)->wordWrap()) text = label->Text();
    if (auto* box = dynamic_cast<CheckBox*>(c)) {
      text = box->Caption();
      room -= widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
              widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    if (auto* button = dynamic_cast<PushButton*>(c); button && !dynamic_cast<BevelButton*>(c)) text = button->Caption();
    for (const QString& line : text.split(u'\n'))
      if (widget->fontMetrics().horizontalAdvance(line.trimmed()) > room) faults << c->Name() + " cut short: " + line;
  }
  return faults;
}

// Saves a picture of the window as it shows now into the test output folder, prints its path,
// expects it drawn without faults and answers it.
inline QImage SaveWindowPicture(Window& window, const QString& name) {
  mainwintest::WaitFor(20);
  const QImage picture = window.TopLevel()->grab().toImage();
  SavePicture(picture, name);
  EXPECT_EQ(DrawingFaults(window).join("\n").toStdString(), "") << name.toStdString();
  return picture;
}

// Pictures that must each show something of their own: none equals another.
inline void ExpectAllDifferent(const std::vector<QImage>& pictures) {
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
}

// Saves a picture of each page of the window (and of the inner "Image Watermark" page) into the
// test output folder, as <prefix>-<n>-<page>.png, and prints the paths; each page is drawn without
// faults and differs from the others.
inline void SavePagePictures(PrefWinClass& window, const QString& prefix) {
  const char* pages[] = {"image-size", "file-name", "saving", "rotation", "text-watermark", "image-watermark"};
  std::vector<QImage> pictures;
  for (int i = 0; i < 6; ++i) {
    window.PrefMenuTab->SetValue(std::min(i, 4));
    if (i >= 4) window.WMMenuTab->SetValue(i - 4);
    pictures.push_back(SaveWindowPicture(window, QStringLiteral("%1-%2-%3").arg(prefix).arg(i + 1).arg(pages[i])));
  }
  ExpectAllDifferent(pictures);
}

// The roads out of the preferences window: the two that write the Default Set first, then those
// that only close.
struct Road {
  const char* label;
  std::function<void(PrefWinClass&)> close;
};
inline const std::vector<Road>& ClosingRoads() {
  using mainwintest::SendKey;
  static const std::vector<Road> roads = {
      {"Save", [](PrefWinClass& w) { w.SaveButton->Push(); }},
      {"Factory Reset", [](PrefWinClass& w) { w.ResetButton->Push(); }},
      {"Close Preferences", [](PrefWinClass& w) { w.CancelButton->Push(); }},
      {"close box", [](PrefWinClass& w) { w.TopLevel()->close(); }},
      {"Command-W", [](PrefWinClass& w) { SendKey(w, Qt::Key_W, Qt::ControlModifier, "w"); }},
      {"Command-Shift-W", [](PrefWinClass& w) { SendKey(w, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, "W"); }},
  };
  return roads;
}

// The preferences window opened over the main window, as the user opens it.
class PrefWinTest : public mainwintest::MainWinTest {
protected:
  // The program's first run (factory Default Set chosen), then Preferences.
  PrefWinClass& OpenFactory() {
    MakeFirstRunFiles();
    MainWinClass& main = OpenMain();
    main.PrefButton->Push();
    return PrefWin();
  }

  // A preset "Test" of the factory values with these changes, chosen in the main window, then
  // Preferences.
  PrefWinClass& OpenWith(const presettest::Pairs& changes) {
    MakeFirstRunFiles();
    WritePreset("Test", mainwintest::PresetPairs(changes));
    MainWinClass& main = OpenMain();
    main.PresetMenu->SetListIndex(RowOf("Test"));
    EXPECT_EQ(main.PresetMenu->Text(), "Test");
    main.PrefButton->Push();
    return PrefWin();
  }

  MainWinClass& Main() { return *WindowInstance<MainWinClass>::Existing(); }
  PrefWinClass* OpenPrefs() { return WindowInstance<PrefWinClass>::Existing(); }

  int RowOf(const QString& name) {
    for (int row = 0; row < Main().PresetMenu->ListCount(); ++row)
      if (Main().PresetMenu->List(row) == name) return row;
    return -1;
  }

  // The value texts of a preset file as the preset reader reads them, by slot.
  PresetSlots SavedValues(const QString& preset) {
    CurrentSetting record;
    const PresetLoadResult result = LoadPresetFile(GetFolderItem(PresetPath(preset)), record);
    EXPECT_TRUE(result.ok()) << result.reason.toStdString();
    return result.values;
  }
};

}  // namespace prefwintest
