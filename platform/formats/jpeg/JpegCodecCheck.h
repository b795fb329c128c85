#pragma once
// Whether libjpeg works here: a small picture encoded and decoded back in memory, so that the
// answer rests on the codec alone, never on a folder or file to try it in.
#include <QString>

struct JpegCodecCheck {
  QString writeFault;  // why encoding fails; empty when it works
  QString readFault;   // why decoding what was encoded fails; empty when it works or was not tried
};

JpegCodecCheck CheckJpegCodec();
