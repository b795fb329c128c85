#pragma once
// The main window's form: every control as one row of data, in the order it is built, and the
// colours of the form and of the option lamps.
#include "platform/gui/FormBuilder.h"
#include "platform/picture/Color.h"

#include <vector>

namespace mainwinform {

inline constexpr int kWidth = 600;
inline constexpr int kHeight = 220;

inline constexpr Color kPanelFill = RGB(214, 219, 191);         // panel, phase boxes, strip, lamps
inline constexpr Color kPanelShadow = RGB(148, 151, 134);       // top/left border, strip outline
inline constexpr Color kPanelLight = RGB(246, 247, 241);        // bottom/right border
inline constexpr Color kDimText = RGB(191, 191, 191);           // phase captions, lamps off
inline constexpr Color kStatusText = RGB(80, 80, 80);           // the status line
inline constexpr Color kBoxText = RGB(0, 0, 0);                 // source and target boxes

inline constexpr Color kLampOnFill = RGB(148, 151, 134);
inline constexpr Color kLampOnText = RGB(220, 220, 220);
inline constexpr Color kLampOffFill = RGB(214, 219, 191);
inline constexpr Color kLampOffText = RGB(191, 191, 191);

}  // namespace mainwinform

// Rows 1 to 63 of the main window without the timer and the job thread, which have no place on
// screen and are members of the window.
const std::vector<FormRow>& MainWinForm();
