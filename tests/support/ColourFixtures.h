#pragma once
// Colour profiles for tests, made with Little CMS on the spot, and what their colours are in sRGB
// by Little CMS's own unoptimised, double-precision conversion (relative colorimetric, black
// point compensation): the readers' conversions are checked against it.
#include "platform/picture/ImageColour.h"

#include <QByteArray>
#include <QRgb>
#include <array>
#include <vector>

namespace testsupport {

// ProPhoto (ROMM RGB): primaries far outside sRGB's (green and blue beyond any colour), D50, gamma 1.8.
QByteArray ProPhotoProfile();
// A printer's CMYK profile (an output profile of a table from ink to L*a*b*): inks that absorb
// some of the other colours too, black at L* 40 alone and 10 under every ink.
QByteArray PrinterCmykProfile();
// A coarse CMYK table as Ghostscript's ps_cmyk.icc is, 5 points an ink, of PostScript's rule: each
// ink and black take their sum from white's light (red = 1 - min(1, cyan + black), ...), which
// bends sharply between the table's points.
QByteArray PostScriptCmykProfile();
// PrinterCmykProfile's bytes with its table declaring `points` grid points an ink (9 in truth):
// 60 ask Little CMS for 78 MB before it reads the table, which the file does not hold (from 100 on it
// refuses the table by itself).
QByteArray CmykProfileClaimingTable(int points);
// An RGB profile whose colours come from a table (an input profile of a lutAtoBType A2B0 to XYZ)
// made as JPEG XL's XYB profile, which jpegli embeds in its XYB JPEGs: curves, a table of 2 points
// a channel that mixes the channels, parametric cube curves, a matrix. Its channels are not red,
// green and blue: a ramp of one channel alone does not rise in light.
QByteArray XybProfile();
// The same table with every point of one colour: every RGB value gives that colour.
QByteArray OneColourTableProfile();
// An RGB profile of a table (A2B0 to L*a*b*, 17 points a side) that gives sRGB's colours a tenth
// more chroma: a conversion that is no sum of one curve a channel.
QByteArray SaturatingTableProfile();
// Grey of a plain power curve.
QByteArray GreyProfile(double gamma);

// The sRGB colour of `samples` (0 to 1 each: grey, RGB, or CMYK ink with 0 none) in `profile`.
QRgb SrgbOf(const QByteArray& profile, ColourModel model, const std::vector<double>& samples);
// The sRGB colours of 8-bit ink (cyan, magenta, yellow, black a pixel; 255 less each ink where
// `inverted`) by Little CMS's own 8-bit transform, as its tools (tificc, jpgicc) convert them.
std::vector<QRgb> SrgbOfInkByLittleCms(const QByteArray& profile, const std::vector<uint8_t>& inks, bool inverted);
// The sRGB colour of L*a*b* relative to the white of chromaticity (x, y), adapted to D65 by Bradford.
QRgb SrgbOfLab(double l, double a, double b, double whiteX, double whiteY);

// The inks (0 to 255, 0 none: cyan, magenta, yellow, black) the JPEG, TIFF and PSD fixtures store
// for a colour: all its black in K, the rest of each channel in its ink, so that each ink taking
// its share of white gives the colour back.
std::array<int, 4> NaiveInk(QRgb colour);

}  // namespace testsupport
