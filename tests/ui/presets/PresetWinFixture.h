#pragma once
// The preset window as the user opens it: presets written into the preset folder before the
// program starts, the preferences window opened from the main window, then "Preset Window".
#include "ui/prefs/PrefWinFixture.h"
#include "ui/presets/AddWin.h"
#include "ui/presets/PresetWin.h"
#include "ui/presets/RenameWin.h"

#include <QTreeWidget>
#include <array>
#include <map>

namespace presetwintest {

using presettest::Pairs;

inline QString Described(Color c) { return QString::number(c.ToQColor().rgb(), 16); }

inline QString Described(const PicturePtr& picture) {
  if (!picture) return QStringLiteral("none");
  const QImage& image = picture->Image();
  return QStringLiteral("%1x%2 %3")
      .arg(image.width())
      .arg(image.height())
      .arg(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
}

// What each control of a window shows: its value or text, enabled state, own visibility, colours
// and places, by the control's name. The pages shown and the preset named for the main window are
// left out: a load does not change them.
inline std::map<QString, QString> ControlStates(const Window& window) {
  std::map<QString, QString> states;
  for (RectControl* c : window.Controls()) {
    if (c->Name() == u"PrefMenuTab" || c->Name() == u"WMMenuTab" || c->Name() == u"MWCurrentPreset") continue;
    QStringList parts{prefwintest::TextOf(c), c->Enabled() ? "on" : "off", c->Visible() ? "shown" : "hidden",
                      Described(c->TextColor()), c->TextFont(), QString::number(c->TextSize()),
                      c->Bold() ? "bold" : "", c->Italic() ? "italic" : ""};
    const QRect b = c->Bounds();
    parts << QStringLiteral("%1,%2,%3,%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    if (auto* box = dynamic_cast<CheckBox*>(c)) parts << (box->Value() ? "checked" : "unchecked");
    if (auto* slider = dynamic_cast<Slider*>(c)) parts << QString::number(slider->Value());
    if (auto* popup = dynamic_cast<PopupMenu*>(c))
      parts << QStringLiteral("row %1 of %2").arg(popup->ListIndex()).arg(popup->ListCount());
    if (auto* line = dynamic_cast<Line*>(c))
      parts << QStringLiteral("%1,%2-%3,%4 %5").arg(line->X1()).arg(line->Y1()).arg(line->X2()).arg(line->Y2()).arg(
          Described(line->LineColor()));
    if (auto* rect = dynamic_cast<Rectangle*>(c)) parts << Described(rect->FillColor());
    if (auto* well = dynamic_cast<ImageWell*>(c)) parts << Described(well->Image());
    states[c->Name()] = parts.join(u'|');
  }
  return states;
}

// The names whose states differ, with both states.
inline QStringList Differences(const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
  QStringList out;
  for (const auto& [name, state] : a) {
    const auto other = b.find(name);
    const QString second = other == b.end() ? QStringLiteral("<none>") : other->second;
    if (second != state) out << name + ": " + state + "  <>  " + second;
  }
  return out;
}

// A preset by name, with its changes to the factory values.
struct Preset {
  QString name;
  Pairs changes;
};

class PresetWinTest : public prefwintest::PrefWinTest {
protected:
  // The program's first run with these presets in the folder, the preferences window over the
  // main window (its popup on the Default Set), then the drawer.
  PresetWinClass& OpenDrawer(const std::vector<Preset>& presets = {}) {
    MakeFirstRunFiles();
    for (const Preset& p : presets) WritePreset(p.name, mainwintest::PresetPairs(p.changes));
    OpenMain().PrefButton->Push();
    PrefWin().PresetWinButton->Push();
    EXPECT_NE(Drawer(), nullptr);
    return *Drawer();
  }

  PresetWinClass* Drawer() { return WindowInstance<PresetWinClass>::Existing(); }
  ListBox& List() { return *Drawer()->PresetList; }
  QTreeWidget& Tree() { return *List().Tree(); }

  QStringList Rows() {
    QStringList rows;
    for (int row = 0; row < List().ListCount(); ++row) rows << List().List(row);
    return rows;
  }
  int RowOfPreset(const QString& name) { return int(Rows().indexOf(name)); }
  // The list with this row selected, nothing loaded; -1: none selected, as after a refill.
  void StartFrom(int row) {
    if (row < 0)
      Drawer()->RefillPresetList();
    else
      List().SetListIndex(row);
  }

  // Rename, Delete and "Delete all Presets" enabled, in this order.
  std::array<bool, 3> Buttons() {
    return {Drawer()->ButtRename->Enabled(), Drawer()->ButtDelete->Enabled(), Drawer()->ButtDeleteAll->Enabled()};
  }

  // A click on a row, as the mouse gives it.
  void ClickRow(int row) {
    Tree().scrollToItem(Tree().topLevelItem(row));
    const QPoint at = Tree().visualItemRect(Tree().topLevelItem(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, Tree().viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(Tree().viewport(), &event);
    }
  }

  // A key typed while the list has the focus.
  void PressKey(int qtKey, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&Tree(), &press);
  }

  QString PresetFolderPath() const { return Prefs("com.Pelbrix.Presets"); }
};

}  // namespace presetwintest
