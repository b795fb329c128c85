#pragma once
// The preferences window in tests: built as the form makes it (no opening step), and what a test
// reads of any control (its kind, its text, its bound events).
#include "MainWinFixture.h"
#include "app/BundlePictures.h"
#include "ui/prefs/PrefWin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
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

// Saves a picture of each page of the window (and of the inner "Image Watermark" page) into the
// test output folder, as <prefix>-<n>-<page>.png, and prints the paths.
inline void SavePagePictures(PrefWinClass& window, const QString& prefix) {
  QDir().mkpath("test-output");
  const char* pages[] = {"image-size", "file-name", "saving", "rotation", "text-watermark", "image-watermark"};
  for (int i = 0; i < 6; ++i) {
    window.PrefMenuTab->SetValue(std::min(i, 4));
    if (i >= 4) window.WMMenuTab->SetValue(i - 4);
    mainwintest::Spin(20);
    const QPixmap shot = window.TopLevel()->grab();
    ASSERT_FALSE(shot.isNull());
    const QString path = QDir("test-output").absoluteFilePath(QStringLiteral("%1-%2-%3.png").arg(prefix).arg(i + 1).arg(pages[i]));
    ASSERT_TRUE(shot.save(path));
    std::cout << "preferences page picture: " << path.toStdString() << "\n";
  }
}

}  // namespace prefwintest
