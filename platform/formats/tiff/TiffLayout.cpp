/*
 * Turns a directory's tags into a description of its samples, or into words that name its layout.
 * TagsOf copies the tags out of the handle; SampleKind checks them against the kinds taken and
 * fills a SampleLayout, first with the colour (colourKind), then with the alpha that Tags finds.
 * SampleKind needs the open handle too: the ink set and the colour map are fetched from it, and
 * JPEG-compressed YCbCr switches it to give RGB, so it has to run before any row is decoded.
 */
#include "platform/formats/tiff/TiffLayout.h"

namespace tiffread {
namespace {

// The inks of a separated file (CMYK unless it says otherwise).
uint16_t inkSetOf(TIFF* t) {
  uint16_t inkSet = INKSET_CMYK;
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkSet);
  return inkSet;
}

QString photometricName(const Tags& g, uint16_t inkSet) {
  if (!g.hasPhotometric) return QStringLiteral("no photometric interpretation");
  switch (g.photometric) {
    case PHOTOMETRIC_MINISBLACK: return QStringLiteral("grey");
    case PHOTOMETRIC_MINISWHITE: return QStringLiteral("grey (0 white)");
    case PHOTOMETRIC_RGB: return QStringLiteral("RGB");
    case PHOTOMETRIC_PALETTE: return QStringLiteral("palette");
    case PHOTOMETRIC_SEPARATED:
      return inkSet == INKSET_CMYK ? QStringLiteral("CMYK") : QStringLiteral("separated (ink set %1)").arg(inkSet);
    case PHOTOMETRIC_YCBCR: return QStringLiteral("YCbCr");
    case PHOTOMETRIC_CIELAB: return QStringLiteral("CIE L*a*b*");
    case PHOTOMETRIC_ICCLAB: return QStringLiteral("ICC L*a*b*");
    case PHOTOMETRIC_ITULAB: return QStringLiteral("ITU L*a*b*");
    case PHOTOMETRIC_LOGL: return QStringLiteral("LogL");
    case PHOTOMETRIC_LOGLUV: return QStringLiteral("LogLuv");
    default: return QStringLiteral("photometric interpretation %1").arg(g.photometric);
  }
}

// Which of the extra samples the ExtraSamples tag first declares alpha; -1: none, or no tag
// (libtiff reports the samples past the colours of a file without one as "unspecified").
int declaredAlpha(const Tags& g) {
  if (!g.extraTypes) return -1;
  // The index counts from the first extra sample, not from the pixel's first; AlphaSample adds the
  // samples before it. Where several are declared alpha, the first one counts.
  for (int i = 0; i < g.extraCount; ++i)
    if (g.extraTypes[i] == EXTRASAMPLE_ASSOCALPHA || g.extraTypes[i] == EXTRASAMPLE_UNASSALPHA) return i;
  return -1;
}

// The samples a pixel's colour takes, where the alpha may follow them; 0 for other kinds.
int colourSamplesOf(uint16_t photometric) {
  // A kind that gives 0 here, YCbCr among them, has an alpha only where the tag declares one.
  switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_PALETTE: return 1;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_CIELAB: return 3;
    case PHOTOMETRIC_SEPARATED: return 4;
    default: return 0;
  }
}

bool jpegCompressed(const Tags& g) {
  return g.compression == COMPRESSION_JPEG || g.compression == COMPRESSION_OJPEG;
}

// The kind of samples, before the extra samples are weighed.
bool colourKind(TIFF* t, const Tags& g, SampleLayout& l) {
  switch (g.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      l.whiteIsZero = g.photometric == PHOTOMETRIC_MINISWHITE;
      return true;
    case PHOTOMETRIC_RGB:
      l.rgb = true;
      return g.samples >= 3;
    case PHOTOMETRIC_SEPARATED:
      l.cmyk = true;
      return inkSetOf(t) == INKSET_CMYK && g.samples >= 4;
    case PHOTOMETRIC_YCBCR:
      // libjpeg turns JPEG-compressed YCbCr into RGB rows, whatever the subsampling.
      if (g.compression != COMPRESSION_JPEG || g.samples != 3 || l.separate || l.signedSamples) return false;
      // This is a setting of the open handle, not a tag of the file. Without it the rows would
      // come as YCbCr, while the layout calls them RGB.
      TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      l.rgb = true;
      return true;
    case PHOTOMETRIC_CIELAB:
      // Turned into colour by a colour conversion, from L*a*b* of 8 or 16 bits (a* and b* signed
      // whatever the sample format says, as the photometric interpretation defines them).
      l.lab = true;
      return g.samples >= 3 && (g.bits == 8 || g.bits == 16) && !l.signedSamples;
    case PHOTOMETRIC_PALETTE: {
      uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      // The three arrays belong to libtiff and have one entry for each value a sample can take.
      if (l.signedSamples || !TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue)) return false;
      // SampleKind has already held the bits to 1 to 16, so the palette has from 2 to 65536
      // entries (256 for 8 bits).
      l.palette = PaletteOf(red, green, blue, 1 << g.bits);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// A declared alpha wins: with 5 samples, 2 of them extra and the second declared alpha, it is
// sample 3 + 1 = 4. Otherwise the sample right after the colours is taken for alpha, even where
// the tag calls it unspecified: sample 3 of a four-sample RGB pixel. More extra samples than
// samples gives -1 for a declared alpha.
int Tags::AlphaSample() const {
  const int declared = declaredAlpha(*this), first = samples - extraCount;
  if (declared >= 0) return first >= 0 ? first + declared : -1;
  const int colours = colourSamplesOf(photometric);
  return colours > 0 && samples > colours ? colours : -1;
}

// An alpha known only by its place after the colours counts as not associated.
bool Tags::AlphaAssociated() const {
  const int declared = declaredAlpha(*this);
  return declared >= 0 && extraTypes[declared] == EXTRASAMPLE_ASSOCALPHA;
}

Tags TagsOf(TIFF* t) {
  Tags g;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &g.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &g.height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &g.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &g.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &g.planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &g.compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &g.sampleFormat);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &g.orientation);
  // The types stay in libtiff's memory, only the pointer is copied, so these Tags must not be
  // asked for their alpha once the handle is closed.
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &g.extraCount, &g.extraTypes);
  // This tag has no default, so its absence is recorded; SampleKind refuses such a file rather
  // than guess its colours.
  g.hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &g.photometric);
  return g;
}

