// What the PSD reader holds: rows, as every reader that hands them out; its work a pixel is
// counted as twice a baseline JPEG's.
#include "platform/formats/FormatMemory.h"

extern const FormatMemory kPsdMemory{"psd", DecodeRoad::Streamed, RowsDecodeBytes, 2};
