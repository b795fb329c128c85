#pragma once
// The marker segments of a JPEG file that the reader uses, kept as its header is read; every other
// segment is passed over unread. Kept: the first EXIF block (APP1), the chunks of the colour
// profile (APP2: at most 255 of at most 64 KB) and the resolution of the first Photoshop block
// that gives one (APP13). A file of ten thousand APP1 segments costs no more memory than one.
#include "platform/formats/ImageReaderTags.h"

#include <QByteArray>
#include <array>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace jpegread {

class KeptMarkers {
public:
  // Reads those segments for this decompressor from now on; it must outlive the header read.
  void Install(jpeg_decompress_struct& cinfo);

  // The first APP1 segment that holds an EXIF block ("Exif\0\0" and a TIFF structure); empty
  // when there is none.
  const QByteArray& Exif() const { return exif_; }
  const imagetags::Resolution& PhotoshopResolution() const { return photoshop_; }
  // The profile its chunks make, put together as libjpeg's jpeg_read_icc_profile does; empty
  // when there is none, or when its chunks disagree, repeat or leave a gap.
  QByteArray IccProfile() const;

private:
  static boolean onApp1(j_decompress_ptr cinfo);
  static boolean onApp2(j_decompress_ptr cinfo);
  static boolean onApp13(j_decompress_ptr cinfo);
  // Reads the segment's length and then up to `wanted` bytes of it into scratch_; the count read.
  int readStart(j_decompress_ptr cinfo, int wanted);
  void readRest(j_decompress_ptr cinfo);
  void skipRest(j_decompress_ptr cinfo);

  std::vector<char> scratch_ = std::vector<char>(65535);
  int scratchLength_ = 0;  // of scratch_, read so far
  long left_ = 0;          // bytes of the segment not yet read

  QByteArray exif_;
  imagetags::Resolution photoshop_;
  std::array<QByteArray, 256> iccChunks_;  // by sequence number, 1..255
  std::array<bool, 256> iccPresent_{};
  int iccChunkCount_ = 0;  // the count the chunks declare; 0 before the first
  bool iccBroken_ = false;
};

}  // namespace jpegread
