#pragma once
// The preferences window's plain options as one table: each option with its field of the settings
// record, its control (and the value label beside a slider), and how it is shown and read back.
// PrefWin.ShowSettings walks it for the window's opening and for a preset load, PrefWin.SetPref
// walks it back; the few options that need more (the sizes, the rename fields, the watermark
// picture and font) are their special steps.
#include <functional>
#include <vector>

class PrefWinClass;
struct CurrentSetting;

struct OptionRow {
  // Shows the option; `pages` is false on a preset load, which leaves the pages shown as they are.
  std::function<void(PrefWinClass&, const CurrentSetting&, bool pages)> show;
  // Reads the option back; none where the control's own handler writes the option as it changes.
  std::function<void(const PrefWinClass&, CurrentSetting&)> read;
};

// The groups in the order they are shown: the output options, the job options beside the default
// folder, the text watermark, the image watermark. Each switch comes before the controls it enables.
const std::vector<OptionRow>& OutputOptions();
const std::vector<OptionRow>& JobOptions();
const std::vector<OptionRow>& TextWatermarkOptions();
const std::vector<OptionRow>& ImageWatermarkOptions();
