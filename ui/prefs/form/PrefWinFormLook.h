#pragma once
// The look the preferences window's pages share: fonts, colours and the kinds of rows that recur
// (option boxes, description boxes, strips, size fields, field captions, value labels, dot
// buttons, sliders), so that each page's table reads like the window it builds.
#include "platform/gui/FormRow.h"
#include "platform/picture/Color.h"

#include <QString>

namespace prefform {

inline const QString kLucida = QStringLiteral("Lucida Grande");
inline const QString kSystem = QStringLiteral("System");

inline constexpr Color kBlack = RGB(0, 0, 0);
inline constexpr Color kWhite = RGB(255, 255, 255);
inline constexpr Color kOptionFill = RGB(239, 239, 239);      // option boxes, switch boxes
inline constexpr Color kStripFill = RGB(229, 229, 229);       // value strips, image watermark boxes
inline constexpr Color kTextMarkFill = RGB(231, 231, 231);    // text watermark boxes
inline constexpr Color kBandFill = RGB(204, 204, 204);        // the size-mode chooser's band
inline constexpr Color kDescriptionFill = RGB(242, 242, 242);
inline constexpr Color kPercentageDescriptionFill = RGB(241, 241, 241);
inline constexpr Color kExampleFill = RGB(241, 241, 241);     // the example name box
inline constexpr Color kBoxBorder = RGB(178, 178, 178);
inline constexpr Color kSwitchBorder = RGB(179, 179, 179);    // watermark switches, picture path
inline constexpr Color kDescriptionText = RGB(38, 38, 38);
inline constexpr Color kFrameText = RGB(101, 101, 101);       // the two labels outside the pages
inline constexpr Color kRuleGrey = RGB(127, 127, 127);        // the band's joint, the bracket
inline constexpr Color kWarningRed = RGB(220, 0, 0);          // a folder or picture that is not there

// The pages of PrefMenuTab and of WMMenuTab.
enum Page { kImageSizePage = 0, kFileNamePage = 1, kSavingPage = 2, kRotationPage = 3, kWatermarkPage = 4 };
enum WatermarkPage { kTextWatermarkPage = 0, kImageWatermarkPage = 1 };

inline constexpr int kDotSide = 6;

// A rounded box: 1-pixel border, 16 x 16 corners. The page is the tab page when the parent is a
// tab panel, -1 otherwise.
FormRow Box(const char* name, const char* parent, int page, int left, int top, int width, int height,
            Color fill, Color border = kBoxBorder);
// A box of one group of options: fill RGB(239, 239, 239), border RGB(178, 178, 178).
FormRow OptionBox(const char* name, const char* parent, int page, int left, int top, int width, int height);
// A size-mode description box on the band: left 264, width 272, 8 x 8 corners.
FormRow DescriptionBox(const char* name, int top, int height, Color fill = kDescriptionFill);
// Its text: left 270, 11 point, RGB(38, 38, 38).
FormRow DescriptionText(const char* name, const char* box, int top, int width, int height, const QString& text,
                        bool multiline);
// A width or height field of the size boxes: 12 point, at most eight digits, a tab stop.
FormRow SizeField(const char* name, const char* box, int left, int top, int width, int height);
// A label of black text in "Lucida Grande".
FormRow Text(const char* name, const char* parent, int left, int top, int width, int height, const QString& text,
             int points, TextAlign align = TextAlign::Left);
// A field of up to three digits (a quality, a resolution): 11 point, no tab stop.
FormRow ThreeDigitField(const char* name, const char* box, int left, int top);
// A caption left of its field: 12 point, right-aligned.
FormRow FieldCaption(const char* name, const char* box, int left, int top, int width, int height, const QString& text);
// The value label beside a slider: 10 point, right-aligned, "000" in the form.
FormRow ValueLabel(const char* name, const char* box, int left, int top, int width, int height);
// A 6 x 6 dot that sets its slider to the value of its caption (10 point, black).
FormRow DotButton(const char* name, const char* box, int left, int top, const char* caption);
// A slider stepping by 1 for a line and for a page.
FormRow StepSlider(const char* name, const char* box, int left, int top, int width, int height, int minimum,
                   int maximum, int value);
// A check box of black text in "Lucida Grande".
FormRow Check(const char* name, const char* box, int left, int top, int width, int height, const QString& caption,
              int points);
// A push button in "Lucida Grande", neither default nor cancel, no tab stop.
FormRow Button(const char* name, const char* parent, int left, int top, int width, int height,
               const QString& caption, int points);
// A popup menu in the given font with its rows, the first selected.
FormRow Popup(const char* name, const char* parent, int page, int left, int top, int width, int height,
              const QStringList& rows, const QString& font, int points);

}  // namespace prefform
