// What the TIFF reader holds: rows, as every reader that hands them out (6 ms a megapixel
// uncompressed to 26 deflated on one core, 3 times a baseline JPEG, taking the middle).
#include "platform/formats/FormatMemory.h"

extern const FormatMemory kTiffMemory{"tiff", DecodeRoad::Streamed, RowsDecodeBytes, 3};