QString Unsupported(const QString& detail) { return QStringLiteral("unsupported TIFF image (%1)").arg(detail); }

// Gives, for example, "8-bit RGB, 3 samples a pixel, contiguous, LZW compression". It takes kinds
// that SampleKind refuses too, as unknown values are named by their number.
QString LayoutName(TIFF* t, const Tags& g) {
  const uint16_t inkSet = g.photometric == PHOTOMETRIC_SEPARATED ? inkSetOf(t) : INKSET_CMYK;
  const QString format = g.sampleFormat == SAMPLEFORMAT_IEEEFP ? QStringLiteral(" floating-point")
                         : g.sampleFormat == SAMPLEFORMAT_INT  ? QStringLiteral(" signed")
                         : UnsignedSamples(g)                  ? QString()
                                                               : QStringLiteral(" sample format %1").arg(g.sampleFormat);
  QString name = QStringLiteral("%1-bit%2 %3, %4 sample%5 a pixel, %6")
                     .arg(g.bits)
                     .arg(format, photometricName(g, inkSet))
                     .arg(g.samples)
                     .arg(g.samples == 1 ? "" : "s")
                     .arg(g.planar == PLANARCONFIG_SEPARATE ? QStringLiteral("in separate planes") : QStringLiteral("contiguous"));
  if (TIFFIsTiled(t)) name += QStringLiteral(", tiled");
  // Null for a scheme libtiff has no codec for; the name then leaves the compression out.
  const TIFFCodec* codec = TIFFFindCODEC(g.compression);
  if (g.compression != COMPRESSION_NONE && codec) name += QStringLiteral(", %1 compression").arg(QLatin1String(codec->name));
  return name;
}

// Samples of undefined format (VOID) are read as unsigned integers.
bool UnsignedSamples(const Tags& g) {
  return g.sampleFormat == SAMPLEFORMAT_UINT || g.sampleFormat == SAMPLEFORMAT_VOID;
}

// The layout should come in fresh: the rgb, cmyk and lab flags are raised here but not lowered.
// When this returns false it may be partly filled and is not to be used.
bool SampleKind(TIFF* t, const Tags& g, SampleLayout& l) {
  if ((!UnsignedSamples(g) && g.sampleFormat != SAMPLEFORMAT_INT) || !g.hasPhotometric || g.bits < 1 ||
      g.bits > 16 || g.samples < 1 || (jpegCompressed(g) && (g.bits != 8 || g.sampleFormat == SAMPLEFORMAT_INT)))
    return false;
  l.bits = g.bits;
  l.samples = g.samples;
  // With one sample a pixel, a single plane and contiguous samples are the same bytes, so such a
  // file goes as contiguous.
  l.separate = g.planar == PLANARCONFIG_SEPARATE && g.samples > 1;
  l.signedSamples = g.sampleFormat == SAMPLEFORMAT_INT;
  if (!colourKind(t, g, l)) return false;
  // Read from the flags colourKind has just set, so this has to follow it.
  const int colours = l.cmyk ? 4 : l.rgb || l.lab ? 3 : 1;
  // Extra samples declared over the colour ones are no alpha; nor is a JPEG's, which libjpeg drops.
  const int alpha = g.AlphaSample();
  // An RGB file of 3 samples that declares one of them as alpha gives 3 - 1 = 2, which is below 3,
  // so it stays a colour. The test also passes over -1, no alpha.
  if (alpha >= colours && g.photometric != PHOTOMETRIC_YCBCR) {
    l.alphaSample = alpha;
    l.associated = g.AlphaAssociated();
  }
  return true;
}

}  // namespace tiffread
