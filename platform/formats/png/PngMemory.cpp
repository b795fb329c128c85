// What the PNG reader holds: rows, as every reader that hands them out (a 24-megapixel PNG
// inflates at 36 to 48 ms a megapixel on one core, 6 times a baseline JPEG).
#include "platform/formats/FormatMemory.h"

extern const FormatMemory kPngMemory{"png", DecodeRoad::Streamed, RowsDecodeBytes, 6};
