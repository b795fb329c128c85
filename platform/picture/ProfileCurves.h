#pragma once
// Whether an ICC profile can describe the data it is given: of the data's colour space, of a
// class that describes a device or a colour space (not a link, an abstract profile or named
// colours), and with curves that can be right.
#include "platform/picture/ImageColour.h"

#include <lcms2.h>

namespace colour {

// The profile fits data of `model` (grey, RGB or CMYK) and its own curves are sound: each ramp of
// one channel (and RGB's grey ramp) gives colours that are finite and whose light (X + Y + Z, of
// the profile's own connection space, not sRGB's gamut) never goes back as the channel rises (or
// an ink) and moves somewhere. Flat stretches are sound (a film's log curve is flat at its toe and
// shoulder); a curve of zeros, a gamma of 0 or one of huge parameters maps a whole ramp onto one
// value (but for a jump at its end), or onto NaN. An RGB profile whose colours come from a table
// (A2B0, as XYB's) is judged by what the table gives over a grid of RGB values: colours that are
// finite and not all on one colour or one line. A wide-gamut RGB's primaries (ProPhoto's green
// and blue lie outside what any sRGB value shows) are as sound as sRGB's.
bool UsableProfile(cmsContext context, cmsHPROFILE profile, ColourModel model);

}  // namespace colour
