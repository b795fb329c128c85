#pragma once
// What the main window shows of the loaded settings: an example output name, the target width and
// height as texts that describe the size mode, and the option lamps. Computed from the settings
// alone; the main window puts it into its labels and lamps.
#include "settings/CurrentSetting.h"

#include <QString>
#include <optional>
#include <vector>

class Label;
class MainWinClass;
class RoundRectangle;

struct OptionLamp {
  RoundRectangle* MainWinClass::*box;  // the lamp's rounded box
  Label* MainWinClass::*text;          // the label on it
  bool on = false;
};

struct OptionSummary {
  // Each text is written into its label; nothing: the label keeps what it holds.
  std::optional<QString> namePreview;  // ZielFotoNameFeld
  std::optional<QString> widthText;    // ZielFotoBreiteFeld
  std::optional<QString> heightText;   // ZielFotoHoeheFeld
  // The eleven lamps in the order they are set, the hidden Limit and file-order lamps included.
  std::vector<OptionLamp> lamps;
  QString fileOrderText;  // txtCMdate: "Name", "Date C" or "Date M"
};

OptionSummary SummarizeOptions(const CurrentSetting& s);
