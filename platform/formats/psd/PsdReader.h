#pragma once
// Photoshop files (PSD, and the large-document PSB form): the merged image that the file keeps
// beside its layers, handed out row by row like a PNG's or TIFF's (ImageRows.h), so that a large
// file is drawn into a small output without its whole picture. Grayscale, RGB and CMYK with 8 or
// 16 bits a channel, raw or RLE (PackBits) compressed. The merged image's transparency is the
// first extra channel where a negative layer count or an Mtrn, Mt16 or Mt32 block marks it. A
// transparent merged image's colours are taken back from white where they were composed over it,
// and read as they are where they are straight: colours that prove them straight decide first,
// then the writer's marks (PsdWriterMarks.h: Photoshop's, GIMP's and ag-psd's files composed,
// ImageMagick's and Krita's straight), then the colours' likeness to a composition (see
// decideMatte). Other modes, depths and compressions are reported as unsupported, and so is a file
// whose version info says that it holds no merged image (saved without "Maximize
// Compatibility"), or whose merged image is what a writer that keeps only the layers leaves (all
// zeros; ag-psd's uniform rich black in CMYK) where neither does the file bear the marks of a writer
// that always composes one nor are its layers seen to make the same picture (PsdLayersPicture.h):
// layers are not composited. Every length and count the file declares is checked against the
// bytes it still holds before anything is taken or read for it, so a small damaged file costs no
// more than its own length.
#include "platform/formats/ImageRows.h"

#include <QString>
#include <cstdint>

namespace psd {

struct Header {
  QString error;  // empty when the file's merged image is one this reader reads
  int width = 0;
  int height = 0;
  int dpiX = 0;   // 0: the file gives no resolution
  int dpiY = 0;
  bool alpha = false;      // the merged image carries transparency
  int64_t heldBytes = 0;   // what its rows' reader holds (imagerows::Source::HeldBytes)
};

// The header, read up to the pixel data, and whether the file holds a merged image to read: where
// layers stand beside it, its samples are read up to the first that is not what a writer that kept
// only the layers leaves, and where all are, the layers' data too (see Open's error).
Header ReadHeader(const QString& path);

// The file's header read and its pixel data checked to be there; its rows then come in sRGB (an
// RGB file's colour profile converted), with straight alpha when the merged image carries
// transparency.
imagerows::Opened Open(const QString& path);

}  // namespace psd
